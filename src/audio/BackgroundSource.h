#pragma once
// What the background thread plays in one stream cycle: the chosen sound looped without
// end, or silence, with the volume applied sample by sample.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/DecodedBackground.h"
#include "audio/PcmFormat.h"
#include "audio/WavFormat.h"

namespace sonavis {

inline constexpr uint32_t BackBufferSize = 12288;

class BackgroundSource {
public:
    // `choice` as Settings.BackSound: 0 none, 1 the user's file `fileName`, 2..13 a
    // built-in sound; anything else is silence. A PCM WAV file is read as it stands; any
    // other file libsndfile decodes plays through DecodedBackground. A missing file, one
    // nothing decodes, or a PCM WAV file whose samples are not 1 to 4 bytes is silence
    // too. Throws WavFileError when an existing file cannot be opened.
    BackgroundSource(int choice, const std::string& fileName);

    bool Silent() const { return !sound_ && !decoded_; }
    // The sound's own format, or 44100 Hz 16-bit stereo for silence.
    PcmFormat Format() const;
    // Fills `bytes` bytes (BackBufferSize unless said) from the play position, wrapping at
    // the end of the data (also inside a buffer), then scales every sample by `volume`
    // percent.
    void Fill(uint8_t* buffer, const std::atomic<uint8_t>& volume, uint32_t bytes = BackBufferSize);
    // The same bytes at full volume, for a mixer that applies the volume itself.
    void FillUnscaled(uint8_t* buffer, uint32_t bytes = BackBufferSize);
    // The largest whole number of frames that fits in BackBufferSize, in bytes: what a
    // sound server takes in one write.
    uint32_t WholeFramesBufferSize() const;

private:
    std::unique_ptr<WavFormat> sound_;
    std::unique_ptr<DecodedBackground> decoded_; // the user's file in another format
    uint64_t position_ = 0;
    uint32_t bytesPerSample_ = 0;
};

// Scales `bytes` bytes of little-endian samples of `bytesPerSample` bytes (8-bit
// unsigned around 128 when `unsignedSamples`) by volume/100, rounding half to even.
void ScaleSamples(uint8_t* buffer, uint32_t bytes, uint32_t bytesPerSample, bool unsignedSamples,
                  const std::atomic<uint8_t>& volume);

} // namespace sonavis
