#include "audio/DecodedBackground.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <numbers>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavis {
namespace {

constexpr sf_count_t kFramesPerDecode = 4096;

// libsndfile on a regular file only, looked at without blocking first: a FIFO would be
// waited on for ever, a device read without end. (libsndfile is given the name, not
// the descriptor, as it knows some kinds by their extension.)
SNDFILE* OpenRegularFile(const std::string& path, SF_INFO& info) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    return regular ? sf_open(path.c_str(), SFM_READ, &info) : nullptr;
}

// The channel mask a WAVE_FORMAT_EXTENSIBLE file (or another that names its channels)
// gives, or 0 when it names none or names them in an order no mask can say.
uint32_t ChannelMaskOf(SNDFILE* file, int channels) {
    // libsndfile's positions, by WAVE's speaker bits.
    static const int kBits[] = {SF_CHANNEL_MAP_FRONT_LEFT,
                                SF_CHANNEL_MAP_FRONT_RIGHT,
                                SF_CHANNEL_MAP_FRONT_CENTER,
                                SF_CHANNEL_MAP_LFE,
                                SF_CHANNEL_MAP_REAR_LEFT,
                                SF_CHANNEL_MAP_REAR_RIGHT,
                                SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER,
                                SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER,
                                SF_CHANNEL_MAP_REAR_CENTER,
                                SF_CHANNEL_MAP_SIDE_LEFT,
                                SF_CHANNEL_MAP_SIDE_RIGHT,
                                SF_CHANNEL_MAP_TOP_CENTER,
                                SF_CHANNEL_MAP_TOP_FRONT_LEFT,
                                SF_CHANNEL_MAP_TOP_FRONT_CENTER,
                                SF_CHANNEL_MAP_TOP_FRONT_RIGHT,
                                SF_CHANNEL_MAP_TOP_REAR_LEFT,
                                SF_CHANNEL_MAP_TOP_REAR_CENTER,
                                SF_CHANNEL_MAP_TOP_REAR_RIGHT};
    if (channels <= 0 || channels > 18) return 0;
    std::vector<int> positions(static_cast<std::size_t>(channels));
    if (sf_command(file, SFC_GET_CHANNEL_MAP_INFO, positions.data(), channels * static_cast<int>(sizeof(int))) !=
        SF_TRUE)
        return 0;
    uint32_t mask = 0;
    int lastBit = -1;
    for (int position : positions) {
        // libsndfile names a file's front pair and centre plainly.
        if (position == SF_CHANNEL_MAP_LEFT) position = SF_CHANNEL_MAP_FRONT_LEFT;
        if (position == SF_CHANNEL_MAP_RIGHT) position = SF_CHANNEL_MAP_FRONT_RIGHT;
        if (position == SF_CHANNEL_MAP_CENTER) position = SF_CHANNEL_MAP_FRONT_CENTER;
        int bit = -1;
        for (int b = 0; b < 18; ++b)
            if (kBits[b] == position) bit = b;
        if (bit <= lastBit) return 0; // unknown, repeated or out of WAVE's order
        mask |= 1u << bit;
        lastBit = bit;
    }
    return mask;
}

bool HasSound(SNDFILE* file, const SF_INFO& info) {
    return file != nullptr && info.channels > 0 && info.samplerate > 0 && info.frames != 0;
}

} // namespace

std::unique_ptr<DecodedBackground> DecodedBackground::Open(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = OpenRegularFile(path, info);
    if (!HasSound(file, info) || info.channels > 0xFFFF) {
        if (file) sf_close(file);
        return nullptr;
    }
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    const bool floatSource = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
    const bool wide = floatSource || subtype == SF_FORMAT_PCM_24 || subtype == SF_FORMAT_PCM_32;
    const bool lossy = subtype == SF_FORMAT_VORBIS || subtype == SF_FORMAT_OPUS || subtype == SF_FORMAT_MPEG_LAYER_I ||
                       subtype == SF_FORMAT_MPEG_LAYER_II || subtype == SF_FORMAT_MPEG_LAYER_III;
    const PcmFormat format{static_cast<uint16_t>(info.channels), static_cast<uint32_t>(info.samplerate),
                           static_cast<uint16_t>(wide ? 32 : 16), ChannelMaskOf(file, info.channels)};
    return std::unique_ptr<DecodedBackground>(new DecodedBackground(file, format, floatSource, lossy));
}

DecodedBackground::DecodedBackground(sf_private_tag* file, const PcmFormat& format, bool floatSource, bool lossy)
    : file_(file), format_(format), floatSource_(floatSource) {
    if (!lossy) return;
    // A sound too short to spare a crossfade at each end loops as it stands.
    const std::size_t frames = format_.SamplesPerSec / 20;
    if (Decode(head_, frames) && head_.size() == frames * format_.BlockAlign() && Decode(decoded_, frames) &&
        decoded_.size() == frames * format_.BlockAlign())
        crossfadeFrames_ = frames;
    decoded_.clear();
    if (sf_seek(file_, 0, SEEK_SET) != 0) silent_ = true;
}

