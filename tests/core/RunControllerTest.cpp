#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "OwnedState.h"
#include "core/RunController.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

using namespace sonavis;

namespace {

// A worker that behaves as every worker must: runs while its own run goes on.
class FakeWorker final : public RunWorker {
public:
    FakeWorker(const RunRecord& record, uint64_t run)
        : record_(record), run_(run), thread_([this] {
              while (RunGoesOn(record_, run_))
                  std::this_thread::sleep_for(std::chrono::microseconds(200));
              finished_ = true;
          }) {}
    ~FakeWorker() override { thread_.join(); }
    bool Finished() const override { return finished_; }

private:
    const RunRecord& record_;
    uint64_t run_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

// A sound worker whose sound failed at once: it has ended, and says why.
class FailedWorker final : public RunWorker {
public:
    explicit FailedWorker(WorkerFailure failure) : failure_(std::move(failure)) {}
    bool Finished() const override { return true; }
    WorkerFailure Trouble() const override { return failure_; }

private:
    WorkerFailure failure_;
};

struct FakeView final : RunControllerView {
    const RunRecord* record = nullptr; // the run its workers belong to
    std::string caption = kStartCaption;
    bool fullScreen = false;
    int fullScreenChanges = 0;
    std::string programName;
    int workerSets = 0;
    AppliedProgramStep lastStep;

    void SetStartCaption(const char* text) override { caption = text; }
    void SetFullScreenVisible(bool visible) override {
        if (visible != fullScreen) ++fullScreenChanges;
        fullScreen = visible;
    }
    void SetProgramName(const std::string& utf8) override { programName = utf8; }
    void ShowAppliedProgram(const AppliedProgramStep& step) override { lastStep = step; }
    void TellTrouble(const std::string& utf8) override { told.push_back(utf8); }
    bool ConfirmFlashingLight() override {
        ++questions;
        return answer;
    }
    int questions = 0;
    bool answer = true;
    std::vector<std::string> told;
    std::vector<std::unique_ptr<RunWorker>> StartWorkers(uint64_t run, std::shared_ptr<SessionClock>) override {
        ++workerSets;
        std::vector<std::unique_ptr<RunWorker>> workers;
        for (int i = 0; i < 3; ++i)
            workers.push_back(std::make_unique<FakeWorker>(*record, run));
        for (const WorkerFailure& failure : failures)
            workers.push_back(std::make_unique<FailedWorker>(failure));
        return workers;
    }
    std::vector<WorkerFailure> failures; // workers that fail in every run
};

class Controller : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        ResetSettings();
        ResetStatus();
        NewProgram(app.Program);
    }
    void TearDown() override {
        controller_.reset();
        ResetSettings();
        ResetStatus();
    }
    RunController& Make() {
        view_.record = &app.Run;
        controller_ = std::make_unique<RunController>(
            app, view_, [this] { return elapsed_; }, [] { return 46000.5; });
        return *controller_;
    }

    FakeView view_;
    int64_t elapsed_ = 0;
    std::unique_ptr<RunController> controller_;
};

TEST_F(Controller, StartAndStopTakeEffectBeforeTheButtonReturns) {
    RunController& c = Make();
    c.StartOrStop();
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    EXPECT_EQ(view_.caption, kStopCaption);
    EXPECT_TRUE(view_.fullScreen);
    EXPECT_EQ(view_.workerSets, 1);
    EXPECT_EQ(RunStart.load(), 46000.5);
    EXPECT_EQ(view_.programName, kNoProgramCaption);
    c.StartOrStop();
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    EXPECT_EQ(view_.caption, kStartCaption);
    EXPECT_FALSE(view_.fullScreen);
}

TEST_F(Controller, StatusRequestsAreCarriedOutByTheNextTick) {
    RunController& c = Make();
    // The editor's play: a start from a position, taken up by the next tick.
    ProgramPosition = 30000;
    RunStatus = RunState::Starting;
    c.Tick();
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    EXPECT_EQ(ProgramPosition, 30000u);
    // A key in the full-screen window.
    RunStatus = RunState::Stopping;
    c.Tick();
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    c.Tick(); // a tick while stopped changes nothing
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    EXPECT_EQ(view_.workerSets, 1);
}

