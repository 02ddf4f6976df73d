/*
 * Plays nothing: each write goes to the WAV writer, if there is one, then to the capture vector,
 * if there is one, and in paced mode leaves the time at which it would finish playing.
 * WaitUntilQueued sleeps on those times, so a paced run keeps real time with no device behind it.
 * Open comes before Write, as it sets the format that writes are checked and timed by; Close
 * completes the WAV file.
 */
#include "audio/FileOutput.h"

#include <chrono>
#include <deque>
#include <thread>

#include "audio/WavWriter.h"
#include "core/Status.h"

namespace sonavis {
namespace {

using Clock = std::chrono::steady_clock;

class FileOutput final : public WaveOutput {
public:
    explicit FileOutput(FileOutputOptions options) : options_(std::move(options)) {}

    bool Open(unsigned, const PcmFormat& format, const std::string&, uint32_t, const std::function<bool()>&) override {
        if (options_.refuseOpen) {
            error_ = "the output device is not available";
            return false;
        }
        format_ = format;
        if (!options_.wavPath.empty()) {
            writer_ = std::make_unique<WavWriter>();
            if (!writer_->Begin(options_.wavPath, format)) {
                // The text is taken before the reset destroys the writer that holds it.
                error_ = writer_->Error();
                writer_.reset();
                return false;
            }
        }
        return true;
    }

    bool Write(const uint8_t* data, uint32_t bytes) override {
        // The zero test stands first, since the remainder would otherwise divide by zero.
        if (format_.BlockAlign() == 0 || bytes % format_.BlockAlign() != 0) {
            error_ = "a write of part of a frame";
            return false;
        }
        if (writer_ && !writer_->Append(data, bytes)) {
            error_ = writer_->Error();
            writer_.reset();
            return false;
        }
        if (options_.capture) options_.capture->insert(options_.capture->end(), data, data + bytes);
        if (!options_.paced) return true;
        const auto length = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(static_cast<double>(bytes) / format_.AvgBytesPerSec()));
        // A buffer starts when the one before it ends, or now if the queue has run dry. At 176400
        // bytes a second, two writes of 17640 bytes at time 0 end at 100 and 200 ms.
        const Clock::time_point start = queue_.empty() ? Clock::now() : std::max(Clock::now(), queue_.back());
        queue_.push_back(start + length);
        return true;
    }

    void WaitUntilQueued(uint32_t buffers, uint32_t, const std::function<bool()>& keepGoing) override {
        while (true) {
            while (!queue_.empty() && queue_.front() <= Clock::now())
                queue_.pop_front();
            // Unpaced, the queue stays empty and this returns at once. Past this test it holds at
            // least one entry, so front() below is valid.
            if (queue_.size() <= buffers || !keepGoing()) return;
            // Until the oldest buffer has played, or the run changes.
            WaitForRunChange(queue_.front(), [&keepGoing] { return !keepGoing(); });
        }
    }

    // Drops only the pending end times; bytes already written or captured stay.
    void Reset() override { queue_.clear(); }

    void Close() override {
        // Close returns nothing, so a failed finish shows only in LastError.
        if (writer_ && !writer_->Finish()) error_ = writer_->Error();
        writer_.reset();
    }

    std::string LastError() const override { return error_; }

private:
    FileOutputOptions options_;
    PcmFormat format_;
    std::unique_ptr<WavWriter> writer_;
    std::deque<Clock::time_point> queue_;
    std::string error_;
};

} // namespace

std::unique_ptr<WaveOutput> MakeFileOutput(FileOutputOptions options) {
    return std::make_unique<FileOutput>(std::move(options));
}

} // namespace sonavis
