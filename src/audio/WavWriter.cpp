#include "WavWriter.h"

#include <QSaveFile>
#include <QString>

namespace sonavis {
namespace {

void PutU32(std::string& out, uint32_t v) {
    for (int s = 0; s < 32; s += 8)
        out += static_cast<char>((v >> s) & 0xFF);
}
void PutU16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

} // namespace

std::string WavHeader(const PcmFormat& format, uint32_t dataBytes) {
    std::string h = "RIFF";
    PutU32(h, 36 + dataBytes);
    h += "WAVEfmt ";
    PutU32(h, 16);
    PutU16(h, 1);
    PutU16(h, format.Channels);
    PutU32(h, format.SamplesPerSec);
    PutU32(h, format.AvgBytesPerSec());
    PutU16(h, format.BlockAlign());
    PutU16(h, format.BitsPerSample);
    h += "data";
    PutU32(h, dataBytes);
    return h;
}

WavWriter::WavWriter() = default;
WavWriter::~WavWriter() = default; // an unfinished file is discarded with its temporary

bool WavWriter::Fail(const std::string& what) {
    error_ = path_ + ": " + what + (file_ ? ": " + file_->errorString().toStdString() : std::string());
    file_.reset();
    return false;
}

bool WavWriter::Begin(const std::string& path, const PcmFormat& format) {
    path_ = path;
    format_ = format;
    dataBytes_ = 0;
    file_ = std::make_unique<QSaveFile>(QString::fromStdString(path));
    if (!file_->open(QIODevice::WriteOnly)) return Fail("cannot create the file");
    const std::string header = WavHeader(format, 0);
    if (file_->write(header.data(), 44) != 44) return Fail("cannot write the file");
    return true;
}

bool WavWriter::Append(const uint8_t* data, uint64_t bytes) {
    if (!file_) return false;
    if (dataBytes_ + bytes > kMaxDataBytes) {
        error_ = path_ + ": the sound is too long for a WAV file (4 GiB at most)";
        file_.reset();
        return false;
    }
    if (file_->write(reinterpret_cast<const char*>(data), static_cast<qint64>(bytes)) != static_cast<qint64>(bytes))
        return Fail("cannot write the file");
    dataBytes_ += bytes;
    return true;
}

bool WavWriter::Finish() {
    if (!file_) return false;
    const std::string header = WavHeader(format_, static_cast<uint32_t>(dataBytes_));
    if (!file_->seek(0) || file_->write(header.data(), 44) != 44) return Fail("cannot write the file");
    if (!file_->commit()) return Fail("cannot save the file");
    file_.reset();
    return true;
}

} // namespace sonavis