DecodedBackground::~DecodedBackground() {
    sf_close(file_);
}

bool DecodedBackground::Decode(std::vector<uint8_t>& to, std::size_t frames) {
    const std::size_t channels = format_.Channels, start = to.size();
    to.resize(start + frames * format_.BlockAlign());
    uint8_t* out = to.data() + start;
    const auto count = static_cast<sf_count_t>(frames);
    sf_count_t got = 0;
    if (format_.BitsPerSample == 16) {
        got = sf_readf_short(file_, reinterpret_cast<short*>(out), count);
    } else if (!floatSource_) {
        got = sf_readf_int(file_, reinterpret_cast<int*>(out), count);
    } else {
        // libsndfile casts float to int unscaled unless asked; scaling here keeps the
        // full 32 bits and saturates the overs that float files may hold.
        floats_.resize(frames * channels);
        got = sf_readf_float(file_, floats_.data(), count);
        for (std::size_t i = 0; i < static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) * channels; ++i) {
            const double scaled = std::nearbyint(static_cast<double>(floats_[i]) * 2147483648.0);
            const auto sample = static_cast<int32_t>(std::clamp(scaled, -2147483648.0, 2147483647.0));
            std::memcpy(out + 4 * i, &sample, 4);
        }
    }
    to.resize(start + static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) * format_.BlockAlign());
    return got > 0;
}

namespace {

template <typename Sample>
void Crossfade(uint8_t* tail, const uint8_t* head, std::size_t frames, std::size_t channels) {
    for (std::size_t f = 0; f < frames; ++f) {
        // Raised-cosine weights that sum to one: the blend starts on the tail alone and
        // ends on the head alone, without a corner at either end.
        const double w =
            0.5 - 0.5 * std::cos(std::numbers::pi * (static_cast<double>(f) + 0.5) / static_cast<double>(frames));
        for (std::size_t c = 0; c < channels; ++c) {
            Sample a, b;
            std::memcpy(&a, tail + (f * channels + c) * sizeof(Sample), sizeof(Sample));
            std::memcpy(&b, head + (f * channels + c) * sizeof(Sample), sizeof(Sample));
            const auto blended = static_cast<Sample>(std::nearbyint(a * (1 - w) + b * w));
            std::memcpy(tail + (f * channels + c) * sizeof(Sample), &blended, sizeof(Sample));
        }
    }
}

} // namespace

void DecodedBackground::StartNextPass() {
    const std::size_t block = format_.BlockAlign();
    if (crossfadeFrames_ > 0 && decoded_.size() - taken_ >= crossfadeFrames_ * block) {
        uint8_t* tail = decoded_.data() + decoded_.size() - crossfadeFrames_ * block;
        if (format_.BitsPerSample == 16)
            Crossfade<int16_t>(tail, head_.data(), crossfadeFrames_, format_.Channels);
        else
            Crossfade<int32_t>(tail, head_.data(), crossfadeFrames_, format_.Channels);
    }
    // The next pass begins where the blend left the head: decoding from the start and
    // dropping what the blend played is exact where seeking into a codec may not be.
    std::vector<uint8_t> skipped;
    if (sf_seek(file_, 0, SEEK_SET) != 0 || (crossfadeFrames_ > 0 && !Decode(skipped, crossfadeFrames_)))
        silent_ = true;
    atEnd_ = true;
    passHasSound_ = false;
}

void DecodedBackground::Read(uint8_t* buffer, uint32_t bytes) {
    const std::size_t reserve = crossfadeFrames_ * format_.BlockAlign();
    uint32_t filled = 0;
    while (filled < bytes) {
        if (silent_) {
            std::memset(buffer + filled, 0, bytes - filled);
            return;
        }
        std::size_t available = decoded_.size() - taken_;
        if (!atEnd_ && available <= reserve) {
            // Keep the last frames of a pass back until it is known whether they are last.
            decoded_.erase(decoded_.begin(), decoded_.begin() + static_cast<std::ptrdiff_t>(taken_));
            taken_ = 0;
            if (Decode(decoded_, kFramesPerDecode))
                passHasSound_ = true;
            else if (!passHasSound_)
                silent_ = true; // a whole pass gave nothing: the file can no longer be read
            else
                StartNextPass();
            continue;
        }
        if (atEnd_ && available == 0) {
            atEnd_ = false;
            continue;
        }
        const std::size_t n = std::min<std::size_t>(bytes - filled, atEnd_ ? available : available - reserve);
        std::memcpy(buffer + filled, decoded_.data() + taken_, n);
        taken_ += n;
        filled += static_cast<uint32_t>(n);
    }
}

bool CanDecodeSoundFile(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = OpenRegularFile(path, info);
    const bool ok = HasSound(file, info);
    if (file) sf_close(file);
    return ok;
}

} // namespace sonavis
