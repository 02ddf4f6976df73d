#include "audio/SoundFileWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "audio/WavWriter.h"
#include "programs/ReplacingFile.h"

namespace sonavis {
namespace {

// FLAC's compression setting as libsndfile takes it (0..1 for levels 0..8). Level 1
// (fixed predictors, stereo decorrelation) encodes an hour's session in about 3 s of
// one core; level 3 makes it some 8% smaller for 1.4 times the time and level 5 for 2.5
// times, which on a machine whose cores are shared pulls a render below 300 times
// real time.
constexpr double kFlacCompression = 1.0 / 8.0;
constexpr std::size_t kBlockBytes = 1u << 20;
constexpr std::size_t kBlocksInFlight = 2;

struct TypeInfo {
    SoundFileType type;
    const char* extension;
    const char* name;
    int major;
    int subtype; // 0: by the sample size (FLAC)
};

constexpr TypeInfo kTypes[] = {
    {SoundFileType::Wav, ".wav", "WAV", SF_FORMAT_WAV, 0},
    {SoundFileType::Flac, ".flac", "FLAC", SF_FORMAT_FLAC, 0},
    {SoundFileType::OggVorbis, ".ogg", "Ogg Vorbis", SF_FORMAT_OGG, SF_FORMAT_VORBIS},
    {SoundFileType::Opus, ".opus", "Opus", SF_FORMAT_OGG, SF_FORMAT_OPUS},
    {SoundFileType::Mp3, ".mp3", "MP3", SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III},
};

const TypeInfo& Info(SoundFileType type) {
    return *std::find_if(std::begin(kTypes), std::end(kTypes), [type](const TypeInfo& t) { return t.type == type; });
}

int SndfileFormat(SoundFileType type, const PcmFormat& format) {
    const TypeInfo& info = Info(type);
    if (info.subtype != 0) return info.major | info.subtype;
    switch (format.BitsPerSample) {
    case 8:
        return info.major | SF_FORMAT_PCM_S8;
    case 16:
        return info.major | SF_FORMAT_PCM_16;
    default:
        return info.major | SF_FORMAT_PCM_24;
    }
}

// Whether the filesystem of `fd` has no room left: libsndfile reports a failed write in
// the codec's words, if at all.
bool DiskIsFull(int fd) {
    struct statvfs room {};
    return fd >= 0 && ::fstatvfs(fd, &room) == 0 && room.f_bavail == 0;
}

// libsndfile's "compression level" (0 best .. 1 smallest) for --quality 0..10 (10 best),
// spread over each encoder's useful range: Opus from 16 to 128 kbit/s a channel
// (32..256 for stereo), in equal ratios, as hearing judges bit rates; MP3 from LAME's
// VBR V9 to V0; Vorbis its own q0 to q10.
double CompressionLevel(SoundFileType type, int quality) {
    const double q = std::clamp(quality, 0, 10) / 10.0;
    switch (type) {
    case SoundFileType::Opus: {
        // libsndfile asks Opus for ((1 - level) * 250000 + 6000) bit/s a channel.
        const double perChannel = 16000.0 * std::pow(8.0, q);
        return std::clamp(1.0 - (perChannel - 6000.0) / 250000.0, 0.0, 1.0);
    }
    case SoundFileType::Mp3:
        return 0.9 * (1.0 - q); // LAME's VBR quality is ten times the level
    default:
        return 1.0 - q;
    }
}

// Whether this libsndfile was built with the container and the codec.
bool BuildHas(int command, int countCommand, int format) {
    int count = 0;
    sf_command(nullptr, countCommand, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO entry{};
        entry.format = i;
        if (sf_command(nullptr, command, &entry, sizeof entry) == 0 && entry.format == format) return true;
    }
    return false;
}

// The WAV kind is WavWriter itself, so its files stay as they have always been.
class WavFileWriter final : public SoundFileWriter {
public:
    bool Begin(const std::string& path, const PcmFormat& format) override { return wav_.Begin(path, format); }
    bool Append(const uint8_t* data, uint64_t bytes) override { return wav_.Append(data, bytes); }
    bool Finish() override { return wav_.Finish(); }
    const std::string& Error() const override { return wav_.Error(); }

private:
    WavWriter wav_;
};

class EncodedFileWriter final : public SoundFileWriter {
public:
    EncodedFileWriter(SoundFileType type, std::optional<int> quality) : type_(type), quality_(quality) {}
    ~EncodedFileWriter() override { Abandon(); }

    bool Begin(const std::string& path, const PcmFormat& format) override;
    bool Append(const uint8_t* data, uint64_t bytes) override;
    bool Finish() override;
    const std::string& Error() const override { return error_; }

private:
    bool Fail(const std::string& what);
    bool Submit();
    bool Drain();
    std::string EncodeError();
    void EncodeBlocks();
    // Encodes one block on the encoding thread; empty, or what went wrong.
    std::string Encode(const std::string& block);
    std::string WriteError() const;
    void StopEncoding();
    void Abandon();

