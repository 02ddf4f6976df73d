/*
 * Runs the new, open, import, save, close and edit commands on the single program held in the
 * application state. Swapping in another program normally goes in this order: the unsaved-changes
 * question, the model refilled in place, SetModified, then Replace, which resets history, drag and
 * position and tells the listener. SetModified must come first because Replace reads the flag to
 * decide whether the fresh history starts out as saved. Play and Stop only write the run status,
 * which RunController's tick acts on.
 */
#include "core/ProgramSession.h"

#include <QCoreApplication>

#include "core/ProgramFileMessages.h"

#include "core/Status.h"
#include "programs/ProgramEdits.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "programs/import/ImportedProgram.h"
#include "programs/library/ProgramLibrary.h"

namespace sonavis {
namespace {

// The caption of the view's error messages, in the windows' language.
std::string ErrorCaption() {
    return QCoreApplication::translate("sonavis::ProgramSession", kErrorCaption).toStdString();
}

} // namespace

// Only the part after the last slash is searched, so a dot in a folder name does not count:
// "/a.b/tone" becomes "/a.b/tone.snv", while "tone.txt" comes back unchanged.
std::string WithProgramExtension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // A leading dot names a hidden file, not an extension.
    if (name.find('.', 1) == std::string::npos) return path + ".snv";
    return path;
}

bool ProgramSession::ConfirmDropChanges(ProgramSessionView& view) {
    return !state_.Program.Modified || view.AskToDropChanges();
}

void ProgramSession::SetModified(bool modified) {
    state_.Program.Modified = modified;
    // Called even when the flag keeps its value: saving an unchanged program under another name
    // still alters the window's title.
    if (fileStateChanged) fileStateChanged();
}

bool ProgramSession::ConfirmQuit(ProgramSessionView& view) {
    if (!state_.Program.Modified) return true;
    switch (view.AskToSaveChanges()) {
    case ProgramSessionView::SaveAnswer::Save:
        return Save(view, false); // a failed or cancelled save keeps the program open
    case ProgramSessionView::SaveAnswer::Discard:
        return true;
    case ProgramSessionView::SaveAnswer::Cancel:
        break;
    }
    return false;
}

void ProgramSession::Replace(Change change) {
    // Steps of the earlier program must not be undone into this one. An import arrives with
    // Modified set, so MarkSaved is skipped for it.
    history_.Clear();
    if (!state_.Program.Modified) history_.MarkSaved();
    // A drag begun in the earlier program is forgotten, so a late EndDrag records nothing.
    dragging_ = false;
    state_.Run.ProgramPosition = 0;
    if (changed) changed(change);
}

void ProgramSession::NewProgramHere(ProgramSessionView& view) {
    if (!ConfirmDropChanges(view)) return;
    NewProgram(state_.Program);
    SetModified(false);
    Replace(Change::Replaced);
}

bool ProgramSession::NewProgramInUse(ProgramSessionView& view) {
    // The run status is tested first, so a command that would be refused anyway asks nothing.
    if (state_.Run.RunStatus != RunState::Stopped || !ConfirmDropChanges(view)) return false;
    NewProgram(state_.Program);
    SetModified(false);
    state_.Run.ProgramInUse = true;
    Replace(Change::Replaced);
    return true;
}

bool ProgramSession::Open(ProgramSessionView& view) {
    if (!ConfirmDropChanges(view)) return false;
    const std::string path = view.ChooseFileToOpen();
    if (path.empty()) return false;
    return OpenChosenFile(view, path);
}

bool ProgramSession::OpenInUse(ProgramSessionView& view) {
    if (state_.Run.RunStatus != RunState::Stopped) return false;
    return Open(view);
}

bool ProgramSession::UseLibraryProgram(ProgramSessionView& view, const std::string& id) {
    if (state_.Run.RunStatus != RunState::Stopped || !ConfirmDropChanges(view)) return false;
    if (!LoadLibraryProgram(state_.Program, id)) return false;
    SetModified(false);
    state_.Run.ProgramInUse = true;
    Replace(Change::Replaced);
    return true;
}

