#pragma once
// A random-access byte reader for WAV files, backed by two 64 KiB windows of the file.
// Bytes at or past the end of the file read as 0, never as an error, so a damaged
// header or a short file still plays (zeros for the missing part).
//
// One thread at a time uses a reader (the background-sound thread, or the main thread
// for a check); it holds no lock.
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace sonavis {

class WavFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WavFileReader {
public:
    static constexpr uint32_t kWindowSize = 65536;

    // Opens a file; throws WavFileError naming the file when it cannot be opened.
    explicit WavFileReader(const std::string& path);
    // Reads from bytes held in memory (the built-in sounds); they must outlive the reader.
    explicit WavFileReader(std::span<const uint8_t> memory);
    ~WavFileReader();
    WavFileReader(const WavFileReader&) = delete;
    WavFileReader& operator=(const WavFileReader&) = delete;

    // Copies `count` bytes from file offset `pos`; gives `pos` + `count`.
    uint64_t ReadBytes(void* dest, uint64_t pos, uint64_t count);
    // The bytes as characters, zero bytes included.
    uint64_t ReadText(std::string& text, uint64_t pos, uint32_t count);
    uint32_t ReadUInt32(uint64_t& pos);
    uint16_t ReadUInt16(uint64_t& pos);
    // The file's size (past the windows too).
    uint64_t TotalSize() const { return size_; }

    // Where each window starts, for tests of the window policy.
    uint64_t WindowStart(int i) const { return start_[i]; }

private:
    // Copies what window `i` holds from `pos` on; gives the number of bytes copied.
    uint64_t CopyFromWindow(int i, uint8_t* dest, uint64_t pos, uint64_t count);
    void LoadWindowFor(uint64_t pos);
    void Fill(int i, uint64_t start);

    int fd_ = -1;
    std::string path_;
    std::span<const uint8_t> memory_;
    uint64_t size_ = 0;
    std::array<std::vector<uint8_t>, 2> window_;
    std::array<uint64_t, 2> start_{0, 0};
    std::array<uint64_t, 2> length_{0, 0};
    int lastWindow_ = 1;
};

} // namespace sonavis
