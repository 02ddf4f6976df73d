#pragma once
// Writes a PCM WAV file (format tag 1, 44-byte header). The sound goes to a temporary
// file in the target's folder and takes the target's name only when Finish() succeeds,
// so a failed or abandoned export leaves nothing behind and never half-overwrites an
// existing file. The temporary file has no name at all where the filesystem allows
// (O_TMPFILE: even a killed process leaves nothing); elsewhere it is made safely
// (O_EXCL, owner-only) under a short hidden name, which RemovePendingTemporaryFile()
// removes from a signal handler. A target that is a symbolic link keeps the link: its
// target is written (programs/ReplacingFile.h). Exports are not fsync'ed: they are renders that can be made again, and
// an hour of sound is 635 MB.
//
// The writes happen on a thread of the writer's own, a block behind the caller, so the
// sound's next block is made while the kernel takes the last.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/PcmFormat.h"
#include "programs/ReplacingFile.h"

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

    // Removes the named temporary file of the writer begun last, if it has one and is
    // not finished. Async-signal-safe: for SIGINT and SIGTERM handlers.
    static void RemovePendingTemporaryFile();

private:
    bool Fail(const std::string& what, int error);
    // Hands the pending block to the writing thread; false once a write has failed.
    bool Submit();
    // Waits until every block handed over is written; false once a write has failed.
    bool Drain();
    void WriteBlocks();
    void StopWriting();
    void Abandon();

    ReplacingFile file_;
    int fd_ = -1; // file_'s while it is open
    std::string path_;
    PcmFormat format_;
    uint64_t dataBytes_ = 0;
    std::string pending_; // written in large blocks
    std::string error_;

    // Shared with the writing thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> full_;   // blocks waiting for the kernel, oldest first
    std::vector<std::string> spare_; // written blocks, kept for their memory
    bool busy_ = false;              // a block is being written
    bool stopping_ = false;
    int writeError_ = 0;
    std::thread writer_;
};

// The 44-byte header of a PCM WAV file holding `dataBytes` bytes.
std::string WavHeader(const PcmFormat& format, uint32_t dataBytes);

} // namespace sonavis
