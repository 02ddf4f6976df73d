#include "core/RunController.h"

#include <QCoreApplication>

#include <algorithm>

#include "core/FlashingLight.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/Cp1251.h"
#include "programs/ProgramModel.h"

namespace sonavis {

RunController::RunController(AppState& state, RunControllerView& view, std::function<int64_t()> elapsedMs,
                             std::function<double()> now)
    : state_(state), view_(view),
      elapsedMs_(elapsedMs ? std::move(elapsedMs) : [this] { return ElapsedMs(state_.Run); }),
      now_(now ? std::move(now) : NowDateTime) {}

RunController::~RunController() {
    // Whatever run goes on ends with the window; a new run number leaves every worker
    // without a run of its own.
    ++state_.Run.RunNumber;
    ReleaseEndedWorkers(true);
}

std::string TroubleMessage(const WorkerFailure& failure) {
    const std::string why = failure.detail.empty() ? std::string() : "\n\n(" + failure.detail + ")";
    switch (failure.kind) {
    case WorkerFailure::SoundUnavailable:
        return QCoreApplication::translate("sonavis::RunController", "Звук недоступен; воздействие идёт без звука.")
                   .toStdString() +
               why;
    case WorkerFailure::SoundLost:
        return QCoreApplication::translate("sonavis::RunController",
                                           "Связь со звуковым сервером потеряна; воздействие идёт без звука.")
                   .toStdString() +
               why;
    case WorkerFailure::None:
    case WorkerFailure::BackgroundUnreadable: // a missing background is heard, not told
        break;
    }
    return {};
}

void RunController::StartOrStop() {
    if (state_.Run.RunStatus == RunState::Stopped) {
        state_.Run.ProgramPosition = 0;
        state_.Run.RunStart = now_();
        state_.Run.RunStatus = RunState::Starting;
    } else if (state_.Run.RunStatus == RunState::Started || state_.Run.RunStatus == RunState::Paused) {
        state_.Run.RunStatus = RunState::Stopping;
    }
    Tick();
}

void RunController::PauseOrResume() {
    if (state_.Run.RunStatus == RunState::Started) {
        pausedAtMs_ = std::max<int64_t>(0, elapsedMs_());
        state_.Run.RunStatus = RunState::Paused; // every worker of the run ends
    } else if (state_.Run.RunStatus == RunState::Paused) {
        // On from the same session time: the clocks of a start from a position.
        const int64_t length = int64_t{state_.Program.Header.Long} * 1000;
        state_.Run.ProgramPosition =
            static_cast<uint32_t>(state_.Run.ProgramInUse && length > 0 ? pausedAtMs_ % length : pausedAtMs_);
        state_.Run.RunStart = RunStartForPosition(now_(), static_cast<uint32_t>(pausedAtMs_));
        state_.Run.RunStatus = RunState::Starting;
    }
    Tick();
}

void RunController::Stop() {
    if (state_.Run.RunStatus == RunState::Starting || state_.Run.RunStatus == RunState::Started ||
        state_.Run.RunStatus == RunState::Paused)
        state_.Run.RunStatus = RunState::Stopping;
    Tick();
}

void RunController::TellFirstTrouble() {
    if (troubleTold_ || state_.Run.RunStatus != RunState::Started) return;
    const uint64_t run = state_.Run.RunNumber;
    for (const Worker& worker : workers_) {
        if (worker.run != run) continue;
        const std::string message = TroubleMessage(worker.worker->Trouble());
        if (message.empty()) continue;
        troubleTold_ = true; // before telling: the view may run the event loop
        view_.TellTrouble(message);
        return;
    }
}

bool RunController::LightAllowed() {
    if (FlashingLightWarningRead(state_.Settings)) return true;
    asking_ = true;
    const bool yes = view_.ConfirmFlashingLight();
    asking_ = false;
    if (yes) state_.Settings.FlashingLightWarningRead = 1;
    return yes;
}

void RunController::Tick() {
    // A tick from the warning's own event loop waits for the answer.
    if (asking_) return;
    TellFirstTrouble(); // before the failed worker is released
    ReleaseEndedWorkers(false);
    // Every start goes through here (the start button, the editor's play button): a run
    // refused the warning never starts.
    if (state_.Run.RunStatus == RunState::Starting && RunMayShowLight(state_) && !LightAllowed())
        state_.Run.RunStatus = RunState::Stopped;
    if (state_.Run.RunStatus == RunState::Starting) {
        view_.SetStartCaption(kStopCaption);
        // A new run number first: workers of an earlier run that are still finishing
        // see it and end, whatever the status says.
        const uint64_t run = ++state_.Run.RunNumber;
        state_.Run.RunStatus = RunState::Started;
        troubleTold_ = false;
        // The program's values from the first frame: a program that shows no light shows
        // none, whatever the main window had chosen.
        if (state_.Run.ProgramInUse) ApplyProgramStep(state_, elapsedMs_(), kept_);
        clock_ = std::make_shared<SessionClock>(state_.Run.ProgramPosition.load());
        for (auto& worker : view_.StartWorkers(run, clock_))
            workers_.push_back(Worker{run, std::move(worker)});
    }
    if (state_.Run.RunStatus == RunState::Started) {
        // Workers sleep until something happens: a new choice of background sound or of
        // visual effect is something.
        const int chosen = state_.Settings.BackSound * 256 + state_.Settings.VideoEffect;
        if (chosen != lastChoices_) {
            lastChoices_ = chosen;
            WakeRunWaits();
        }
        // A visual effect chosen during a run that began without one asks the warning
        // first; "Нет" ends the run before any light shows.
        const bool light = state_.Settings.VideoEffect != 0;
        if (light && !LightAllowed()) state_.Run.RunStatus = RunState::Stopping;
        view_.SetFullScreenVisible(light && state_.Run.RunStatus == RunState::Started);
        const uint32_t length = state_.Settings.Long;
        if (length != 0 && elapsedMs_() > static_cast<int64_t>(length)) state_.Run.RunStatus = RunState::Stopping;
        if (state_.Run.ProgramInUse) {
            const uint32_t programEnd = state_.Program.Header.Long * 1000u;
            if (elapsedMs_() >= static_cast<int64_t>(programEnd) && !state_.Program.Header.Repeating)
                state_.Run.RunStatus = RunState::Stopping;
            // The curves of what is not sound (the kind of visual effect, the light's
            // frequency) and the position shown follow the session as it is heard.
            view_.ShowAppliedProgram(ApplyProgramStep(state_, ProgramMs(), kept_));
        }
    }
    if (state_.Run.RunStatus == RunState::Stopping) {
        view_.SetStartCaption(kStartCaption);
        state_.Run.RunStatus = RunState::Stopped;
        view_.SetFullScreenVisible(false);
    }
    view_.SetProgramName(state_.Run.ProgramInUse
                             ? Utf8FromCp1251(state_.Program.Header.Name)
                             : QCoreApplication::translate("sonavis::RunController", kNoProgramCaption).toStdString());
}

RunTime RunController::Time() const {
    RunTime time;
    const bool paused = state_.Run.RunStatus == RunState::Paused;
    if (state_.Run.RunStatus != RunState::Started && !paused) return time;
    time.running = true;
    time.paused = paused;
    time.elapsedMs = paused ? pausedAtMs_ : std::max<int64_t>(0, elapsedMs_());
    // Whichever end comes first, as Tick ends the run.
    const auto end = [&](int64_t endMs) {
        const int64_t left = std::max<int64_t>(0, endMs - time.elapsedMs);
        time.remainingMs = time.remainingMs < 0 ? left : std::min(time.remainingMs, left);
    };
    if (state_.Settings.Long != 0) end(state_.Settings.Long);
    if (state_.Run.ProgramInUse) {
        time.programLengthMs = int64_t{state_.Program.Header.Long} * 1000;
        time.programMs = std::min<int64_t>(paused && time.programLengthMs > 0 ? pausedAtMs_ % time.programLengthMs
                                                                              : int64_t{state_.Run.ProgramPosition},
                                           time.programLengthMs);
        if (!state_.Program.Header.Repeating) end(time.programLengthMs);
    }
    return time;
}

int64_t RunController::ProgramMs() const {
    if (!clock_ || !clock_->FollowsSound()) return elapsedMs_();
    const double seconds = clock_->SecondsAt(SessionClock::Clock::now());
    return std::max<int64_t>(0, static_cast<int64_t>(seconds * 1000));
}

void RunController::ReleaseEndedWorkers(bool wait) {
    // Destroying a worker joins its thread: only finished ones unless asked to wait.
    std::erase_if(workers_, [wait](const Worker& worker) { return wait || worker.worker->Finished(); });
}

} // namespace sonavis
