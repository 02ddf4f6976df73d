#include "core/ProgramHistory.h"

#include <QCoreApplication>

#include "programs/ProgramModel.h"

namespace sonavis {

ProgramState CaptureProgram(const ProgramModel& model) {
    ProgramState state{model.Header, model.Parameters};
    state.header.FileName.clear();
    return state;
}

void RestoreProgram(ProgramModel& model, const ProgramState& state) {
    std::string fileName = std::move(model.Header.FileName);
    model.Header = state.header;
    model.Header.FileName = std::move(fileName);
    model.Parameters = state.parameters;
    model.Publish();
}

void ProgramHistory::Record(ProgramState before, std::string name, MergeKey key) {
    ProgramState after = CaptureProgram(model_);
    if (after == before) return;
    steps_.resize(done_); // an edit after an undo drops what could have been redone
    if (saved_ != kNowhere && saved_ > done_) saved_ = kNowhere; // the saved place went with them
    if (key != 0 && mergeOpen_ && !steps_.empty() && steps_.back().key == key) {
        steps_.back().after = std::move(after);
        // The saved place, if it was the end of this step, is inside it now.
        if (saved_ == done_) saved_ = kNowhere;
        return;
    }
    steps_.push_back(Step{std::move(before), std::move(after), std::move(name), key});
    if (steps_.size() > kMaxSteps) {
        steps_.erase(steps_.begin());
        if (saved_ != kNowhere) saved_ = saved_ == 0 ? kNowhere : saved_ - 1;
    }
    done_ = steps_.size();
    mergeOpen_ = key != 0;
}

void ProgramHistory::Clear() {
    steps_.clear();
    done_ = 0;
    saved_ = kNowhere;
    mergeOpen_ = false;
}

void ProgramHistory::MarkSaved() {
    saved_ = done_;
    // A further keystroke in the same field makes its own step, so undo can come back here.
    mergeOpen_ = false;
}

namespace {

std::string ShownStepName(const std::string& name) {
    return QCoreApplication::translate("sonavis::edit_step", name.c_str()).toStdString();
}

} // namespace

std::string ProgramHistory::UndoName() const {
    return CanUndo() ? ShownStepName(steps_[done_ - 1].name) : std::string();
}

std::string ProgramHistory::RedoName() const {
    return CanRedo() ? ShownStepName(steps_[done_].name) : std::string();
}

bool ProgramHistory::Undo() {
    if (!CanUndo()) return false;
    RestoreProgram(model_, steps_[--done_].before);
    mergeOpen_ = false;
    return true;
}

bool ProgramHistory::Redo() {
    if (!CanRedo()) return false;
    RestoreProgram(model_, steps_[done_++].after);
    mergeOpen_ = false;
    return true;
}

} // namespace sonavis
