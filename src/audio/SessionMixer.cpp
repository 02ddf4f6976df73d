/*
 * Adds a background sound to already rendered stimulation PCM, in place and at the output's sample
 * width. MixInto pulls from Produce until enough samples are queued, then adds them with
 * saturation. Produce reads one source buffer, scales it to floats by the volume, maps channels,
 * resamples if the rates differ and appends the result to ready_. Partial input frames stay in
 * raw_, unread output stays in ready_ behind readyTaken_, and the resampler carries its own state,
 * so successive calls must continue one stream in order.
 */
#include "audio/SessionMixer.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

#include "audio/BackgroundSource.h"

namespace sonavis {
namespace {

// Samples of `Bytes` little-endian bytes (8-bit unsigned) as fractions of full scale
// times `gain`.
template <int Bytes> void ToFloat(const uint8_t* from, std::size_t count, float gain, float* to) {
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* at = from + i * Bytes;
        int32_t v;
        if constexpr (Bytes == 1) {
            v = at[0] - 128;
        } else if constexpr (Bytes == 2) {
            // The narrowing cast restores the sign: bytes FF FF join to 65535 and become -1.
            v = static_cast<int16_t>(at[0] | at[1] << 8);
        } else if constexpr (Bytes == 3) {
            // The three bytes fill the top of the word so that the shift back down copies the sign
            // bit: FF FF FF becomes -1.
            v = static_cast<int32_t>(uint32_t{at[0]} << 8 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 24) >> 8;
        } else {
            std::memcpy(&v, at, 4);
        }
        to[i] = static_cast<float>(v) * gain;
    }
}

// Offset is the stored value of silence, removed before the sum and put back after clamping. For 8
// bits, a stored 200 is 72; adding 100 gives 172, which clamps to 127 and is stored as 255.
template <typename Sample, int Offset, int Bits>
void MixSamples(uint8_t* buffer, const float* background, std::size_t count) {
    constexpr float scale = static_cast<float>(int64_t{1} << (Bits - 1));
    // 32-bit sums hold 8- and 16-bit samples and vectorise; 32-bit samples need 64.
    using Sum = std::conditional_t<(Bits <= 16), int32_t, int64_t>;
    constexpr Sum high = static_cast<Sum>((int64_t{1} << (Bits - 1)) - 1);
    auto* samples = reinterpret_cast<Sample*>(buffer);
    for (std::size_t i = 0; i < count; ++i) {
        const Sum added = static_cast<Sum>(std::lrintf(background[i] * scale));
        const Sum sum = static_cast<Sum>(samples[i]) - Offset + added;
        samples[i] = static_cast<Sample>(std::clamp<Sum>(sum, -high - 1, high) + Offset);
    }
}

// No integer type is three bytes wide, so samples are assembled and stored bytewise, low byte
// first.
void Mix24(uint8_t* buffer, const float* background, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        uint8_t* at = buffer + 3 * i;
        const int64_t stimulation =
            static_cast<int32_t>(uint32_t{at[0]} << 8 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 24) >> 8;
        const int64_t sum = SaturatedSum(stimulation, std::lrintf(background[i] * 8388608.0f), 24);
        at[0] = static_cast<uint8_t>(sum);
        at[1] = static_cast<uint8_t>(sum >> 8);
        at[2] = static_cast<uint8_t>(sum >> 16);
    }
}

} // namespace

// The 64-bit sum cannot wrap for samples of up to 32 bits. With 24 bits, 8000000 + 1000000 is held
// at 8388607.
int64_t SaturatedSum(int64_t stimulation, int64_t background, uint16_t bits) {
    const int64_t high = (int64_t{1} << (bits - 1)) - 1;
    return std::clamp(stimulation + background, -high - 1, high);
}

SessionMixer::SessionMixer(BackgroundSource& background, const PcmFormat& output)
    : background_(background), input_(background.Format()), output_(output) {
    // With equal rates no resampler is created, and Produce queues the mapped samples directly.
    if (input_.SamplesPerSec == output_.SamplesPerSec) return;
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    // The resampler is given the output's channel count because Produce maps channels before
    // resampling.
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    resampler_ =
        soxr_create(input_.SamplesPerSec, output_.SamplesPerSec, output_.Channels, &error, &io, &quality, nullptr);
    if (error != nullptr) throw std::runtime_error(std::string("cannot resample the background: ") + error);
}

SessionMixer::~SessionMixer() {
    if (resampler_) soxr_delete(resampler_);
}