    const SoundFileType type_;
    const std::optional<int> quality_;
    std::string path_, error_;
    PcmFormat format_;
    ReplacingFile output_;
    int fd_ = -1; // output_'s while it is open
    SNDFILE* file_ = nullptr;
    std::string pending_;
    std::vector<int> ints_; // conversions, used by the encoding thread only
    std::vector<float> floats_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> full_;
    bool busy_ = false;
    bool stopping_ = false;
    std::string encodeError_;
    std::thread encoder_;
};

bool EncodedFileWriter::Fail(const std::string& what) {
    error_ = path_ + ": " + what;
    Abandon();
    return false;
}

void EncodedFileWriter::StopEncoding() {
    if (!encoder_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    encoder_.join();
}

void EncodedFileWriter::Abandon() {
    StopEncoding();
    full_.clear();
    if (file_) sf_close(file_);
    file_ = nullptr;
    output_.Abandon();
    fd_ = -1;
}

bool EncodedFileWriter::Begin(const std::string& path, const PcmFormat& format) {
    Abandon();
    path_ = path;
    format_ = format;
    if (const std::string why = WhyNotWritable(type_, format); !why.empty()) return Fail(why);
    std::string error;
    if (!output_.Open(path, error)) {
        error_ = error;
        return false;
    }
    fd_ = output_.Descriptor();
    path_ = output_.Target();
    SF_INFO info{};
    info.samplerate = static_cast<int>(format.SamplesPerSec);
    info.channels = format.Channels;
    info.format = SndfileFormat(type_, format);
    file_ = sf_open_fd(fd_, SFM_WRITE, &info, SF_FALSE);
    if (!file_) {
        // The encoder's own words ("problem with initialization of the flac decoder")
        // hide the usual cause: the first write of its header failed.
        if (DiskIsFull(fd_)) return Fail(std::string("cannot write the file: ") + std::strerror(ENOSPC));
        return Fail(std::string("cannot write ") + SoundFileTypeName(type_) + ": " + sf_strerror(nullptr));
    }
    double compression = kFlacCompression;
    if (!IsLossless(type_)) {
        compression = CompressionLevel(type_, quality_.value_or(kDefaultLossyQuality));
        int mode = SF_BITRATE_MODE_VARIABLE;
        if (type_ != SoundFileType::OggVorbis) sf_command(file_, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    }
    sf_command(file_, SFC_SET_COMPRESSION_LEVEL, &compression, sizeof compression);
    stopping_ = false;
    encodeError_.clear();
    encoder_ = std::thread([this] { EncodeBlocks(); });
    return true;
}

std::string EncodedFileWriter::Encode(const std::string& block) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
    const std::size_t samples = block.size() / format_.BytesPerSample();
    const sf_count_t frames = static_cast<sf_count_t>(samples / format_.Channels);
    sf_count_t written = 0;
    if (IsLossless(type_) && format_.BitsPerSample == 16) {
        // The render's own samples, as they stand: no conversion on the encoder's thread.
        written = sf_writef_short(file_, reinterpret_cast<const short*>(bytes), frames);
        return written == frames ? std::string() : WriteError();
    }
    ints_.resize(samples);
    // Every sample as a 32-bit left-justified integer, libsndfile's own full scale.
    switch (format_.BitsPerSample) {
    case 8:
        for (std::size_t i = 0; i < samples; ++i)
            ints_[i] = static_cast<int>(static_cast<uint32_t>(bytes[i] - 128) << 24);
        break;
    case 16:
        for (std::size_t i = 0; i < samples; ++i)
            ints_[i] = static_cast<int>(uint32_t{bytes[2 * i]} << 16 | uint32_t{bytes[2 * i + 1]} << 24);
        break;
    case 24:
        for (std::size_t i = 0; i < samples; ++i) {
            const uint8_t* s = bytes + 3 * i;
            ints_[i] = static_cast<int>(uint32_t{s[0]} << 8 | uint32_t{s[1]} << 16 | uint32_t{s[2]} << 24);
        }
        break;
    default:
        std::memcpy(ints_.data(), bytes, samples * 4);
        break;
    }
    if (IsLossless(type_)) {
        written = sf_writef_int(file_, ints_.data(), frames);
    } else {
        // The lossy encoders work in floats; libsndfile 1.2.0's MP3 encoder also garbles
        // stereo handed to it as integers, while floats come through whole.
        floats_.resize(samples);
        for (std::size_t i = 0; i < samples; ++i)
            floats_[i] = static_cast<float>(ints_[i]) * (1.0f / 2147483648.0f);
        written = sf_writef_float(file_, floats_.data(), frames);
    }
    return written == frames ? std::string() : WriteError();
}

std::string EncodedFileWriter::WriteError() const {
    if (DiskIsFull(fd_)) return std::string("cannot write the file: ") + std::strerror(ENOSPC);
    const std::string why = sf_strerror(file_);
    return why.empty() || why == "No Error." ? std::string("cannot write the file") : "cannot write the file: " + why;
}

void EncodedFileWriter::EncodeBlocks() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !full_.empty(); });
        if (full_.empty()) return;
        std::string block = std::move(full_.front());
        full_.pop_front();
        busy_ = true;
        const bool skip = !encodeError_.empty();
        lock.unlock();
        std::string error = skip ? std::string() : Encode(block);
        lock.lock();
        busy_ = false;
        if (!error.empty() && encodeError_.empty()) encodeError_ = std::move(error);
        changed_.notify_all();
    }
}

