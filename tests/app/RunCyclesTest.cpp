// A hundred quick runs with the real workers: each ends with its own run, none is left
// behind, and (under ThreadSanitizer, scripts/test.sh) no data race shows.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "OwnedState.h"
#include "audio/FileOutput.h"
#include "audio/SoundThreads.h"
#include "core/RunController.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"
#include "video/VideoThread.h"

using namespace sonavis;

namespace {

// Frames go nowhere, at the pace of a 500 Hz display.
class NullTarget final : public FrameTarget {
public:
    bool DrawFrame(const FramePicture&, int, int) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frames.fetch_add(1);
        return true;
    }
    void Size(int& width, int& height) const override {
        width = 640;
        height = 480;
    }
    std::atomic<int> frames{0};
};

struct RealWorkersView final : RunControllerView {
    explicit RealWorkersView(const AppState& state) : app(state) {}
    const AppState& app; // what the workers read
    NullTarget target;
    void SetStartCaption(const char*) override {}
    void SetFullScreenVisible(bool) override {}
    void SetProgramName(const std::string&) override {}
    void ShowAppliedProgram(const AppliedProgramStep&) override {}
    void TellTrouble(const std::string&) override {}
    bool ConfirmFlashingLight() override { return true; }
    std::vector<std::unique_ptr<RunWorker>> StartWorkers(uint64_t run, std::shared_ptr<SessionClock> clock) override {
        const WaveOutputFactory paced = [] { return MakeFileOutput(FileOutputOptions{"", true, nullptr, false}); };
        std::vector<std::unique_ptr<RunWorker>> workers;
        workers.push_back(std::make_unique<StimulationSoundThread>(app, run, paced, clock));
        workers.push_back(std::make_unique<VideoThread>(app, run, target, clock));
        workers.push_back(std::make_unique<BackgroundSoundThread>(app, run, paced));
        return workers;
    }
};

class RunCycles : public OwnedStateTest {};

TEST_F(RunCycles, AHundredStartsAndStopsWithTheRealWorkers) {
    ResetSettings();
    Settings.FlashingLightWarningRead = 1; // the safety question has its own test
    ResetStatus();
    NewProgram(app.Program);
    ProgramInUse = true; // the sound follows the program while the main thread changes it
    Settings.BackSound = 3;
    RealWorkersView view(app);
    {
        RunController controller(app, view);
        for (int cycle = 0; cycle < 100; ++cycle) {
            controller.StartOrStop();
            AddBreakPoint(app.Program, kParamFreq, static_cast<uint32_t>(cycle * 1000), 100 + cycle);
            Settings.Volume = static_cast<uint8_t>(cycle);
            if (cycle % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            controller.Tick();
            controller.StartOrStop();
        }
        EXPECT_EQ(RunStatus.load(), RunState::Stopped);
        controller.ReleaseEndedWorkers(true);
        EXPECT_EQ(controller.WorkerCount(), 0u);
    }
    EXPECT_GT(view.target.frames.load(), 0);
    ResetStatus();
    ResetSettings();
}

} // namespace
