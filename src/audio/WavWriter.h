#pragma once
// Writes a PCM WAV file (format tag 1, 44-byte header). The sound goes to a temporary
// file made safely (O_EXCL, owner-only) in the target's folder and takes the target's
// name only when Finish() succeeds, so a failed or abandoned export leaves nothing
// behind and never half-overwrites an existing file. Exports are not fsync'ed: they are
// renders that can be made again, and an hour of sound is 635 MB.
#include <cstdint>
#include <string>

#include "audio/PcmFormat.h"

namespace sonavis {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False, with Error(), when the file cannot be created.
    bool Begin(const std::string& path, const PcmFormat& format);
    // False when the write fails or the data would outgrow what a WAV header can count.
    bool Append(const uint8_t* data, uint64_t bytes);
    // Fills in the sizes and puts the file in place.
    bool Finish();
    const std::string& Error() const { return error_; }
    uint64_t DataBytes() const { return dataBytes_; }

private:
    bool Fail(const std::string& what, int error);
    bool Flush();
    void Abandon();

    int fd_ = -1;
    std::string path_, temporary_;
    PcmFormat format_;
    uint64_t dataBytes_ = 0;
    std::string pending_; // written in large blocks
    std::string error_;
};

// The 44-byte header of a PCM WAV file holding `dataBytes` bytes.
std::string WavHeader(const PcmFormat& format, uint32_t dataBytes);

} // namespace sonavis
