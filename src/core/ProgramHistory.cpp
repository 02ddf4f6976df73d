#include "core/ProgramHistory.h"

#include "programs/ProgramSnapshot.h"

namespace sonavis {

ProgramState CaptureProgram() {
    ProgramState state{CurrentProgram, Parameters};
    state.header.FileName.clear();
    return state;
}

void RestoreProgram(const ProgramState& state) {
    std::string fileName = std::move(CurrentProgram.FileName);
    CurrentProgram = state.header;
    CurrentProgram.FileName = std::move(fileName);
    Parameters = state.parameters;
    PublishProgram();
}

void ProgramHistory::Record(ProgramState before, MergeKey key) {
    ProgramState after = CaptureProgram();
    if (after == before) return;
    steps_.resize(done_); // an edit after an undo drops what could have been redone
    if (key != 0 && mergeOpen_ && !steps_.empty() && steps_.back().key == key) {
        steps_.back().after = std::move(after);
        return;
    }
    steps_.push_back(Step{std::move(before), std::move(after), key});
    if (steps_.size() > kMaxSteps) steps_.erase(steps_.begin());
    done_ = steps_.size();
    mergeOpen_ = key != 0;
}

void ProgramHistory::Clear() {
    steps_.clear();
    done_ = 0;
    mergeOpen_ = false;
}

bool ProgramHistory::Undo() {
    if (!CanUndo()) return false;
    RestoreProgram(steps_[--done_].before);
    mergeOpen_ = false;
    return true;
}

bool ProgramHistory::Redo() {
    if (!CanRedo()) return false;
    RestoreProgram(steps_[done_++].after);
    mergeOpen_ = false;
    return true;
}

} // namespace sonavis
