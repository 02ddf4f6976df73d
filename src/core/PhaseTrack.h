#pragma once
// The stimulation frequency's running sum c_F (in cycles) over the frames of a run's
// stimulation stream, as the stimulation thread rendered them, for the last seconds:
// the light reads c_F for the frame heard at a moment, so light and sound keep one
// phase whatever the frequency does.
//
// The thread adds one stretch per straight piece of the frequency in each rendered
// buffer; within a stretch c_F(begin + j) = cycles + j x step + bend x j (j - 1) / 2.
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

namespace sonavis {

struct PhaseStretch {
    int64_t begin = 0;   // frames since the run's first frame
    uint32_t length = 0; // frames
    double cycles = 0;   // c_F at `begin`, reduced to [0, 1)
    double step = 0;     // cycles per frame at `begin`: F / SR
    double bend = 0;     // change of step per frame
};

class PhaseTrack {
public:
    // The writer, before its first stretch: the stream's frames per second.
    void Begin(uint32_t sampleRate);
    // The writer: the next stretch, in frame order.
    void Add(const PhaseStretch& stretch);

    uint32_t SampleRate() const;
    // c_F at `frame` (frames since the run's first frame, fractional), reduced to
    // [0, 1); nothing when no stretch kept covers it.
    std::optional<double> CyclesAt(double frame) const;

private:
    // About two seconds of stretches at the rate the stimulation thread renders them.
    static constexpr std::size_t kCapacity = 512;
    mutable std::mutex mutex_; // held only to copy a stretch in or out
    std::array<PhaseStretch, kCapacity> ring_{};
    std::size_t count_ = 0; // stretches added so far
    uint32_t sampleRate_ = 0;
};

// c_F within `stretch` at `frame`, reduced to [0, 1).
double StretchCycles(const PhaseStretch& stretch, double frame);

} // namespace sonavis
