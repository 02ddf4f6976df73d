#include "core/RunController.h"

#include <QCoreApplication>

#include <algorithm>

#include "core/FlashingLight.h"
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
    if (RunStatus == RunState::Stopped) {
        ProgramPosition = 0;
        RunStart = now_();
        RunStatus = RunState::Starting;
    } else if (RunStatus == RunState::Started || RunStatus == RunState::Paused) {
        RunStatus = RunState::Stopping;
    }
    Tick();
}

void RunController::PauseOrResume() {
    if (RunStatus == RunState::Started) {
        pausedAtMs_ = std::max<int64_t>(0, elapsedMs_());
        RunStatus = RunState::Paused; // every worker of the run ends
    } else if (RunStatus == RunState::Paused) {
        // On from the same session time: the clocks of a start from a position.
        const int64_t length = int64_t{CurrentProgram.Long} * 1000;
        ProgramPosition = static_cast<uint32_t>(ProgramInUse && length > 0 ? pausedAtMs_ % length : pausedAtMs_);
        RunStart = RunStartForPosition(now_(), static_cast<uint32_t>(pausedAtMs_));
        RunStatus = RunState::Starting;
    }
    Tick();
}

void RunController::Stop() {
    if (RunStatus == RunState::Starting || RunStatus == RunState::Started || RunStatus == RunState::Paused)
        RunStatus = RunState::Stopping;
    Tick();
}

void RunController::TellFirstTrouble() {
    if (troubleTold_ || RunStatus != RunState::Started) return;
    const uint64_t run = RunNumber;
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
    if (FlashingLightWarningRead()) return true;
    asking_ = true;
    const bool yes = view_.ConfirmFlashingLight();
    asking_ = false;
    if (yes) Settings.FlashingLightWarningRead = 1;
    return yes;
}

void RunController::Tick() {
    // A tick from the warning's own event loop waits for the answer.
    if (asking_) return;
    TellFirstTrouble(); // before the failed worker is released
    ReleaseEndedWorkers(false);
    // Every start goes through here (the start button, the editor's play button): a run
    // refused the warning never starts.
    if (RunStatus == RunState::Starting && RunMayShowLight() && !LightAllowed()) RunStatus = RunState::Stopped;
    if (RunStatus == RunState::Starting) {
        view_.SetStartCaption(kStopCaption);
        // A new run number first: workers of an earlier run that are still finishing
        // see it and end, whatever the status says.
        const uint64_t run = ++RunNumber;
        RunStatus = RunState::Started;
        troubleTold_ = false;
        // The program's values from the first frame: a program that shows no light shows
        // none, whatever the main window had chosen.
        if (ProgramInUse) ApplyProgramStep(elapsedMs_(), kept_);
        clock_ = std::make_shared<SessionClock>(ProgramPosition.load());
        for (auto& worker : view_.StartWorkers(run, clock_))
            workers_.push_back(Worker{run, std::move(worker)});
    }
    if (RunStatus == RunState::Started) {
        // Workers sleep until something happens: a new choice of background sound or of
        // visual effect is something.
        const int chosen = Settings.BackSound * 256 + Settings.VideoEffect;
        if (chosen != lastChoices_) {
            lastChoices_ = chosen;
            WakeRunWaits();
        }
        // A visual effect chosen during a run that began without one asks the warning
        // first; "Нет" ends the run before any light shows.
        const bool light = Settings.VideoEffect != 0;
        if (light && !LightAllowed()) RunStatus = RunState::Stopping;
        view_.SetFullScreenVisible(light && RunStatus == RunState::Started);
        const uint32_t length = Settings.Long;
        if (length != 0 && elapsedMs_() > static_cast<int64_t>(length)) RunStatus = RunState::Stopping;
        if (ProgramInUse) {
            const uint32_t programEnd = CurrentProgram.Long * 1000u;
            if (elapsedMs_() >= static_cast<int64_t>(programEnd) && !CurrentProgram.Repeating)
                RunStatus = RunState::Stopping;
            // The curves of what is not sound (the kind of visual effect, the light's
            // frequency) and the position shown follow the session as it is heard.
            view_.ShowAppliedProgram(ApplyProgramStep(ProgramMs(), kept_));
        }
    }
    if (RunStatus == RunState::Stopping) {
        view_.SetStartCaption(kStartCaption);
        RunStatus = RunState::Stopped;
        view_.SetFullScreenVisible(false);
    }
    view_.SetProgramName(ProgramInUse
                             ? Utf8FromCp1251(CurrentProgram.Name)
                             : QCoreApplication::translate("sonavis::RunController", kNoProgramCaption).toStdString());
}

RunTime RunController::Time() const {
    RunTime time;
    const bool paused = RunStatus == RunState::Paused;
    if (RunStatus != RunState::Started && !paused) return time;
    time.running = true;
    time.paused = paused;
    time.elapsedMs = paused ? pausedAtMs_ : std::max<int64_t>(0, elapsedMs_());
    // Whichever end comes first, as Tick ends the run.
    const auto end = [&](int64_t endMs) {
        const int64_t left = std::max<int64_t>(0, endMs - time.elapsedMs);
        time.remainingMs = time.remainingMs < 0 ? left : std::min(time.remainingMs, left);
    };
    if (Settings.Long != 0) end(Settings.Long);
    if (ProgramInUse) {
        time.programLengthMs = int64_t{CurrentProgram.Long} * 1000;
        time.programMs = std::min<int64_t>(paused && time.programLengthMs > 0 ? pausedAtMs_ % time.programLengthMs
                                                                              : int64_t{ProgramPosition},
                                           time.programLengthMs);
        if (!CurrentProgram.Repeating) end(time.programLengthMs);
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
