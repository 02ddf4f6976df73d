/*
 * Fades a stream of PCM in and out by its absolute frame position. FadeForRun turns the settings
 * and the time left into frame counts, Apply scales one piece of the stream, and GainAt gives it
 * the gain of each frame from the raised cosine. No state passes between calls, so a piece is
 * scaled the same however the stream is cut up.
 */
#include "audio/StreamFade.h"

#include <algorithm>
#include <cmath>

#include "audio/synthesis/AudioEffects.h"
#include "core/Settings.h"

namespace sonavis {

double RaisedCosine(double x) {
    return 0.5 - 0.5 * std::cos(M_PI * std::clamp(x, 0.0, 1.0));
}

double StreamFade::GainAt(uint64_t frame) const {
    double gain = 1.0;
    if (frame < inFrames) gain = RaisedCosine(static_cast<double>(frame) / static_cast<double>(inFrames));
    if (endFrame >= 0) {
        const auto end = static_cast<uint64_t>(endFrame);
        if (frame >= end) return 0.0;
        // Counts back from the end: with endFrame 5000 and outFrames 1000, frame 4500 gets a gain
        // of 0.5. Where the fades overlap, the lower gain wins.
        if (end - frame < outFrames)
            gain = std::min(gain, RaisedCosine(static_cast<double>(end - frame) / static_cast<double>(outFrames)));
    }
    return gain;
}

void StreamFade::Apply(const PcmFormat& format, uint8_t* data, uint64_t first, uint32_t frames) const {
    const uint32_t block = format.BlockAlign();
    // Most pieces lie between the two fades and pass as they are.
    const uint64_t fullFrom = inFrames;
    // The inner min keeps the subtraction from wrapping when the fall is longer than the run:
    // fullTo is then 0.
    const uint64_t fullTo =
        endFrame < 0 ? UINT64_MAX : static_cast<uint64_t>(endFrame) - std::min<uint64_t>(outFrames, endFrame);
    if (first >= fullFrom && first + frames <= fullTo) return;
    for (uint32_t f = 0; f < frames; ++f) {
        const double gain = GainAt(first + f);
        if (gain < 1.0) ScaleBuffer(format, data + uint64_t{f} * block, block, gain);
    }
}

StreamFade FadeForRun(const SettingsRecord& settings, uint32_t samplesPerSec, int64_t leftMs) {
    // Covers the stream's start and the server's buffer, which the run's clock does not wait for.
    constexpr int64_t kEarlyMs = 300;
    StreamFade fade;
    fade.inFrames = uint64_t{settings.FadeInSeconds.load(std::memory_order_relaxed)} * samplesPerSec;
    fade.outFrames = uint64_t{settings.FadeOutSeconds.load(std::memory_order_relaxed)} * samplesPerSec;
    // With 10000 ms left at 44100 Hz the fall ends at frame 9700 * 44100 / 1000 = 427770.
    if (leftMs >= 0 && fade.outFrames > 0)
        fade.endFrame = std::max<int64_t>(0, leftMs - kEarlyMs) * int64_t{samplesPerSec} / 1000;
    return fade;
}

} // namespace sonavis
