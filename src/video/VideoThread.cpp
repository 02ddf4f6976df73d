#include "video/VideoThread.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "video/LightPhase.h"
#include "video/LightSafety.h"

namespace sonavis {

VideoThread::VideoThread(const AppState& state, uint64_t run, FrameTarget& target,
                         std::shared_ptr<const SessionClock> clock)
    : state_(state), run_(run), target_(target),
      clock_(clock ? std::move(clock) : std::make_shared<const SessionClock>(state.Run.ProgramPosition.load())) {
    thread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "sonavis-video"); // what top -H and debuggers show
        Execute();
        finished_.store(true, std::memory_order_release);
    });
}

VideoThread::~VideoThread() {
    if (thread_.joinable()) thread_.join();
}

void VideoThread::Execute() {
    using Clock = std::chrono::steady_clock;
    target_.ThreadBegins();
    LightPhase light;
    constexpr auto relaxed = std::memory_order_relaxed;
    // Read once, as the sound reads it when its stream starts.
    const double fadeInSeconds = state_.Settings.FadeInSeconds.load(relaxed);
    const auto stopped = [this] { return !RunGoesOn(state_.Run, run_); };
    // When the last frame was presented: a swap that waits for the display returns at a
    // refresh, so the refreshes fall on this grid; one that does not wait shows the frame
    // at once, and the next is drawn a period later, again on the grid.
    Clock::time_point presented = Clock::now();
    while (RunGoesOn(state_.Run, run_)) {
        const uint64_t changes = RunChangesSoFar();
        const Clock::time_point frameStart = Clock::now();
        const auto period = std::max<Clock::duration>(target_.RefreshPeriod(), std::chrono::milliseconds(1));
        const auto refreshes = std::max<Clock::rep>(1, (frameStart - presented + period - Clock::duration(1)) / period);
        // A frame stays on the screen for a refresh period (and the screen's middle is
        // scanned half-way through it): it shows the session at the middle of that time.
        const Clock::time_point onScreen = presented + refreshes * period + period / 2;
        const double seconds = clock_->SecondsAt(onScreen);
        const double cycles =
            light.CyclesAt(*clock_, seconds, [this](double at) { return StimulationHertzAt(state_, at); });
        int width = 0, height = 0;
        target_.Size(width, height);
        const int32_t freq = state_.Settings.Freq.load(relaxed);
        const int effect = state_.Settings.VideoEffect.load(relaxed);
        // Faster than the screen can show: steady, as the light stands at phase 0 (grey
        // 127, the second colour, the circles at rest); the sound goes on as set.
        const bool held = BeyondScreenLimit(freq, target_.RefreshRate());
        target_.ShowHeldLight(held && effect != 0 ? freq : 0);
        // The contrast rises with the sound from the run's (or its resumption's) start.
        const double contrast = FadeInContrast(seconds - clock_->StartSeconds(), fadeInSeconds);
        const FramePicture picture = DescribeFrameAt(
            effect, held ? 0.0 : cycles, state_.Settings.DiscretStroboscopeSettings.Color1.load(relaxed),
            state_.Settings.DiscretStroboscopeSettings.Color2.load(relaxed),
            state_.Settings.MovingCirclesSettings.Interval.load(relaxed),
            state_.Settings.MovingCirclesSettings.Width.load(relaxed), width, height, contrast);
        const bool drawn = picture.draw && target_.DrawFrame(picture, width, height);
        if (drawn) frames_.fetch_add(1, relaxed);
        // Nothing to draw (no visual effect, or the window not shown yet): until the run
        // changes (the window shows, the effect is chosen) or a second passes.
        const Clock::time_point now = Clock::now();
        if (!drawn) {
            WaitForRunChangeSince(changes, now + std::chrono::seconds(1));
            continue;
        }
        presented = now;
        const Clock::time_point next =
            std::max(now + std::chrono::milliseconds(state_.Settings.TimeInterval.load(relaxed)),
                     frameStart + target_.FrameSpacing());
        WaitForRunChange(next, stopped);
    }
    target_.ThreadEnds();
}

} // namespace sonavis
