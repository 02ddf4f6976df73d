#pragma once
// A background sound file that is not a plain PCM WAV file (FLAC, Ogg Vorbis, Opus,
// MP3, WAVE_FORMAT_EXTENSIBLE or float WAV), decoded by libsndfile as it plays: only a
// few thousand frames are held at a time, whatever the file's length.
//
// The sound keeps the file's rate and channels; its samples are 16-bit, or 32-bit for
// float and 24- or 32-bit sources, whose detail 16 bits would lose.
//
// Lossless files loop exactly as they decode, last frame to first. Lossy codecs blur
// a stream's first and last milliseconds (Opus as libsndfile writes it loses its last
// few ms outright), which clicks at every pass; there the last 50 ms of each pass are
// crossfaded into the first 50 ms, and later passes go on from 50 ms in.
//
// One thread at a time uses it (the background thread, or a render).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/PcmFormat.h"

struct sf_private_tag;

namespace sonavis {

class DecodedBackground {
public:
    // Null when libsndfile cannot decode the file or it holds no sound.
    static std::unique_ptr<DecodedBackground> Open(const std::string& path);
    ~DecodedBackground();
    DecodedBackground(const DecodedBackground&) = delete;
    DecodedBackground& operator=(const DecodedBackground&) = delete;

    const PcmFormat& Format() const { return format_; }
    // Fills `bytes` bytes with the sound from the play position on, starting again at
    // its first frame when the end is reached; a frame may straddle two calls. A file
    // that can no longer be read plays on as silence.
    void Read(uint8_t* buffer, uint32_t bytes);

private:
    DecodedBackground(sf_private_tag* file, const PcmFormat& format, bool floatSource, bool lossy);
    // Decodes up to `frames` frames onto the end of `to`; false when none could be read.
    bool Decode(std::vector<uint8_t>& to, std::size_t frames);
    // The end of a pass: blends its last frames into the first ones and starts the next.
    void StartNextPass();

    sf_private_tag* file_;
    PcmFormat format_;
    bool floatSource_;
    std::size_t crossfadeFrames_ = 0; // 0: the loop joins last frame to first
    std::vector<uint8_t> head_;       // the first crossfadeFrames_ frames
    std::vector<uint8_t> decoded_;    // whole frames in format_
    std::size_t taken_ = 0;           // bytes of decoded_ already handed out
    bool atEnd_ = false;              // decoded_ holds the rest of this pass
    bool passHasSound_ = false;       // this pass has decoded a frame
    std::vector<float> floats_;
    bool silent_ = false;
};

// True when the background can play `path` through DecodedBackground.
bool CanDecodeSoundFile(const std::string& path);

} // namespace sonavis
