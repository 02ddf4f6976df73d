#pragma once
// The PCM layout of one output stream.
#include <cstdint>

namespace sonavis {

struct PcmFormat {
    uint16_t Channels = 2;
    uint32_t SamplesPerSec = 44100;
    uint16_t BitsPerSample = 16;
    // Which speakers the channels are for, as WAVE's channel mask (bit 0 front left, 1
    // front right, 2 front centre, 3 LFE, 4 back left, 5 back right, ...), the channels
    // in the order of their bits; 0: WAVE's default order for the count.
    uint32_t ChannelMask = 0;

    uint32_t BytesPerSample() const { return BitsPerSample / 8u; }
    uint32_t BlockAlign() const { return Channels * BytesPerSample(); }
    uint32_t AvgBytesPerSec() const { return SamplesPerSec * BlockAlign(); }
    // The largest sample value, 2^(bits - 1) - 1: the synthesis's full scale.
    int64_t FullScale() const { return (int64_t{1} << (BitsPerSample - 1)) - 1; }
    // What a sound server can play: whole-byte samples of 8 to 32 bits, 1 to 8 channels.
    bool Playable() const {
        return (BitsPerSample == 8 || BitsPerSample == 16 || BitsPerSample == 24 || BitsPerSample == 32) &&
               Channels >= 1 && Channels <= 8 && SamplesPerSec >= 1000 && SamplesPerSec <= 384000;
    }
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

} // namespace sonavis
