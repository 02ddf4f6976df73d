#pragma once
// Undo and redo of the program editor's edits. A program is small, so each step keeps
// a whole copy of it from before and after the edit: simpler and safer than inverse
// commands. The file name is not part of a step (undo changes nothing that is saved).
// Each step has a name for the "Правка" items, and the history knows which place in it
// matches the file as last saved or opened. Main thread only.
#include <QtGlobal>

#include <cstddef>
#include <string>
#include <vector>

#include "programs/ProgramModel.h"

namespace sonavis {

struct ProgramState {
    ProgramHeader header; // FileName left empty
    std::vector<ProgramParameter> parameters;

    friend bool operator==(const ProgramState&, const ProgramState&) = default;
};

ProgramState CaptureProgram(const ProgramModel& model);
// Puts `state` into the model, keeps its FileName, and publishes the snapshot.
void RestoreProgram(ProgramModel& model, const ProgramState& state);

// The names of the editor's steps, as "Отменить: перемещение точки" shows them; the
// history keeps them as given and UndoName and RedoName translate them.
namespace edit_step {
inline constexpr const char* kMovePoint = QT_TRANSLATE_NOOP("sonavis::edit_step", "перемещение точки");
inline constexpr const char* kAddPoint = QT_TRANSLATE_NOOP("sonavis::edit_step", "добавление точки");
inline constexpr const char* kDeletePoint = QT_TRANSLATE_NOOP("sonavis::edit_step", "удаление точки");
inline constexpr const char* kPointValue = QT_TRANSLATE_NOOP("sonavis::edit_step", "изменение значения");
inline constexpr const char* kName = QT_TRANSLATE_NOOP("sonavis::edit_step", "изменение названия");
inline constexpr const char* kDate = QT_TRANSLATE_NOOP("sonavis::edit_step", "изменение даты");
inline constexpr const char* kAuthor = QT_TRANSLATE_NOOP("sonavis::edit_step", "изменение автора");
inline constexpr const char* kDescription = QT_TRANSLATE_NOOP("sonavis::edit_step", "изменение описания");
inline constexpr const char* kLength = QT_TRANSLATE_NOOP("sonavis::edit_step", "изменение длительности");
inline constexpr const char* kRepeating = QT_TRANSLATE_NOOP("sonavis::edit_step", "изменение повтора");
} // namespace edit_step

class ProgramHistory {
public:
    // The history of `model`, which outlives it.
    explicit ProgramHistory(ProgramModel& model) : model_(model) {}

    // Kinds of edit whose steps run together while the user repeats them (typing into
    // one field); 0 never merges.
    using MergeKey = int;

    // The model has just changed from `before` by the step `name` (UTF-8); nothing is
    // recorded when it has not. A step with the same non-zero key as the last one, with
    // nothing undone since, joins it.
    void Record(ProgramState before, std::string name, MergeKey key = 0);
    // Ends the merging of the last step: the next edit makes a step of its own.
    void CloseStep() { mergeOpen_ = false; }
    // Forgets every step; no place is the saved one until MarkSaved.
    void Clear();

    // The model now matches the file as saved or opened.
    void MarkSaved();
    // Whether the model is where MarkSaved left it: undo and redo may come back to it,
    // a new step from elsewhere cannot.
    bool AtSaved() const { return saved_ == done_; }

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // The names of the steps Undo and Redo would act on, in the windows' language (UTF-8);
    // empty when there is none.
    std::string UndoName() const;
    std::string RedoName() const;
    // Give false when there is nothing to undo or redo.
    bool Undo();
    bool Redo();

private:
    ProgramModel& model_;
    struct Step {
        ProgramState before;
        ProgramState after;
        std::string name;
        MergeKey key = 0;
    };
    static constexpr std::size_t kMaxSteps = 500;
    // No place in the history matches the saved file.
    static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

    std::vector<Step> steps_;
    std::size_t done_ = 0;
    // How many steps were done when the model matched the saved file, or kNowhere. A
    // history starts at the program as it was opened.
    std::size_t saved_ = 0;
    bool mergeOpen_ = false;
};

} // namespace sonavis
