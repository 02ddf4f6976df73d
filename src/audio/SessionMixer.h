#pragma once
// The background mixed into the stimulation sound as a listener hears the two streams:
// the background at its own volume, looped, resampled to the stimulation's rate by
// libsoxr at its high-quality setting and its channels mapped to the stimulation's.
//
// Clipping rule: the two streams are summed sample by sample, and a sum beyond full
// scale is held at full scale (saturation), as a sound server's mixer holds it; it
// never wraps around. The stimulation keeps its level, so a session whose two volumes
// leave room is the plain sum to the sample.
//
// Channels: a mono background plays in both ears of a stereo output; a stereo or wider
// one gives its first two channels (front left and right) to a stereo output; a mono
// output takes the mean of all the background's channels.
//
// One thread uses a mixer (a render's).
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "audio/PcmFormat.h"

struct soxr;

namespace sonavis {

class BackgroundSource;

class SessionMixer {
public:
    // `background` must outlive the mixer. Throws std::runtime_error when the
    // resampler cannot be made.
    SessionMixer(BackgroundSource& background, const PcmFormat& output);
    ~SessionMixer();
    SessionMixer(const SessionMixer&) = delete;
    SessionMixer& operator=(const SessionMixer&) = delete;

    // Adds the background's next `frames` frames, taken at `volume` percent, to the
    // stimulation samples in `buffer` (the output format), saturating at full scale.
    void MixInto(uint8_t* buffer, uint32_t frames, const std::atomic<uint8_t>& volume);

private:
    // Resamples the background's next buffer into ready_.
    void Produce(const std::atomic<uint8_t>& volume);

    BackgroundSource& background_;
    PcmFormat input_, output_;
    soxr* resampler_ = nullptr;
    std::vector<uint8_t> raw_;   // the background's bytes, a partial frame kept
    std::vector<float> decoded_; // its whole frames, full scale 1, volume applied
    std::vector<float> mapped_;  // the same in the output's channels
    std::vector<float> ready_;   // resampled frames not yet mixed
    std::size_t readyTaken_ = 0; // floats of ready_ already mixed
};

// The saturating sum of one stimulation sample and one background sample, both in the
// output's scale, clamped to the `bits`-bit signed range.
int64_t SaturatedSum(int64_t stimulation, int64_t background, uint16_t bits);

} // namespace sonavis
