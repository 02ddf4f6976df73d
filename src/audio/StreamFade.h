#pragma once
// The gentle start and end of a run's stimulation sound: a gain that rises from 0 to 1
// over the stream's first frames and falls to 0 over the last ones before the run's
// end. It scales each frame after the synthesis (whose samples stay exact); a step per
// piece of the stream would click.
#include <cstdint>

#include "audio/PcmFormat.h"

namespace sonavis {

struct SettingsRecord;

// 0 at 0, 1 at 1, with level slopes at both ends: 0.5 - 0.5 cos(pi x), x clamped to [0, 1].
double RaisedCosine(double x);

struct StreamFade {
    uint64_t inFrames = 0;  // the rise, from the stream's first frame; 0: none
    uint64_t outFrames = 0; // the fall, ending at endFrame; 0: none
    int64_t endFrame = -1;  // where the run ends, in frames of the stream; -1: no end

    // The gain of the stream's frame `frame`: the lower of the rise and the fall, 0 from
    // endFrame on.
    double GainAt(uint64_t frame) const;
    // Scales `frames` frames of PCM at `data`, the first being the stream's frame
    // `first`. Leaves frames at full gain untouched.
    void Apply(const PcmFormat& format, uint8_t* data, uint64_t first, uint32_t frames) const;
};

// The fade of a stream that starts now, from the settings (FadeInSeconds,
// FadeOutSeconds) and `leftMs`, the time to the run's end by the run's clock (-1: none).
// The fall ends a little before that end: the stream's first frame plays a moment after
// its start and each frame is rendered ahead of its playing, and the run ends on the
// clock.
StreamFade FadeForRun(const SettingsRecord& settings, uint32_t samplesPerSec, int64_t leftMs);

} // namespace sonavis
