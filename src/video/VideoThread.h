#pragma once
// The video thread of a run: draws one frame after another into the full-screen window
// and pauses TimeInterval ms after each, while its run goes on; never more often than
// the display refreshes (a swap that does not wait for the display, or a TimeInterval of
// 0, must not make a busy loop). With nothing to draw it sleeps until the run changes.
// Each frame shows the session as it will be when the frame reaches the screen (the
// next refresh): the light's phase is the sound's (LightPhase).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "core/RunWorker.h"
#include "core/SessionClock.h"
#include "video/VideoEffects.h"

namespace sonavis {

struct AppState;

// Where frames go. Called only on the video thread, except where said.
class FrameTarget {
public:
    virtual ~FrameTarget() = default;
    // Draws and presents one frame, waiting for the display. Gives false, drawing
    // nothing, while the target has no surface (hidden, or no OpenGL); the target keeps
    // its surfaces from being released during the call.
    virtual bool DrawFrame(const FramePicture& picture, int width, int height) = 0;
    // The drawing area's size; called before DescribeFrame.
    virtual void Size(int& width, int& height) const = 0;
    // The thread's first act: waits until no other video thread draws here (an earlier
    // run's, still finishing), so that one thread at a time owns the drawing.
    virtual void ThreadBegins() {}
    // The thread's last act: release what it made for drawing (its OpenGL context), and
    // let the next thread begin. Also called on the video thread.
    virtual void ThreadEnds() {}
    // The display's refresh period and rate (per second); any thread.
    virtual std::chrono::nanoseconds RefreshPeriod() const { return std::chrono::nanoseconds(1000000000 / 60); }
    virtual double RefreshRate() const { return 60; }
    // The least time from one frame's start to the next; any thread. The refresh period
    // where a swap may not wait for the display; less where the display paces each swap
    // itself (a Wayland compositor's frame callbacks), so that no sleep beats against it.
    virtual std::chrono::nanoseconds FrameSpacing() const { return RefreshPeriod(); }
    // Tells the main thread, frame by frame, the frequency (hundredths of a hertz) of a
    // light held steady as too fast for the screen, or 0 while the light shows as set.
    virtual void ShowHeldLight(int32_t freq) { static_cast<void>(freq); }
};

class VideoThread final : public RunWorker {
public:
    // Without a clock of the run's, the thread keeps one on the monotonic clock.
    // `state` outlives the thread: it reads the settings, the program and the run there.
    VideoThread(const AppState& state, uint64_t run, FrameTarget& target,
                std::shared_ptr<const SessionClock> clock = {});
    ~VideoThread() override;
    bool Finished() const override { return finished_.load(std::memory_order_acquire); }
    uint64_t FramesDrawn() const { return frames_.load(std::memory_order_relaxed); }

private:
    void Execute();

    const AppState& state_;
    const uint64_t run_;
    FrameTarget& target_;
    const std::shared_ptr<const SessionClock> clock_;
    std::atomic<bool> finished_{false};
    std::atomic<uint64_t> frames_{0};
    std::thread thread_;
};

} // namespace sonavis
