#include "audio/WavWriter.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavis {
namespace {

constexpr std::size_t kBlockBytes = 1u << 20;
constexpr std::size_t kBlocksInFlight = 2;

void PutU32(std::string& out, uint32_t v) {
    for (int s = 0; s < 32; s += 8)
        out += static_cast<char>((v >> s) & 0xFF);
}
void PutU16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

// The named temporary file a signal handler removes: a copy of its name that stays valid
// while registered.
std::atomic<char*> gPendingTemporary{nullptr};

// The file a path names for writing: the final target of a chain of symbolic links (a
// link to a file that does not exist yet names that file).
std::filesystem::path WriteTarget(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path at(path);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error))) break;
        const fs::path target = fs::read_symlink(at, error);
        if (error) break;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return at;
}

// A hidden name beside `target` that does not exist yet: the template for mkstemp.
std::string TemporaryTemplate(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    return (folder / ("." + target.filename().string() + ".XXXXXX")).string();
}

} // namespace

void WavWriter::RemovePendingTemporaryFile() {
    if (const char* name = gPendingTemporary.load()) ::unlink(name);
}

void WavWriter::ForgetTemporary() {
    char* mine = nullptr;
    for (char* registered = gPendingTemporary.load(); registered && registered == temporary_.data();) {
        if (gPendingTemporary.compare_exchange_weak(registered, mine)) break;
    }
}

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

WavWriter::~WavWriter() {
    Abandon();
}

void WavWriter::StopWriting() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void WavWriter::Abandon() {
    StopWriting();
    full_.clear();
    if (fd_ < 0) return;
    ::close(fd_);
    if (!unnamed_) {
        ForgetTemporary();
        ::unlink(temporary_.c_str());
    }
    fd_ = -1;
}

bool WavWriter::Fail(const std::string& what, int error) {
    error_ = path_ + ": " + what + (error != 0 ? std::string(": ") + std::strerror(error) : std::string());
    Abandon();
    return false;
}

bool WavWriter::Begin(const std::string& path, const PcmFormat& format) {
    Abandon();
    path_ = path;
    format_ = format;
    dataBytes_ = 0;
    pending_.clear();
    const std::filesystem::path target = WriteTarget(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // An unnamed file is linked into place through /proc; without /proc, or where the
    // filesystem has no O_TMPFILE, a named one.
    fd_ = ::access("/proc/self/fd", X_OK) == 0 ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    unnamed_ = fd_ >= 0;
    temporary_ = TemporaryTemplate(target);
    if (!unnamed_) {
        fd_ = ::mkstemp(temporary_.data()); // O_EXCL, mode 0600
        if (fd_ < 0) return Fail("cannot create the file", errno);
        gPendingTemporary.store(temporary_.data());
    }
    path_ = target.string();
    pending_ = WavHeader(format, 0);
    stopping_ = false;
    writeError_ = 0;
    writer_ = std::thread([this] { WriteBlocks(); });
    return true;
}

void WavWriter::WriteBlocks() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !full_.empty(); });
        if (full_.empty()) return; // stopping, and nothing left
        std::string block = std::move(full_.front());
        full_.pop_front();
        busy_ = true;
        const bool skip = writeError_ != 0;
        lock.unlock();
        int error = 0;
        for (std::size_t done = 0; !skip && done < block.size();) {
            const ssize_t n = ::write(fd_, block.data() + done, block.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = n < 0 ? errno : ENOSPC;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        block.clear();
        lock.lock();
        busy_ = false;
        if (error != 0 && writeError_ == 0) writeError_ = error;
        spare_.push_back(std::move(block));
        changed_.notify_all();
    }
}

bool WavWriter::Submit() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return full_.size() < kBlocksInFlight || writeError_ != 0; });
    if (writeError_ != 0) return false;
    full_.push_back(std::move(pending_));
    if (!spare_.empty()) {
        pending_ = std::move(spare_.back());
        spare_.pop_back();
    } else {
        pending_ = std::string();
    }
    pending_.clear();
    lock.unlock();
    changed_.notify_all();
    return true;
}

bool WavWriter::Drain() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return (full_.empty() && !busy_) || writeError_ != 0; });
    return writeError_ == 0;
}

bool WavWriter::Append(const uint8_t* data, uint64_t bytes) {
    if (fd_ < 0) return false;
    if (dataBytes_ + bytes > kMaxDataBytes) return Fail("the sound is too long for a WAV file (4 GiB at most)", 0);
    if (pending_.capacity() < kBlockBytes + bytes) pending_.reserve(kBlockBytes + bytes);
    pending_.append(reinterpret_cast<const char*>(data), bytes);
    dataBytes_ += bytes;
    if (pending_.size() < kBlockBytes || Submit()) return true;
    return Fail("cannot write the file", writeError_);
}

bool WavWriter::Finish() {
    if (fd_ < 0) return false;
    if (!Submit() || !Drain()) return Fail("cannot write the file", writeError_);
    StopWriting();
    const std::string header = WavHeader(format_, static_cast<uint32_t>(dataBytes_));
    if (::pwrite(fd_, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
        return Fail("cannot write the file", errno);
    if (!unnamed_) {
        // A new file gets the usual permissions; mkstemp made it owner-only.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    } else if (!LinkInPlace()) {
        return Fail("cannot save the file", errno);
    }
    const int closed = ::close(fd_);
    const int closeError = errno;
    fd_ = -1;
    const int renamed = closed == 0 ? ::rename(temporary_.c_str(), path_.c_str()) : -1;
    const int renameError = errno;
    ForgetTemporary();
    if (closed != 0 || renamed != 0) {
        ::unlink(temporary_.c_str());
        error_ = path_ + (closed != 0 ? ": cannot write the file: " : ": cannot save the file: ") +
                 std::strerror(closed != 0 ? closeError : renameError);
        return false;
    }
    return true;
}

bool WavWriter::LinkInPlace() {
    // linkat cannot replace a file: the unnamed file gets a fresh hidden name, which the
    // rename then puts over the target at once.
    const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
    const std::string pattern = temporary_;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = pattern;
        const int probe = ::mkstemp(temporary_.data()); // a name nobody has
        if (probe < 0) return false;
        ::close(probe);
        ::unlink(temporary_.c_str());
        if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            unnamed_ = false;
            gPendingTemporary.store(temporary_.data());
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

} // namespace sonavis