bool EncodedFileWriter::Submit() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return full_.size() < kBlocksInFlight || !encodeError_.empty(); });
    if (!encodeError_.empty()) return false;
    full_.push_back(std::move(pending_));
    pending_ = std::string();
    lock.unlock();
    changed_.notify_all();
    return true;
}

bool EncodedFileWriter::Drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return (full_.empty() && !busy_) || !encodeError_.empty(); });
    return encodeError_.empty();
}

std::string EncodedFileWriter::EncodeError() {
    std::lock_guard lock(mutex_);
    return encodeError_;
}

bool EncodedFileWriter::Append(const uint8_t* data, uint64_t bytes) {
    if (!file_) return false;
    if (pending_.capacity() < kBlockBytes + bytes) pending_.reserve(kBlockBytes + bytes);
    pending_.append(reinterpret_cast<const char*>(data), bytes);
    // Blocks of whole frames, so each goes to the encoder as it stands.
    if (pending_.size() < kBlockBytes || pending_.size() % format_.BlockAlign() != 0 || Submit()) return true;
    return Fail(EncodeError());
}

bool EncodedFileWriter::Finish() {
    if (!file_) return false;
    if (!Submit() || !Drain()) return Fail(EncodeError());
    StopEncoding();
    // Closing writes what the encoder still holds and the stream's final headers.
    const int closed = sf_close(file_);
    file_ = nullptr;
    if (closed != 0) {
        if (DiskIsFull(fd_)) return Fail(std::string("cannot write the file: ") + std::strerror(ENOSPC));
        return Fail(std::string("cannot write the file: ") + sf_error_number(closed));
    }
    fd_ = -1;
    return output_.Commit(false, error_);
}

} // namespace

std::optional<SoundFileType> SoundFileTypeFor(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    for (const TypeInfo& info : kTypes) {
        const std::string extension = info.extension;
        if (name.size() <= extension.size()) continue;
        if (std::equal(extension.rbegin(), extension.rend(), name.rbegin(),
                       [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
            return info.type;
    }
    return std::nullopt;
}

const char* SoundFileTypeName(SoundFileType type) {
    return Info(type).name;
}

bool IsLossless(SoundFileType type) {
    return type == SoundFileType::Wav || type == SoundFileType::Flac;
}

bool TakesRate(SoundFileType type, uint32_t rate) {
    switch (type) {
    case SoundFileType::Opus:
        return rate == 8000 || rate == 12000 || rate == 16000 || rate == 24000 || rate == 48000;
    case SoundFileType::Mp3:
        return rate == 8000 || rate == 11025 || rate == 12000 || rate == 16000 || rate == 22050 || rate == 24000 ||
               rate == 32000 || rate == 44100 || rate == 48000;
    case SoundFileType::Flac:
        return rate <= 655350;
    default:
        return true;
    }
}

std::string WhyNotWritable(SoundFileType type, const PcmFormat& format) {
    const std::string name = SoundFileTypeName(type);
    if (!format.Playable()) return "a sound in this format cannot be written";
    if (type == SoundFileType::Wav) return {};
    if (type == SoundFileType::Flac && format.BitsPerSample > 24)
        return "FLAC holds samples of 24 bits at most: choose --bits 8, 16 or 24";
    if (!TakesRate(type, format.SamplesPerSec)) {
        return name + " cannot hold " + std::to_string(format.SamplesPerSec) + " Hz sound" +
               (type == SoundFileType::Opus ? ": choose --rate 48000 (or 8000, 12000, 16000, 24000)"
                                            : ": choose --rate 44100 or 48000");
    }
    if (type == SoundFileType::Mp3 && format.Channels > 2) return "MP3 holds one or two channels";
    const int sndfileFormat = SndfileFormat(type, format);
    if (!BuildHas(SFC_GET_FORMAT_MAJOR, SFC_GET_FORMAT_MAJOR_COUNT, sndfileFormat & SF_FORMAT_TYPEMASK) ||
        !BuildHas(SFC_GET_FORMAT_SUBTYPE, SFC_GET_FORMAT_SUBTYPE_COUNT, sndfileFormat & SF_FORMAT_SUBMASK))
        return "this build of libsndfile cannot write " + name;
    SF_INFO info{};
    info.samplerate = static_cast<int>(format.SamplesPerSec);
    info.channels = format.Channels;
    info.format = sndfileFormat;
    if (!sf_format_check(&info)) return "this build of libsndfile cannot write " + name + " in this format";
    return {};
}

std::unique_ptr<SoundFileWriter> MakeSoundFileWriter(SoundFileType type, std::optional<int> quality) {
    if (type == SoundFileType::Wav) return std::make_unique<WavFileWriter>();
    return std::make_unique<EncodedFileWriter>(type, quality);
}

} // namespace sonavis
