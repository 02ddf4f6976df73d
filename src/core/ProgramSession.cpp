#include "core/ProgramSession.h"

#include <QCoreApplication>

#include "core/ProgramFileMessages.h"

#include "core/Status.h"
#include "programs/ProgramEdits.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramSnapshot.h"
#include "programs/import/ImportedProgram.h"
#include "programs/library/ProgramLibrary.h"

namespace sonavis {
namespace {

// The caption of the view's error messages, in the windows' language.
std::string ErrorCaption() {
    return QCoreApplication::translate("sonavis::ProgramSession", kErrorCaption).toStdString();
}

} // namespace

std::string WithProgramExtension(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // A leading dot names a hidden file, not an extension.
    if (name.find('.', 1) == std::string::npos) return path + ".snv";
    return path;
}

bool ProgramSession::ConfirmDropChanges(ProgramSessionView& view) {
    return !ProgramModified || view.AskToDropChanges();
}

void ProgramSession::SetModified(bool modified) {
    ProgramModified = modified;
    if (fileStateChanged) fileStateChanged();
}

bool ProgramSession::ConfirmQuit(ProgramSessionView& view) {
    if (!ProgramModified) return true;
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
    history_.Clear();
    if (!ProgramModified) history_.MarkSaved();
    dragging_ = false;
    ProgramPosition = 0;
    if (changed) changed(change);
}

void ProgramSession::NewProgramHere(ProgramSessionView& view) {
    if (!ConfirmDropChanges(view)) return;
    NewProgram();
    SetModified(false);
    Replace(Change::Replaced);
}

bool ProgramSession::NewProgramInUse(ProgramSessionView& view) {
    if (RunStatus != RunState::Stopped || !ConfirmDropChanges(view)) return false;
    NewProgram();
    SetModified(false);
    ProgramInUse = true;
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
    if (RunStatus != RunState::Stopped) return false;
    return Open(view);
}

bool ProgramSession::UseLibraryProgram(ProgramSessionView& view, const std::string& id) {
    if (RunStatus != RunState::Stopped || !ConfirmDropChanges(view)) return false;
    if (!LoadLibraryProgram(id)) return false;
    SetModified(false);
    ProgramInUse = true;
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
        UseImportedProgram(imported);
        ProgramInUse = true;
        SetModified(true);
        Replace(Change::Replaced);
        if (!imported.Report.empty()) view.ShowImportReport(imported.Report);
        return true;
    }
    NewProgram();
    try {
        const bool read = LoadProgram(path);
        SetModified(false);
        if (read)
            ProgramInUse = true;
        else
            view.ShowMessage(NotAProgramMessage(path), {});
        Replace(Change::Replaced);
        return read;
    } catch (const ProgramFileError& error) {
        // The model holds what was read; the controls show it rather than the program
        // that was there before.
        Replace(Change::Replaced);
        view.ShowMessage(ProgramReadMessage(path, error, ProgramInUse), ErrorCaption());
        return false;
    }
}

bool ProgramSession::Save(ProgramSessionView& view, bool saveAs) {
    const std::string previousName = CurrentProgram.FileName;
    if (CurrentProgram.FileName.empty() || saveAs) {
        const std::string chosen = view.ChooseFileToSave();
        if (chosen.empty()) return false;
        CurrentProgram.FileName = WithProgramExtension(chosen);
    }
    try {
        SaveProgram();
    } catch (const ProgramFileError& error) {
        // The file name stays the one whose file holds the program as last saved.
        CurrentProgram.FileName = previousName;
        view.ShowMessage(
            QCoreApplication::translate("sonavis::ProgramSession", "Не удалось сохранить программу воздействия.")
                    .toStdString() +
                "\n\n" + error.what(),
            ErrorCaption());
        return false;
    }
    PublishProgram();
    SetModified(false);
    history_.MarkSaved();
    return true;
}

bool ProgramSession::Close(ProgramSessionView& view) {
    if (RunStatus != RunState::Stopped || !ConfirmDropChanges(view)) return false;
    NewProgram();
    SetModified(false);
    ProgramInUse = false;
    Replace(Change::Closed);
    return true;
}

void ProgramSession::Play() {
    if (RunStatus != RunState::Stopped) return;
    RunStart = RunStartForPosition(NowDateTime(), ProgramPosition);
    RunStatus = RunState::Starting;
}

void ProgramSession::Stop() {
    if (RunStatus == RunState::Started || RunStatus == RunState::Paused) RunStatus = RunState::Stopping;
}

void ProgramSession::Edit(const std::function<void()>& change, std::string name, ProgramHistory::MergeKey key) {
    ProgramState before = CaptureProgram();
    change();
    SetModified(true);
    history_.Record(std::move(before), std::move(name), key);
}

void ProgramSession::BeginDrag() {
    SetModified(true);
    history_.CloseStep();
    dragBefore_ = CaptureProgram();
    dragging_ = true;
}

void ProgramSession::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    history_.Record(std::move(dragBefore_), edit_step::kMovePoint);
    dragBefore_ = {};
}

bool ProgramSession::SetLength(uint32_t seconds) {
    Edit([seconds] { SetProgramLong(seconds); }, edit_step::kLength, 'L');
    const uint32_t end = seconds * 1000u;
    if (ProgramPosition <= end) return false;
    ProgramPosition = end;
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
    SetModified(!history_.AtSaved());
    if (changed) changed(Change::Restored);
    return true;
}

} // namespace sonavis
