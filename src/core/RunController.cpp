#include "core/RunController.h"

#include <algorithm>

#include "core/Settings.h"
#include "core/Status.h"
#include "programs/Cp1251.h"
#include "programs/ProgramModel.h"

namespace sonavis {

RunController::RunController(RunControllerView& view, std::function<int64_t()> elapsedMs, std::function<double()> now)
    : view_(view), elapsedMs_(elapsedMs ? std::move(elapsedMs) : [] { return ElapsedMs(); }),
      now_(now ? std::move(now) : NowDateTime) {}

RunController::~RunController() {
    // Whatever run goes on ends with the window; a new run number leaves every worker
    // without a run of its own.
    ++RunNumber;
    ReleaseEndedWorkers(true);
}

void RunController::StartOrStop() {
    if (RunStatus == RunState::Stopped) {
        ProgramPosition = 0;
        RunStart = now_();
        RunStatus = RunState::Starting;
    } else if (RunStatus == RunState::Started) {
        RunStatus = RunState::Stopping;
    }
    Tick();
}

void RunController::Tick() {
    ReleaseEndedWorkers(false);
    if (RunStatus == RunState::Starting) {
        view_.SetStartCaption(kStopCaption);
        // A new run number first: workers of an earlier run that are still finishing
        // see it and end, whatever the status says.
        const uint64_t run = ++RunNumber;
        RunStatus = RunState::Started;
        for (auto& worker : view_.StartWorkers(run))
            workers_.push_back(std::move(worker));
    }
    if (RunStatus == RunState::Started) {
        view_.SetFullScreenVisible(Settings.VideoEffect != 0);
        const uint32_t length = Settings.Long;
        if (length != 0 && elapsedMs_() > static_cast<int64_t>(length)) RunStatus = RunState::Stopping;
        if (ProgramInUse) {
            const uint32_t programEnd = CurrentProgram.Long * 1000u;
            if (elapsedMs_() >= static_cast<int64_t>(programEnd) && !CurrentProgram.Repeating)
                RunStatus = RunState::Stopping;
            view_.ShowAppliedProgram(ApplyProgramStep(elapsedMs_()));
        }
    }
    if (RunStatus == RunState::Stopping) {
        view_.SetStartCaption(kStartCaption);
        RunStatus = RunState::Stopped;
        view_.SetFullScreenVisible(false);
    }
    view_.SetProgramName(ProgramInUse ? Utf8FromCp1251(CurrentProgram.Name) : std::string(kNoProgramCaption));
}

void RunController::ReleaseEndedWorkers(bool wait) {
    // Destroying a worker joins its thread: only finished ones unless asked to wait.
    std::erase_if(workers_, [wait](const std::unique_ptr<RunWorker>& worker) { return wait || worker->Finished(); });
}

} // namespace sonavis
