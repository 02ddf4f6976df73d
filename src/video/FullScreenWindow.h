#pragma once
// The borderless, always-on-top window that covers the primary screen during a run. The
// video thread draws into it through an OpenGL context of its own and presents each
// frame with the display's refresh (swap interval 1). Showing it hides the mouse
// cursor and hiding it shows the cursor again. A key that produces a character, or a
// press of a mouse button, stops the run, also when a modal window started it. Without OpenGL it shows its background
// colour and nothing fails.
#include <QWindow>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "video/VideoThread.h"

class QBackingStore;
class QOpenGLContext;

namespace sonavis {

struct RunRecord;

class FullScreenWindow final : public QWindow, public FrameTarget {
public:
    // A key or a click asks `run` (which outlives the window) to stop.
    explicit FullScreenWindow(RunRecord& run);
    ~FullScreenWindow() override;

    // Main thread: what the run controller asks for.
    void SetShown(bool shown);
    bool OpenGLAvailable() const { return openGL_; }
    // Frames presented since the window was made; any thread.
    uint64_t FramesPresented() const { return framesPresented_.load(std::memory_order_relaxed); }
    // The refresh rate of the screen it fills (per second; 60 where the system does not
    // tell), and the frequency of a light held steady as too fast for it (hundredths of
    // a hertz; 0 while the light shows as set, or no run draws). Any thread.
    double RefreshRate() const override { return refreshHz_.load(std::memory_order_relaxed); }
    int32_t HeldLightFreq() const { return heldFreq_.load(std::memory_order_relaxed); }

    // FrameTarget, on the video thread.
    bool DrawFrame(const FramePicture& picture, int width, int height) override;
    // In device pixels.
    void Size(int& width, int& height) const override;
    void ThreadBegins() override;
    void ThreadEnds() override;
    std::chrono::nanoseconds RefreshPeriod() const override;
    std::chrono::nanoseconds FrameSpacing() const override;
    void ShowHeldLight(int32_t freq) override { heldFreq_.store(freq, std::memory_order_relaxed); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    RunRecord& run_;
    void BeginShowing();
    void EndShowing();
    void PaintBackground();
    void TakeSize();
    void TakeRefreshRate();

    bool openGL_ = false;
    bool cursorShown_ = true;
    bool activateWhenExposed_ = false;
    // On Wayland a swap waits for the compositor's frame callback.
    bool compositorPaces_ = false;
    std::unique_ptr<QBackingStore> backingStore_; // without OpenGL

    // Whether the video thread may draw: cleared under the lock before the window goes,
    // so a frame never runs on a surface that is being released.
    std::mutex surfaceLock_;
    bool surfaceReady_ = false;
    // The video thread's own context; made, used and destroyed on that thread only.
    std::unique_ptr<QOpenGLContext> context_;
    std::atomic<int> width_{0}, height_{0};
    std::atomic<int64_t> refreshNs_{1000000000 / 60};
    std::atomic<uint64_t> framesPresented_{0};
    std::atomic<double> refreshHz_{60};
    std::atomic<int32_t> heldFreq_{0}; // written by the video thread, read by the main window

    // One video thread at a time draws: a context is current in one thread only, and a
    // new run's thread may start before the last one has let go of it.
    std::mutex drawingLock_;
    std::condition_variable drawingFree_;
    bool drawing_ = false;
};

} // namespace sonavis
