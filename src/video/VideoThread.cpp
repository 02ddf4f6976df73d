#include "video/VideoThread.h"

#include <chrono>

#include "core/Settings.h"
#include "core/Status.h"
#include "video/EffectClock.h"

namespace sonavis {

VideoThread::VideoThread(uint64_t run, FrameTarget& target) : run_(run), target_(target) {
    thread_ = std::thread([this] {
        Execute();
        finished_.store(true, std::memory_order_release);
    });
}

VideoThread::~VideoThread() {
    if (thread_.joinable()) thread_.join();
}

void VideoThread::Execute() {
    EffectClock clock;
    constexpr auto relaxed = std::memory_order_relaxed;
    while (RunGoesOn(run_)) {
        const auto effectTime = clock.Tick(static_cast<uint32_t>(ElapsedMs()));
        lastEffectTime_.store(effectTime, relaxed);
        int width = 0, height = 0;
        target_.Size(width, height);
        const FramePicture picture = DescribeFrame(Settings.VideoEffect.load(relaxed), effectTime,
                                                   static_cast<uint16_t>(Settings.Freq.load(relaxed)),
                                                   Settings.DiscretStroboscopeSettings.Color1.load(relaxed),
                                                   Settings.DiscretStroboscopeSettings.Color2.load(relaxed),
                                                   Settings.MovingCirclesSettings.Interval.load(relaxed),
                                                   Settings.MovingCirclesSettings.Width.load(relaxed), width, height);
        if (picture.draw && target_.DrawFrame(picture, width, height)) frames_.fetch_add(1, relaxed);
        std::this_thread::sleep_for(std::chrono::milliseconds(Settings.TimeInterval.load(relaxed)));
    }
    target_.ThreadEnds();
}

} // namespace sonavis