void SessionMixer::Produce(const std::atomic<uint8_t>& volume) {
    // Bytes left from the last call come first, so a frame split across two source buffers is
    // joined again.
    const std::size_t kept = raw_.size();
    raw_.resize(kept + BackBufferSize);
    background_.FillUnscaled(raw_.data() + kept);

    const uint32_t block = input_.BlockAlign(), bytes = input_.BytesPerSample();
    const std::size_t frames = raw_.size() / block, in = input_.Channels, out = output_.Channels;
    // The volume as the background thread reads it: once a buffer, as a percentage.
    const float gain = static_cast<float>(volume.load(std::memory_order_relaxed)) / 100.0f /
                       static_cast<float>(int64_t{1} << (input_.BitsPerSample - 1));
    decoded_.resize(frames * in);
    switch (bytes) {
    case 1:
        ToFloat<1>(raw_.data(), frames * in, gain, decoded_.data());
        break;
    case 2:
        ToFloat<2>(raw_.data(), frames * in, gain, decoded_.data());
        break;
    case 3:
        ToFloat<3>(raw_.data(), frames * in, gain, decoded_.data());
        break;
    default:
        ToFloat<4>(raw_.data(), frames * in, gain, decoded_.data());
        break;
    }
    // Only whole frames are removed. With 6-byte frames, 1000 bytes yield 166 frames and leave 4
    // bytes for the next call.
    raw_.erase(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(frames * block));

    const float* mapped = decoded_.data();
    if (in != out) {
        mapped_.resize(frames * out);
        for (std::size_t f = 0; f < frames; ++f) {
            const float* from = decoded_.data() + f * in;
            float* to = mapped_.data() + f * out;
            // Mono output averages the input channels, which keeps the sum within full scale.
            // Otherwise channels are copied by position: missing ones repeat the last input
            // channel, and surplus input channels are dropped.
            if (out == 1) {
                float sum = 0;
                for (std::size_t c = 0; c < in; ++c)
                    sum += from[c];
                to[0] = sum / static_cast<float>(in);
            } else {
                for (std::size_t c = 0; c < out; ++c)
                    to[c] = from[std::min(c, in - 1)];
            }
        }
        mapped = mapped_.data();
    }

    // Samples already mixed are dropped here, and readyTaken_ must return to zero with them
    // because it indexes ready_.
    ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(readyTaken_));
    readyTaken_ = 0;
    if (!resampler_) {
        ready_.insert(ready_.end(), mapped, mapped + frames * out);
        return;
    }
    const double ratio = static_cast<double>(output_.SamplesPerSec) / input_.SamplesPerSec;
    std::size_t consumed = 0;
    while (consumed < frames) {
        // Space for the converted frames plus slack for output the resampler held back earlier:
        // 1000 frames from 24000 to 48000 Hz get room for 2256.
        const std::size_t room = static_cast<std::size_t>(std::ceil((frames - consumed) * ratio)) + 256;
        const std::size_t start = ready_.size();
        ready_.resize(start + room * out);
        std::size_t used = 0, made = 0;
        const soxr_error_t error = soxr_process(resampler_, mapped + consumed * out, frames - consumed, &used,
                                                ready_.data() + start, room, &made);
        // The resampler may return fewer frames than there was room for, even none, so the unused
        // tail is cut off before it could be mixed.
        ready_.resize(start + made * out);
        if (error != nullptr) throw std::runtime_error(std::string("cannot resample the background: ") + error);
        consumed += used;
    }
}

void SessionMixer::MixInto(uint8_t* buffer, uint32_t frames, const std::atomic<uint8_t>& volume) {
    const std::size_t count = std::size_t{frames} * output_.Channels;
    // One source buffer may not cover the request, hence the loop. Samples already queued keep the
    // volume they were produced with, so a change is heard only once they are used up.
    while (ready_.size() - readyTaken_ < count)
        Produce(volume);
    // Taken after the loop, since Produce can reallocate ready_.
    const float* background = ready_.data() + readyTaken_;
    switch (output_.BitsPerSample) {
    case 8:
        MixSamples<uint8_t, 128, 8>(buffer, background, count);
        break;
    case 16:
        MixSamples<int16_t, 0, 16>(buffer, background, count);
        break;
    case 24:
        Mix24(buffer, background, count);
        break;
    default:
        MixSamples<int32_t, 0, 32>(buffer, background, count);
        break;
    }
    readyTaken_ += count;
}

} // namespace sonavis
