/*
 * Serves reads at any offset from a file or from a block of memory. For a file, ReadBytes copies
 * what either window holds and, on a miss, has LoadWindowFor refill one of them through Fill, then
 * tries again. size_ marks where zeros begin, and it can shrink when a read comes up short. A
 * negative fd_ marks a reader over memory, which uses no windows.
 */
#include "audio/WavFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonavis {

WavFileReader::WavFileReader(const std::string& path) : path_(path) {
    // Without blocking: a FIFO is refused below instead of waited on.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) throw WavFileError(path + ": cannot open the file: " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        throw WavFileError(path + ": not a regular file (a pipe, a device or a folder)");
    }
    size_ = static_cast<uint64_t>(info.st_size);
    // Both windows begin with the file's start, so whichever one the first miss replaces, the
    // other still holds the header.
    Fill(0, 0);
    window_[1] = window_[0];
    length_[1] = length_[0];
}

WavFileReader::WavFileReader(std::span<const uint8_t> memory) : memory_(memory), size_(memory.size()) {}

WavFileReader::~WavFileReader() {
    if (fd_ >= 0) ::close(fd_);
}

void WavFileReader::Fill(int i, uint64_t start) {
    // The inner min keeps the subtraction from wrapping when start lies past the end; the length
    // is then 0.
    const uint64_t length = std::min<uint64_t>(kWindowSize, size_ - std::min(size_, start));
    window_[i].resize(kWindowSize);
    uint64_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd_, window_[i].data() + done, length - done, static_cast<off_t>(start + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // The file shrank under us (re-saved by an editor) or cannot be read any more
            // (its stick was pulled): it ends here, and what lies beyond reads as zeros.
            size_ = std::min(size_, start + done);
            struct stat info {};
            // Lowering size_ is also what ends the loop in ReadBytes: a position that could not be
            // loaded now counts as past the end instead of being tried again and again.
            if (::fstat(fd_, &info) == 0) size_ = std::min(size_, static_cast<uint64_t>(info.st_size));
            break;
        }
        done += static_cast<uint64_t>(got);
    }
    start_[i] = start;
    length_[i] = done;
}

uint64_t WavFileReader::CopyFromWindow(int i, uint8_t* dest, uint64_t pos, uint64_t count) {
    // A result of 0 means a miss; ReadBytes asks with a count above 0, so a hit copies at least
    // one byte.
    if (pos < start_[i] || pos >= start_[i] + length_[i]) return 0;
    const uint64_t n = std::min(count, start_[i] + length_[i] - pos);
    std::memcpy(dest, window_[i].data() + (pos - start_[i]), n);
    lastWindow_ = i;
    return n;
}

void WavFileReader::LoadWindowFor(uint64_t pos) {
    // Replaces the window that was not read last, so a reader going back and forth between two
    // places can keep a window at each.
    const int w = 1 - lastWindow_;
    uint64_t start = pos;
    if (pos < kWindowSize)
        start = 0;
    else if (pos < start_[w])
        start = pos - kWindowSize / 2; // reading backwards keeps half a window behind
    Fill(w, start);
}

uint64_t WavFileReader::ReadBytes(void* dest, uint64_t pos, uint64_t count) {
    auto* out = static_cast<uint8_t*>(dest);
    if (fd_ < 0) { // memory
        const uint64_t inside = pos < size_ ? std::min(count, size_ - pos) : 0;
        if (inside > 0) std::memcpy(out, memory_.data() + pos, inside);
        std::memset(out + inside, 0, count - inside);
        return pos + count;
    }
    while (count > 0) {
        // A read that crosses a window's end takes what is there and goes round again for the
        // rest.
        uint64_t n = CopyFromWindow(0, out, pos, count);
        if (n == 0) n = CopyFromWindow(1, out, pos, count);
        if (n == 0 && pos >= size_) { // at or past the end: zeros, without touching the file
            std::memset(out, 0, count);
            return pos + count;
        }
        if (n == 0) {
            LoadWindowFor(pos);
            continue;
        }
        out += n;
        pos += n;
        count -= n;
    }
    return pos;
}

uint64_t WavFileReader::ReadText(std::string& text, uint64_t pos, uint32_t count) {
    text.assign(count, '\0');
    return ReadBytes(text.data(), pos, count);
}

uint32_t WavFileReader::ReadUInt32(uint64_t& pos) {
    uint8_t b[4];
    pos = ReadBytes(b, pos, 4);
    // Puts the bytes together low byte first, as WAV stores them, whatever the machine's own
    // order.
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

uint16_t WavFileReader::ReadUInt16(uint64_t& pos) {
    uint8_t b[2];
    pos = ReadBytes(b, pos, 2);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

} // namespace sonavis