TEST_F(Controller, RunLengthEndsTheRunOnceExceeded) {
    Settings.Long = 60000;
    RunController& c = Make();
    c.StartOrStop();
    elapsed_ = 60000;
    c.Tick();
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    elapsed_ = 60001;
    c.Tick();
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
}

TEST_F(Controller, ProgramEndEndsTheRunOnceReachedUnlessItRepeats) {
    ProgramInUse = true;
    RunController& c = Make();
    c.StartOrStop();
    EXPECT_EQ(view_.programName, "Моя программа воздействия");
    elapsed_ = 599999;
    c.Tick();
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    elapsed_ = 600000;
    c.Tick();
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);

    CurrentProgram.Repeating = true;
    elapsed_ = 0;
    c.StartOrStop();
    elapsed_ = 601000;
    c.Tick();
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    EXPECT_EQ(ProgramPosition, 1000u);
    // With a run length too, whichever comes first ends the run.
    Settings.Long = 120000;
    c.Tick();
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
}

TEST_F(Controller, TimeShownCountsToWhicheverEndComesFirst) {
    RunController& c = Make();
    EXPECT_FALSE(c.Time().running);
    c.StartOrStop();
    elapsed_ = 30000;
    c.Tick();
    EXPECT_TRUE(c.Time().running);
    EXPECT_EQ(c.Time().elapsedMs, 30000);
    EXPECT_EQ(c.Time().remainingMs, -1); // no length, no program: no end
    EXPECT_EQ(c.Time().programLengthMs, 0);
    c.StartOrStop();

    const struct {
        uint32_t runLength;
        bool program;
        bool repeating;
        int64_t remaining;
    } cases[] = {{60000, false, false, 30000},
                 {0, true, false, 570000},
                 {60000, true, false, 30000},
                 {0, true, true, -1},
                 {900000, true, true, 870000}};
    for (const auto& k : cases) {
        Settings.Long = k.runLength;
        ProgramInUse = k.program;
        CurrentProgram.Repeating = k.repeating;
        elapsed_ = 0;
        c.StartOrStop();
        elapsed_ = 30000;
        c.Tick();
        const RunTime time = c.Time();
        EXPECT_EQ(time.remainingMs, k.remaining) << k.runLength << k.program << k.repeating;
        EXPECT_EQ(time.programLengthMs, k.program ? 600000 : 0);
        EXPECT_EQ(time.programMs, k.program ? 30000 : 0);
        c.StartOrStop();
        EXPECT_FALSE(c.Time().running);
    }
}

TEST_F(Controller, APauseEndsTheWorkersAndHoldsTheTimeUntilItResumes) {
    ProgramInUse = true;
    RunController& c = Make();
    c.StartOrStop();
    elapsed_ = 90000;
    c.Tick();
    const uint64_t run = RunNumber;
    c.PauseOrResume();
    EXPECT_EQ(RunStatus.load(), RunState::Paused);
    EXPECT_FALSE(RunGoesOn(app.Run, run)); // the workers end, as on a stop
    EXPECT_EQ(view_.caption, kStopCaption);
    elapsed_ = 500000; // time passes while paused
    c.Tick();
    EXPECT_EQ(RunStatus.load(), RunState::Paused);
    EXPECT_TRUE(c.Time().paused);
    EXPECT_EQ(c.Time().elapsedMs, 90000);
    EXPECT_EQ(c.Time().programMs, 90000);
    EXPECT_EQ(c.Time().remainingMs, 510000);

    c.PauseOrResume();
    EXPECT_EQ(ElapsedMs(46000.5, RunStart), 90000); // the run's clock reads on from the pause
    elapsed_ = 90000;                               // as this test's clock, which RunStart does not set
    c.Tick();
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    EXPECT_EQ(view_.workerSets, 2);
    EXPECT_EQ(ProgramPosition, 90000u); // on from where it paused
    EXPECT_FALSE(c.Time().paused);

    // A paused run still ends with the stop button.
    c.PauseOrResume();
    c.StartOrStop();
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    EXPECT_EQ(view_.caption, kStartCaption);
    c.PauseOrResume(); // nothing to pause or resume
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
}

