#include "audio/BackgroundSource.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "audio/BackgroundSounds.h"

namespace sonavis {

BackgroundSource::BackgroundSource(int choice, const std::string& fileName) {
    if (choice >= kFirstBuiltInSound && choice <= kLastBuiltInSound) {
        sound_ = std::make_unique<WavFormat>(BuiltInSound(choice));
    } else if (choice == 1 && !fileName.empty()) {
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(fileName, ignored)) return;
        if (!IsPCMWaveFile(fileName)) {
            decoded_ = DecodedBackground::Open(fileName);
            return;
        }
        sound_ = std::make_unique<WavFormat>(fileName);
    }
    if (!sound_) return;
    // Samples the volume rule cannot scale, sounds without data, and frames larger than a
    // buffer (thousands of channels) play as silence.
    bytesPerSample_ = sound_->NumChannels == 0 ? 0 : sound_->BlockAlign / sound_->NumChannels;
    if (bytesPerSample_ == 0 || bytesPerSample_ > 4 || sound_->DataSize == 0 ||
        Format().BlockAlign() > BackBufferSize) {
        sound_.reset();
        return;
    }
    position_ = sound_->DataStart;
}

PcmFormat BackgroundSource::Format() const {
    if (decoded_) return decoded_->Format();
    if (!sound_) return PcmFormat{2, 44100, 16};
    return PcmFormat{sound_->NumChannels, sound_->SampleRate, sound_->BitsPerSample};
}

uint32_t BackgroundSource::WholeFramesBufferSize() const {
    const uint32_t frame = Format().BlockAlign();
    return frame == 0 ? BackBufferSize : BackBufferSize / frame * frame;
}

void BackgroundSource::Fill(uint8_t* buffer, const std::atomic<uint8_t>& volume, uint32_t bytes) {
    FillUnscaled(buffer, bytes);
    if (decoded_)
        ScaleSamples(buffer, bytes, decoded_->Format().BytesPerSample(), false, volume);
    else if (sound_)
        ScaleSamples(buffer, bytes, bytesPerSample_, sound_->BitsPerSample <= 8, volume);
}

void BackgroundSource::FillUnscaled(uint8_t* buffer, uint32_t bytes) {
    if (decoded_) {
        decoded_->Read(buffer, bytes);
        return;
    }
    if (!sound_) {
        std::memset(buffer, 0, bytes);
        return;
    }
    const uint64_t end = sound_->DataStart + sound_->DataSize;
    uint32_t filled = 0;
    while (filled < bytes) {
        const uint64_t run = std::min<uint64_t>(bytes - filled, end - position_);
        position_ = sound_->File->ReadBytes(buffer + filled, position_, run);
        filled += static_cast<uint32_t>(run);
        if (position_ == end) position_ = sound_->DataStart;
    }
}

namespace {

// volume x value / 100 rounded to nearest, halves to even, exactly.
inline int64_t ScaleRounded(int64_t value, int64_t volume) {
    const int64_t product = value * volume;
    int64_t quotient = product / 100, remainder = product % 100;
    if (remainder < 0) {
        remainder += 100;
        quotient -= 1;
    }
    if (remainder > 50 || (remainder == 50 && (quotient & 1) != 0)) ++quotient;
    return quotient;
}

} // namespace

void ScaleSamples(uint8_t* buffer, uint32_t bytes, uint32_t bytesPerSample, bool unsignedSamples,
                  const std::atomic<uint8_t>& volume) {
    const int64_t full = int64_t{1} << (8 * bytesPerSample);
    // The range the stored samples can hold (unsigned ones are offset by 128 whatever
    // their width), so a sample at full volume or below comes back as it was.
    const int64_t lowest = unsignedSamples ? -128 : -full / 2;
    const int64_t highest = unsignedSamples ? full - 129 : full / 2 - 1;
    for (uint32_t s = 0; s < bytes / bytesPerSample; ++s) {
        uint8_t* at = buffer + s * bytesPerSample;
        int64_t v = 0;
        for (uint32_t k = 0; k < bytesPerSample; ++k)
            v |= int64_t{at[k]} << (8 * k);
        const int64_t value = unsignedSamples ? v - 128 : (v >= full / 2 ? v - full : v);
        // The volume is read for every sample, so a change is heard from the next one.
        // Held to the sample's range, should a volume above 100 ever reach here.
        int64_t scaled = std::clamp(ScaleRounded(value, volume.load(std::memory_order_relaxed)), lowest, highest);
        if (unsignedSamples) scaled += 128;
        for (uint32_t k = 0; k < bytesPerSample; ++k)
            at[k] = static_cast<uint8_t>(scaled >> (8 * k));
    }
}

} // namespace sonavis
