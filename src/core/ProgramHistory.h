#pragma once
// Undo and redo of the program editor's edits. A program is small, so each step keeps
// a whole copy of it from before and after the edit: simpler and safer than inverse
// commands. The file name is not part of a step (undo changes nothing that is saved).
// Main thread only.
#include <cstddef>
#include <vector>

#include "programs/ProgramModel.h"

namespace sonavis {

struct ProgramState {
    ProgramHeader header; // FileName left empty
    std::vector<ProgramParameter> parameters;

    friend bool operator==(const ProgramState&, const ProgramState&) = default;
};

ProgramState CaptureProgram();
// Puts `state` into the model, keeps its FileName, and publishes the snapshot.
void RestoreProgram(const ProgramState& state);

class ProgramHistory {
public:
    // Kinds of edit whose steps run together while the user repeats them (typing into
    // one field); 0 never merges.
    using MergeKey = int;

    // The model has just changed from `before`; nothing is recorded when it has not.
    // A step with the same non-zero key as the last one, with nothing undone since,
    // joins it.
    void Record(ProgramState before, MergeKey key = 0);
    // Ends the merging of the last step: the next edit makes a step of its own.
    void CloseStep() { mergeOpen_ = false; }
    void Clear();

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // Give false when there is nothing to undo or redo.
    bool Undo();
    bool Redo();

private:
    struct Step {
        ProgramState before;
        ProgramState after;
        MergeKey key = 0;
    };
    static constexpr std::size_t kMaxSteps = 500;

    std::vector<Step> steps_;
    std::size_t done_ = 0;
    bool mergeOpen_ = false;
};

} // namespace sonavis