TEST_F(Controller, TheProgramDrivesTheSettingsOnEveryTick) {
    Settings.Freq = 1000;
    ProgramInUse = true;
    Parameters[kParamVideoEffect].BreakPoints = {{60000, 0}};
    Parameters[kParamVolume].EndValue = 5;
    RunController& c = Make();
    c.StartOrStop();
    EXPECT_EQ(Settings.Freq, 780);
    EXPECT_TRUE(view_.lastStep.freq);
    EXPECT_EQ(Settings.VideoEffect, 1);
    EXPECT_TRUE(view_.fullScreen);
    elapsed_ = 60000;
    c.Tick(); // shows or hides first, then applies the program
    EXPECT_EQ(Settings.VideoEffect, 0);
    EXPECT_TRUE(view_.fullScreen);
    c.Tick();
    EXPECT_FALSE(view_.fullScreen);
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    EXPECT_EQ(Settings.Volume, 95 - 90 * 60000 / 600000); // 86
    EXPECT_EQ(Settings.MovingCirclesSettings.Interval, 26);
    EXPECT_EQ(Settings.BackSoundVolume, 65);
}

// sonavis-cli's choices beside a program hold from the first tick of the run to the last;
// the rest follows the program.
TEST_F(Controller, KeptSettingsStayAsTheyAreThroughTheRun) {
    ProgramInUse = true;
    Settings.Freq = 1000;
    Settings.AudioEffect = 3;
    Settings.BackSoundVolume = 7;
    Parameters[kParamAudioEffect].StartValue = Parameters[kParamAudioEffect].EndValue = 1;
    RunController& c = Make();
    KeptSettings kept;
    kept.audioEffect = true;
    kept.backSoundVolume = true;
    c.KeepSettings(kept);
    c.StartOrStop();
    for (const int64_t at : {0, 60000}) {
        elapsed_ = at;
        c.Tick();
        EXPECT_EQ(Settings.AudioEffect, 3) << at;
        EXPECT_EQ(Settings.BackSoundVolume, 7) << at;
        EXPECT_EQ(Settings.Freq, 780) << at;
    }
}

TEST_F(Controller, AProgramOfLengthZeroStaysAtPositionZero) {
    ProgramInUse = true;
    CurrentProgram.Long = 0;
    CurrentProgram.Repeating = true;
    RunController& c = Make();
    c.StartOrStop();
    elapsed_ = 5000;
    c.Tick();
    EXPECT_EQ(ProgramPosition, 0u);
}

TEST_F(Controller, VideoEffectZeroHidesTheFullScreenWindowDuringARun) {
    RunController& c = Make();
    c.StartOrStop();
    Settings.VideoEffect = 0;
    c.Tick();
    EXPECT_FALSE(view_.fullScreen);
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    Settings.VideoEffect = 1;
    c.Tick();
    EXPECT_TRUE(view_.fullScreen);
}

