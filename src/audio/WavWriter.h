#pragma once
// Writes a PCM WAV file (format tag 1, 44-byte header). The file appears under its name
// only when Finish() succeeds; until then it is a temporary file in the same folder.
#include <cstdint>
#include <memory>
#include <string>

#include "PcmFormat.h"

class QSaveFile;

namespace sonavis {

class WavWriter {
public:
    WavWriter();
    ~WavWriter();

    // False, with Error(), when the file cannot be created.
    bool Begin(const std::string& path, const PcmFormat& format);
    // False when the write fails or the data would outgrow what a WAV header can count.
    bool Append(const uint8_t* data, uint64_t bytes);
    // Fills in the sizes and puts the file in place.
    bool Finish();
    const std::string& Error() const { return error_; }
    uint64_t DataBytes() const { return dataBytes_; }

private:
    bool Fail(const std::string& what);

    std::unique_ptr<QSaveFile> file_;
    std::string path_;
    PcmFormat format_;
    uint64_t dataBytes_ = 0;
    std::string error_;
};

// The 44-byte header of a PCM WAV file holding `dataBytes` bytes.
std::string WavHeader(const PcmFormat& format, uint32_t dataBytes);

} // namespace sonavis