bool ProgramSession::OpenChosenFile(ProgramSessionView& view, const std::string& path) {
    if (IsImportableFile(path)) {
        // Nothing of a session that cannot be imported is kept.
        ImportedProgram imported;
        try {
            imported = ImportSessionFile(path);
        } catch (const ImportError& error) {
            view.ShowMessage(QCoreApplication::translate("sonavis::ProgramSession", "Не удалось импортировать сеанс.")
                                     .toStdString() +
                                 "\n\n" + error.what(),
                             ErrorCaption());
            return false;
        }
        // A failed import has already returned, leaving the open program, its history and its flag
        // as they were.
        UseImportedProgram(state_.Program, imported);
        state_.Run.ProgramInUse = true;
        SetModified(true);
        Replace(Change::Replaced);
        if (!imported.Report.empty()) view.ShowImportReport(imported.Report);
        return true;
    }
    // From here the earlier program is gone, whatever the file turns out to hold, which is why
    // Open asks beforehand. Replace therefore runs on success, on a false result and on an error,
    // while ProgramInUse is set only on success.
    NewProgram(state_.Program);
    try {
        const bool read = LoadProgram(state_.Program, path);
        SetModified(false);
        if (read)
            state_.Run.ProgramInUse = true;
        else
            view.ShowMessage(NotAProgramMessage(path), {});
        Replace(Change::Replaced);
        return read;
    } catch (const ProgramFileError& error) {
        // The model holds what was read; the controls show it rather than the program
        // that was there before.
        Replace(Change::Replaced);
        view.ShowMessage(ProgramReadMessage(path, error, state_.Run.ProgramInUse), ErrorCaption());
        return false;
    }
}

bool ProgramSession::Save(ProgramSessionView& view, bool saveAs) {
    const std::string previousName = state_.Program.Header.FileName;
    if (state_.Program.Header.FileName.empty() || saveAs) {
        const std::string chosen = view.ChooseFileToSave();
        if (chosen.empty()) return false;
        // SaveProgram gets only the model, so the new name has to be in the header before the
        // write; previousName is put back if that fails.
        state_.Program.Header.FileName = WithProgramExtension(chosen);
    }
    try {
        SaveProgram(state_.Program);
    } catch (const ProgramFileError& error) {
        // The file name stays the one whose file holds the program as last saved.
        state_.Program.Header.FileName = previousName;
        view.ShowMessage(
            QCoreApplication::translate("sonavis::ProgramSession", "Не удалось сохранить программу воздействия.")
                    .toStdString() +
                "\n\n" + error.what(),
            ErrorCaption());
        return false;
    }
    state_.Program.Publish();
    SetModified(false);
    // Undo and Redo compare against this point: edit, save, edit, undo ends with Modified cleared.
    history_.MarkSaved();
    return true;
}

bool ProgramSession::Close(ProgramSessionView& view) {
    if (state_.Run.RunStatus != RunState::Stopped || !ConfirmDropChanges(view)) return false;
    NewProgram(state_.Program);
    SetModified(false);
    state_.Run.ProgramInUse = false;
    Replace(Change::Closed);
    return true;
}

void ProgramSession::Play() {
    if (state_.Run.RunStatus != RunState::Stopped) return;
    // The position is kept, so the run begins where the editor stands, whereas the main window's
    // start sets it to 0.
    state_.Run.RunStart = RunStartForPosition(NowDateTime(), state_.Run.ProgramPosition);
    state_.Run.RunStatus = RunState::Starting;
}

void ProgramSession::Stop() {
    if (state_.Run.RunStatus == RunState::Started || state_.Run.RunStatus == RunState::Paused)
        state_.Run.RunStatus = RunState::Stopping;
}

void ProgramSession::Edit(const std::function<void()>& change, std::string name, ProgramHistory::MergeKey key) {
    // Captured before the change runs, because the change alters the model in place and the step
    // needs what stood before it.
    ProgramState before = CaptureProgram(state_.Program);
    change();
    SetModified(true);
    history_.Record(std::move(before), std::move(name), key);
}

void ProgramSession::BeginDrag() {
    SetModified(true);
    history_.CloseStep();
    // Taken once at the press, so undoing the finished step goes back to before the whole
    // movement.
    dragBefore_ = CaptureProgram(state_.Program);
    dragging_ = true;
}

void ProgramSession::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    history_.Record(std::move(dragBefore_), edit_step::kMovePoint);
    dragBefore_ = {};
}

bool ProgramSession::SetLength(uint32_t seconds) {
    // The shared key 'L' lets lengths entered in a row, say 1, 12 and 120, make one undo step.
    Edit([this, seconds] { SetProgramLong(state_.Program, seconds); }, edit_step::kLength, 'L');
    // The position is in milliseconds: for 60 seconds the end is 60000, so a position of 75000
    // moves to 60000 and gives true, while 45000 stays and gives false.
    const uint32_t end = seconds * 1000u;
    if (state_.Run.ProgramPosition <= end) return false;
    state_.Run.ProgramPosition = end;
    return true;
}

bool ProgramSession::Undo() {
    if (!history_.Undo()) return false;
    SetModified(!history_.AtSaved());
    if (changed) changed(Change::Restored);
    return true;
}

bool ProgramSession::Redo() {
    if (!history_.Redo()) return false;
    // Redo can also reach the saved state: after a save and one undo, a redo clears Modified
    // again.
    SetModified(!history_.AtSaved());
    if (changed) changed(Change::Restored);
    return true;
}

} // namespace sonavis
