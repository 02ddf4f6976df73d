/*
 * Starts the two sound threads of a run and reports how they ended. Each thread is shared between
 * the view and a wrapper handed to the caller, so Join and Failure still work after the wrappers
 * are gone.
 */
#include "cli/PlayRunView.h"

namespace sonavis::cli {
namespace {

// A worker the controller holds and lets go of, while the thread itself stays with the
// view until the session's end.
class SharedWorker final : public RunWorker {
public:
    explicit SharedWorker(std::shared_ptr<SoundWorker> worker) : worker_(std::move(worker)) {}
    bool Finished() const override { return worker_->Finished(); }
    WorkerFailure Trouble() const override { return worker_->Trouble(); }

private:
    // Destroying the wrapper drops only this reference; the view's own keeps the thread object
    // alive.
    std::shared_ptr<SoundWorker> worker_;
};

} // namespace

std::vector<std::unique_ptr<RunWorker>> PlayRunView::StartWorkers(uint64_t run, std::shared_ptr<SessionClock> clock) {
    stimulation_ = std::make_shared<StimulationSoundThread>(state_, run, MakeServerOutput, std::move(clock));
    background_ = std::make_shared<BackgroundSoundThread>(state_, run, MakeServerOutput);
    std::vector<std::unique_ptr<RunWorker>> workers;
    workers.push_back(std::make_unique<SharedWorker>(stimulation_));
    workers.push_back(std::make_unique<SharedWorker>(background_));
    return workers;
}

bool PlayRunView::SoundFailed() const {
    // StartWorkers sets both pointers together, so testing one covers the other. A background
    // failure counts only once the stimulation thread has finished.
    return stimulation_ && stimulation_->Finished() &&
           (!stimulation_->Failure().empty() || !background_->Failure().empty());
}

void PlayRunView::Join() {
    if (stimulation_) stimulation_->Join();
    if (background_) background_->Join();
}

std::string PlayRunView::Failure() const {
    if (!stimulation_) return {};
    // Equal texts are given once, which also covers two empty ones: no failure gives an empty
    // string.
    const std::string stimulation = stimulation_->Failure(), background = background_->Failure();
    // Both streams meet the same lost server.
    if (stimulation == background) return stimulation;
    if (background.empty()) return "stimulation sound: " + stimulation;
    if (stimulation.empty()) return "background sound: " + background;
    return "stimulation sound: " + stimulation + "; background sound: " + background;
}

} // namespace sonavis::cli
