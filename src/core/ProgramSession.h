#pragma once
// The program editor's file commands and preview, shared by the editor and the main
// window: new, open, save, save as, close, each asking once before it drops unsaved
// changes, and play and stop from the editor's position. The edits of the editor go
// through Edit, BeginDrag and EndDrag, which mark the program changed and keep the
// undo history. Main thread only.
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/ProgramHistory.h"

namespace sonavis {

// The windows show these translated in the context "sonavis::ProgramSession".
inline constexpr const char* kDropChangesQuestion =
    QT_TRANSLATE_NOOP("sonavis::ProgramSession", "Последние изменения не были сохранены.\r\rПродолжить?");
inline constexpr const char* kDropChangesCaption = QT_TRANSLATE_NOOP("sonavis::ProgramSession", "Предупреждение");
inline constexpr const char* kSaveBeforeClosingQuestion =
    QT_TRANSLATE_NOOP("sonavis::ProgramSession",
                      "Последние изменения не были сохранены.\r\rСохранить программу воздействия перед выходом?");
inline constexpr const char* kProgramFileFilter =
    QT_TRANSLATE_NOOP("sonavis::ProgramSession", "Программа воздействия (*.snv)");
// What "Открыть" also reads: other programs' sessions, imported into a program.
inline constexpr const char* kSessionFileFilter =
    QT_TRANSLATE_NOOP("sonavis::ProgramSession", "Сеанс SBaGen или Gnaural (*.sbg *.gnaural)");
inline constexpr const char* kErrorCaption = QT_TRANSLATE_NOOP("sonavis::ProgramSession", "Ошибка");

// What the session needs of the window that started a command.
class ProgramSessionView {
public:
    virtual ~ProgramSessionView() = default;
    // The unsaved-changes question with Yes and No; true for Yes (drop them).
    virtual bool AskToDropChanges() = 0;
    // Before the program ends with unsaved changes: save them, drop them, or stay.
    enum class SaveAnswer { Save, Discard, Cancel };
    virtual SaveAnswer AskToSaveChanges() = 0;
    // A path (UTF-8), or empty when the user cancels.
    virtual std::string ChooseFileToOpen() = 0;
    virtual std::string ChooseFileToSave() = 0;
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
    // What an imported session could not carry (UTF-8 lines), beside the program; a
    // view that shows no windows ignores it.
    virtual void ShowImportReport(const std::vector<std::string>& lines) { (void)lines; }
};

// `path` with ".snv" added when its file name has no extension.
std::string WithProgramExtension(const std::string& path);

class ProgramSession {
public:
    // `state` outlives the session: its program is the one edited, its run the one the
    // preview plays.
    explicit ProgramSession(AppState& state) : state_(state), history_(state.Program) {}
    AppState& State() { return state_; }
    ProgramModel& Program() { return state_.Program; }

    enum class Change {
        Replaced, // another program: show it from position 0
        Closed,   // the program is no longer in use: the editor goes away
        Restored, // undo or redo: show the fields again, position and parameter kept
    };
    // Called after each change of the whole program.
    std::function<void(Change)> changed;
    // Called whenever the program may have become changed or unchanged, or got another
    // file name: what a window's title shows.
    std::function<void()> fileStateChanged;

    // The question, asked only while the program's Modified is set; true to go on.
    bool ConfirmDropChanges(ProgramSessionView& view);

    // Before the program ends (its main window closes, the desktop session ends): while
    // the program's Modified is set, offers to save; true when nothing unsaved is lost.
    bool ConfirmQuit(ProgramSessionView& view);

    // The editor's "Новый": ProgramInUse keeps its value.
    void NewProgramHere(ProgramSessionView& view);
    // The main window's "Создать новую": only while no run goes on; the new program is
    // in use. Gives whether it went ahead.
    bool NewProgramInUse(ProgramSessionView& view);
    // The editor's "Открыть" and the main window's "Открыть с диска" (the latter only
    // while no run goes on): the question, then the file. Give whether a file was read.
    // A .sbg or .gnaural file is imported: the program is then in use with unsaved
    // changes and no file name, and the report goes to the view.
    bool Open(ProgramSessionView& view);
    bool OpenInUse(ProgramSessionView& view);
    // A library program put in use (only while no run goes on, after the question). It
    // has no file name, so "Сохранить" asks where to write it. Gives whether it went ahead.
    bool UseLibraryProgram(ProgramSessionView& view, const std::string& id);
    // "Сохранить" (asks for a path only for a program never saved) and "Сохранить
    // как.."; no question. Gives whether the file was written; on a failure the old
    // file stays whole, the error is shown and the program's Modified stays set.
    bool Save(ProgramSessionView& view, bool saveAs);
    // The main window's "Закрыть программу воздействия": only while no run goes on.
    bool Close(ProgramSessionView& view);

    // Preview from ProgramPosition: starts a run when none goes on, stops a started one.
    void Play();
    void Stop();

    // An edit of the model: `change` runs, the program's Modified is set and the history keeps
    // one step named `name` (edits with the same non-zero key in a row make one step).
    void Edit(const std::function<void()>& change, std::string name, ProgramHistory::MergeKey key = 0);
    // A drag is one step, "перемещение точки": from the press on a marker to the release.
    void BeginDrag();
    void EndDrag();
    // The length field: Long := seconds, and a position beyond the new end moves to it.
    // Gives whether the position moved.
    bool SetLength(uint32_t seconds);

    // The program's Modified is cleared when the step lands where the file was last saved or
    // opened, and set anywhere else.
    bool Undo();
    bool Redo();
    ProgramHistory& History() { return history_; }

private:
    bool OpenChosenFile(ProgramSessionView& view, const std::string& path);
    void SetModified(bool modified);
    void Replace(Change change);

    AppState& state_;
    ProgramHistory history_;
    ProgramState dragBefore_;
    bool dragging_ = false;
};

} // namespace sonavis
