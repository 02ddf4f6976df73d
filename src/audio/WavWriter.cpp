/*
 * Streams PCM to a file through a queue of blocks shared with a writing thread. Append gathers
 * bytes in pending_, Submit queues them once they reach a block, and WriteBlocks writes them in
 * order and hands the emptied strings back for reuse. Begin must come first; Finish drains the
 * queue, stops the thread and only then puts the real header over the provisional one. A failure
 * in Append or Finish goes through Fail, which abandons the file.
 */
#include "audio/WavWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "programs/ReplacingFile.h"

namespace sonavis {
namespace {

constexpr std::size_t kBlockBytes = 1u << 20;
constexpr std::size_t kBlocksInFlight = 2;

// Low byte first, as RIFF numbers are stored: 44100 (0xAC44) becomes 44 AC 00 00.
void PutU32(std::string& out, uint32_t v) {
    for (int s = 0; s < 32; s += 8)
        out += static_cast<char>((v >> s) & 0xFF);
}
void PutU16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// The RIFF size field holds 36 plus the data bytes in 32 bits, so the data must stay 36 below the
// field's limit.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

} // namespace

void WavWriter::RemovePendingTemporaryFile() {
    ReplacingFile::RemovePending();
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
    // Nothing to join before Begin or after an earlier stop, which lets Abandon be called
    // repeatedly.
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the thread cannot miss it between testing its condition and going
        // to sleep. The thread still works through the queued blocks before it returns.
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void WavWriter::Abandon() {
    // The thread must be joined first, since it may still be writing to the descriptor that file_
    // owns.
    StopWriting();
    full_.clear();
    file_.Abandon();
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
    std::string error;
    if (!file_.Open(path, error)) {
        error_ = error;
        return false;
    }
    fd_ = file_.Descriptor();
    path_ = file_.Target();
    // Sizes are not known yet, so a header counting 0 bytes holds the first 44 bytes of the file
    // until Finish overwrites it.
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
        // After a failed write, later blocks are taken off the queue but not written, so the queue
        // still empties and the thread can be joined.
        const bool skip = writeError_ != 0;
        lock.unlock();
        int error = 0;
        for (std::size_t done = 0; !skip && done < block.size();) {
            const ssize_t n = ::write(fd_, block.data() + done, block.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A write that returns 0 sets no errno and would otherwise loop forever, so it is
                // reported as a full disk.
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
    // Holds the caller back when the disk is slower than the sound: at most two blocks wait while
    // a third is being written. A write error also ends the wait.
    changed_.wait(lock, [this] { return full_.size() < kBlocksInFlight || writeError_ != 0; });
    if (writeError_ != 0) return false;
    full_.push_back(std::move(pending_));
    // Reuses a written block's memory, so a long export soon stops allocating.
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
    // busy_ is needed because a block leaves full_ before it is written; an empty queue alone does
    // not mean that all is on file.
    changed_.wait(lock, [this] { return (full_.empty() && !busy_) || writeError_ != 0; });
    return writeError_ == 0;
}

bool WavWriter::Append(const uint8_t* data, uint64_t bytes) {
    if (fd_ < 0) return false;
    if (dataBytes_ + bytes > kMaxDataBytes) return Fail("the sound is too long for a WAV file (4 GiB at most)", 0);
    // Leaves room for a nearly full block plus this piece, so appending does not reallocate
    // midway.
    if (pending_.capacity() < kBlockBytes + bytes) pending_.reserve(kBlockBytes + bytes);
    pending_.append(reinterpret_cast<const char*>(data), bytes);
    dataBytes_ += bytes;
    if (pending_.size() < kBlockBytes || Submit()) return true;
    return Fail("cannot write the file", writeError_);
}

bool WavWriter::Finish() {
    if (fd_ < 0) return false;
    // Submits whatever is pending, however short; for an empty sound that is just the header.
    if (!Submit() || !Drain()) return Fail("cannot write the file", writeError_);
    StopWriting();
    const std::string header = WavHeader(format_, static_cast<uint32_t>(dataBytes_));
    if (::pwrite(fd_, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
        return Fail("cannot write the file", errno);
    // Append and Finish now return false until the next Begin.
    fd_ = -1;
    return file_.Commit(false, error_);
}

} // namespace sonavis
