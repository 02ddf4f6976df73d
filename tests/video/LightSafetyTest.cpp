// Only the flicker a screen can show, and the colours whose flashes are riskiest: the
// rules alone, and the frames the video thread describes by them.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <vector>

#include "OwnedState.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "video/LightSafety.h"
#include "video/VideoEffects.h"
#include "video/VideoThread.h"

using namespace sonavis;

namespace {

// A screen of a given refresh rate that keeps every frame it is given.
class RecordingScreen final : public FrameTarget {
public:
    explicit RecordingScreen(double refreshHz) : refreshHz_(refreshHz) {}
    bool DrawFrame(const FramePicture& picture, int, int) override {
        std::lock_guard lock(mutex_);
        frames_.push_back(picture);
        more_.notify_all();
        return true;
    }
    void Size(int& width, int& height) const override {
        width = 640;
        height = 480;
    }
    std::chrono::nanoseconds RefreshPeriod() const override {
        return std::chrono::nanoseconds(static_cast<int64_t>(1e9 / refreshHz_));
    }
    double RefreshRate() const override { return refreshHz_; }
    void ShowHeldLight(int32_t freq) override { held_ = freq; }

    // The first `count` frames, once drawn (a failing thread gives fewer).
    std::vector<FramePicture> Frames(std::size_t count) {
        std::unique_lock lock(mutex_);
        more_.wait_for(lock, std::chrono::seconds(20), [&] { return frames_.size() >= count; });
        return {frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(std::min(count, frames_.size()))};
    }
    int32_t Held() const { return held_; }

private:
    const double refreshHz_;
    std::mutex mutex_;
    std::condition_variable more_;
    std::vector<FramePicture> frames_;
    std::atomic<int32_t> held_{-1};
};

struct Shown {
    Colour background;
    bool circles;
    int firstRadius;
    friend bool operator==(const Shown&, const Shown&) = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
    *out << std::hex << shown.background << std::dec << (shown.circles ? " circles from " : "") << shown.firstRadius;
}

Shown Of(const FramePicture& frame) {
    return {frame.background, frame.circles, frame.circles ? frame.ring.firstRadius : 0};
}

constexpr int32_t kColour1 = 0xFFFFFF, kColour2 = 0xFF0000; // white, blue

// The light at rest: grey 127, the second colour, the circles half a spacing out.
Shown Steady(int effect) {
    switch (effect) {
    case 1:
        return {Rgb(127, 127, 127), false, 0};
    case 2:
        return {Colour{kColour2}, false, 0};
    default:
        return {0, true, LayOutCircles(0, 30, 5, 640, 480).firstRadius};
    }
}

// Screens of 60 and 144 Hz, and frequencies below, at and above half their rate.
const struct ScreenCase {
    double refreshHz;
    int32_t freq; // hundredths of a hertz
    bool steady;
} kScreenCases[] = {
    {60, 1000, false},  {60, 2999, false},  {60, 3000, false},  {60, 3001, true},  {60, 4500, true},  {60, 9999, true},
    {144, 1000, false}, {144, 4500, false}, {144, 7200, false}, {144, 7201, true}, {144, 9999, true},
};

TEST(ScreenLimit, AboveHalfTheRefreshRateTheLightCannotBeShown) {
    for (const ScreenCase& c : kScreenCases)
        EXPECT_EQ(BeyondScreenLimit(c.freq, c.refreshHz), c.steady) << c.freq << " on " << c.refreshHz;
    // A rate the system does not tell counts as 60 Hz.
    EXPECT_TRUE(BeyondScreenLimit(3001, 0));
    EXPECT_FALSE(BeyondScreenLimit(3000, 0));
}

class VideoThreadOnScreens : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        ResetSettings();
        ResetStatus();
        Settings.FadeInSeconds = 0; // the light at full contrast from its first frame
        Settings.DiscretStroboscopeSettings.Color1 = kColour1;
        Settings.DiscretStroboscopeSettings.Color2 = kColour2;
    }
    void TearDown() override {
        ResetStatus();
        ResetSettings();
    }
};

TEST_F(VideoThreadOnScreens, ALightTooFastForTheScreenHoldsSteadyAndSaysSo) {
    for (const ScreenCase& c : kScreenCases) {
        for (int effect = 1; effect <= 3; ++effect) {
            Settings.Freq = c.freq;
            Settings.VideoEffect = static_cast<uint8_t>(effect);
            RecordingScreen screen(c.refreshHz);
            const uint64_t run = ++RunNumber;
            RunStart = NowDateTime();
            RunStatus = RunState::Started;
            std::vector<FramePicture> frames;
            {
                VideoThread thread(app, run, screen);
                frames = screen.Frames(8);
                RunStatus = RunState::Stopped;
            }
            const std::string what =
                std::to_string(c.freq) + " on " + std::to_string(c.refreshHz) + " Hz, effect " + std::to_string(effect);
            ASSERT_EQ(frames.size(), 8u) << what;
            EXPECT_EQ(screen.Held(), c.steady ? c.freq : 0) << what;
            std::vector<Shown> shown;
            for (const FramePicture& frame : frames)
                shown.push_back(Of(frame));
            if (c.steady) {
                EXPECT_EQ(shown, std::vector<Shown>(8, Steady(effect))) << what;
            } else if (c.freq == 1000 && effect != 2) { // well below the limit: the light changes at once
                EXPECT_NE(shown, std::vector<Shown>(8, shown.front())) << what;
            }
        }
    }
}

TEST(SaturatedRed, WarnsOfRedsOfFourFifthsAndAtLeastHalfBrightness) {
    const struct {
        uint8_t r, g, b;
        bool warned;
    } cases[] = {
        {255, 0, 0, true},    {128, 0, 0, true},      {127, 0, 0, false}, // R at least 128
        {200, 25, 25, true},  {200, 26, 25, false},                       // 200 / 250 = 0.8 exactly; just below
        {255, 63, 0, true},   {255, 64, 0, false},    {255, 0, 63, true}, // green and blue count alike
        {0, 0, 255, false},   {255, 255, 255, false}, {0, 0, 0, false},   // blue, white, black
        {255, 128, 0, false},                                             // orange
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaturatedRed(Rgb(c.r, c.g, c.b)), c.warned) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    // The settings keep 0x00BBGGRR: the low byte is red.
    EXPECT_TRUE(SaturatedRed(Colour{0x0000FF}));
    EXPECT_FALSE(SaturatedRed(Colour{0xFF0000}));
}

} // namespace
