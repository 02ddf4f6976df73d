#pragma once
// Starts and ends stimulation runs: the start button and the 200 ms control tick of
// the main window. Other parts only ask, by writing RunStatus; the next tick carries
// the request out. Main thread only.
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/ProgramApplication.h"
#include "core/RunTime.h"
#include "core/RunWorker.h"
#include "core/SessionClock.h"

namespace sonavis {

// The main window's captions; shown translated in the context "sonavis::RunController".
inline constexpr const char* kStartCaption = QT_TRANSLATE_NOOP("sonavis::RunController", "Начать");
inline constexpr const char* kStopCaption = QT_TRANSLATE_NOOP("sonavis::RunController", "Прекратить");
inline constexpr const char* kNoProgramCaption = QT_TRANSLATE_NOOP("sonavis::RunController", "Не используется");
inline constexpr const char* kPauseCaption = QT_TRANSLATE_NOOP("sonavis::RunController", "Пауза");
inline constexpr const char* kResumeCaption = QT_TRANSLATE_NOOP("sonavis::RunController", "Продолжить");

// What the controller needs of the main window.
class RunControllerView {
public:
    virtual ~RunControllerView() = default;
    // One of the captions above, as written here (the view translates it).
    virtual void SetStartCaption(const char* caption) = 0;
    // Shows or hides the full-screen window; one already so is left alone.
    virtual void SetFullScreenVisible(bool visible) = 0;
    // The program's own name, or kNoProgramCaption already translated.
    virtual void SetProgramName(const std::string& utf8) = 0;
    // The program has just set these settings; the window shows them.
    virtual void ShowAppliedProgram(const AppliedProgramStep& step) = 0;
    // Makes the workers of run `run` (stimulation sound, video, background sound, in
    // this order), each already running; those that keep or read the session's time
    // share `clock`.
    virtual std::vector<std::unique_ptr<RunWorker>> StartWorkers(uint64_t run, std::shared_ptr<SessionClock> clock) = 0;
    // Tells the user something went wrong while the run goes on (UTF-8, in the windows'
    // language).
    // Must not wait for the user: the run and its control tick go on.
    virtual void TellTrouble(const std::string& utf8) = 0;
    // The flashing-light warning (FlashingLight.h), modal, with "Да" and "Нет"; true
    // for "Да". Asked before a run that would show a visual effect, until answered "Да".
    virtual bool ConfirmFlashingLight() = 0;
};

// What the user is told of a worker's failure; empty for what is not told.
std::string TroubleMessage(const WorkerFailure& failure);

class RunController {
public:
    // `elapsedMs` and `now` are the clocks (ElapsedMs and NowDateTime by default);
    // tests set their own.
    // `state` outlives the controller; its run record is the one the controller keeps.
    explicit RunController(AppState& state, RunControllerView& view, std::function<int64_t()> elapsedMs = {},
                           std::function<double()> now = {});
    // Asks every worker to end and waits for them.
    ~RunController();

    // Settings the program leaves as they are in every run from now on (sonavis-cli's
    // choices beside --program).
    void KeepSettings(KeptSettings kept) { kept_ = kept; }

    // Starts a run, or ends the one going on, paused or not.
    void StartOrStop();
    // Pauses the run going on (its workers end, fading out as on a stop, and its time
    // stands still), or resumes a paused one from the same session time.
    void PauseOrResume();
    // Ends whatever run goes on, at once (the window is closing).
    void Stop();
    void Tick();

    // Workers not yet released: those of the current run and those of earlier runs
    // still finishing (released by the next tick after they end).
    std::size_t WorkerCount() const { return workers_.size(); }
    // Waits for the workers of ended runs (used on shutdown and by tests).
    void ReleaseEndedWorkers(bool wait);
    // Elapsed and remaining time of the run going on, and where its program stands.
    RunTime Time() const;
    // The session's clock of the current or last run (null before the first).
    std::shared_ptr<const SessionClock> Clock() const { return clock_; }

private:
    AppState& state_;
    RunControllerView& view_;
    std::function<int64_t()> elapsedMs_;
    std::function<double()> now_;
    void TellFirstTrouble();
    // Whether the light may be shown: the warning read before, or answered "Да" now.
    bool LightAllowed();

    struct Worker {
        uint64_t run;
        std::unique_ptr<RunWorker> worker;
    };
    std::vector<Worker> workers_;
    std::shared_ptr<SessionClock> clock_;
    KeptSettings kept_;
    // Where the program stands: the session's time while sound sets it, else the run's
    // elapsed time by the clock of `elapsedMs`.
    int64_t ProgramMs() const;
    // The sound's troubles are told once per run.
    bool troubleTold_ = false;
    int64_t pausedAtMs_ = 0; // the run's elapsed time when it paused
    int lastChoices_ = -1;   // Settings.BackSound and VideoEffect at the last tick
    bool asking_ = false;    // the warning is on the screen; its event loop ticks on
};

} // namespace sonavis