// The flashing-light warning comes before the first run that would show light, from
// whatever asked for the start; "Нет" leaves no run, "Да" is kept and not asked again.
TEST_F(Controller, TheLightWarningComesOnceBeforeTheFirstRunWithLight) {
    RunController& c = Make();
    Settings.VideoEffect = 0; // no light: no question
    c.StartOrStop();
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    EXPECT_EQ(view_.questions, 0);
    c.StartOrStop();

    // A program that never shows light needs none either, whatever the window's choice.
    Settings.VideoEffect = 2;
    ProgramInUse = true;
    Parameters[kParamVideoEffect].StartValue = 0;
    Parameters[kParamVideoEffect].EndValue = 0;
    Parameters[kParamVideoEffect].BreakPoints.clear();
    c.StartOrStop();
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    EXPECT_EQ(view_.questions, 0);
    EXPECT_FALSE(view_.fullScreen);
    c.StartOrStop();
    // One that shows it later on asks before the start.
    AddBreakPoint(app.Program, kParamVideoEffect, 300000, 3);
    view_.answer = false;
    for (const bool fromEditor : {false, true}) {
        if (fromEditor) {
            RunStatus = RunState::Starting; // the editor's play button
            c.Tick();
        } else {
            c.StartOrStop();
        }
        EXPECT_EQ(RunStatus.load(), RunState::Stopped) << fromEditor;
        EXPECT_EQ(view_.caption, kStartCaption) << fromEditor;
    }
    EXPECT_EQ(view_.questions, 2);
    EXPECT_EQ(view_.workerSets, 2); // the two runs without light only
    EXPECT_FALSE(view_.fullScreen);
    EXPECT_EQ(Settings.FlashingLightWarningRead, 0);

    view_.answer = true;
    c.StartOrStop();
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    EXPECT_EQ(view_.questions, 3);
    EXPECT_EQ(Settings.FlashingLightWarningRead, 1);
    c.StartOrStop();
    ProgramInUse = false;
    Settings.VideoEffect = 1;
    c.StartOrStop();
    EXPECT_TRUE(view_.fullScreen);
    EXPECT_EQ(view_.questions, 3); // never again
    c.StartOrStop();
}

TEST_F(Controller, LightChosenDuringARunWithoutItAsksFirstAndNoEndsTheRun) {
    RunController& c = Make();
    Settings.VideoEffect = 0;
    c.StartOrStop();
    Settings.VideoEffect = 1;
    view_.answer = false;
    c.Tick();
    EXPECT_EQ(view_.questions, 1);
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    EXPECT_EQ(view_.fullScreenChanges, 0); // the light never showed
}

TEST_F(Controller, AHundredQuickRunsLeaveNoWorkerBehind) {
    RunController& c = Make();
    for (int cycle = 0; cycle < 100; ++cycle) {
        c.StartOrStop();
        c.StartOrStop();
    }
    EXPECT_EQ(view_.workerSets, 100);
    c.ReleaseEndedWorkers(true);
    EXPECT_EQ(c.WorkerCount(), 0u);
}

// The sound's failures are told once per run, in Russian with the system's reason, while
// the run goes on; a background that cannot be read is heard, not told.
TEST_F(Controller, TellsTheSoundsTroubleOncePerRun) {
    const struct {
        std::vector<WorkerFailure> failures;
        const char* told; // the start of the message, or nothing
    } cases[] = {
        {{{WorkerFailure::SoundUnavailable, "no sound server: Connection refused"},
          {WorkerFailure::SoundUnavailable, "no sound server: Connection refused"}},
         "Звук недоступен"},
        {{{WorkerFailure::SoundLost, "the sound server was lost: Connection terminated"}},
         "Связь со звуковым сервером потеряна"},
        {{{WorkerFailure::BackgroundUnreadable, "x.wav: cannot open the file"}}, nullptr},
    };
    for (const auto& c : cases) {
        view_ = FakeView{};
        view_.failures = c.failures;
        RunController& controller = Make();
        for (int run = 0; run < 2; ++run) {
            view_.told.clear();
            controller.StartOrStop();
            for (int tick = 0; tick < 3; ++tick)
                controller.Tick();
            EXPECT_EQ(RunStatus.load(), RunState::Started) << "the run goes on";
            if (!c.told) {
                EXPECT_TRUE(view_.told.empty());
            } else {
                ASSERT_EQ(view_.told.size(), 1u) << c.told;
                EXPECT_TRUE(view_.told[0].starts_with(c.told)) << view_.told[0];
                EXPECT_NE(view_.told[0].find(c.failures[0].detail), std::string::npos) << view_.told[0];
            }
            controller.StartOrStop();
        }
        controller_.reset();
    }
}

} // namespace
