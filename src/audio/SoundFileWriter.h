#pragma once
// Sound files of the kinds a user plays elsewhere, chosen by the name's extension:
// .wav as WavWriter writes it (plain PCM), and .flac, .ogg (Vorbis), .opus and .mp3
// encoded by libsndfile. Every kind follows WavWriter's rules: the sound goes to a
// temporary file beside the target, which takes the target's name only when Finish()
// succeeds, and the file is written on a thread of its own while the caller makes the
// next block.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "audio/PcmFormat.h"

namespace sonavis {

enum class SoundFileType { Wav, Flac, OggVorbis, Opus, Mp3 };

// The type for the extension of `path` (in any case), if it is one of the five.
std::optional<SoundFileType> SoundFileTypeFor(const std::string& path);
const char* SoundFileTypeName(SoundFileType type);
bool IsLossless(SoundFileType type);
// The sample rates a type can hold at all: Opus takes 8, 12, 16, 24 or 48 kHz only.
bool TakesRate(SoundFileType type, uint32_t rate);

// Empty when this build of the program can write `type` in `format`; else why not, as a
// sentence a user can act on. Asked before anything is written.
std::string WhyNotWritable(SoundFileType type, const PcmFormat& format);

class SoundFileWriter {
public:
    virtual ~SoundFileWriter() = default;
    // False, with Error(), when the file cannot be created.
    virtual bool Begin(const std::string& path, const PcmFormat& format) = 0;
    // Little-endian PCM in the format given to Begin (8-bit unsigned), whole frames.
    virtual bool Append(const uint8_t* data, uint64_t bytes) = 0;
    // Completes the file and puts it in place.
    virtual bool Finish() = 0;
    virtual const std::string& Error() const = 0;
};

// `quality` 0..10 (10 best) for the lossy types; unset gives each type's default. The
// lossless types take none.
std::unique_ptr<SoundFileWriter> MakeSoundFileWriter(SoundFileType type, std::optional<int> quality = std::nullopt);

inline constexpr int kDefaultLossyQuality = 8;

} // namespace sonavis
