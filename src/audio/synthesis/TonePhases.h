#pragma once
// The phases of the synthesis's tones. Each sine takes its phase from the running sum
// of its frequency since the run's first frame: c(t) = sum of x(k) / SR over the frames
// k before t. So a frequency that moves (a program's curve, a click on the frequency
// arrow) is heard as that frequency, and a change never makes the waveform jump.
//
// Within one buffer every frequency is a straight line in the frame (fixed settings, or
// the stretch of a program curve between two break points), so its phase is an
// arithmetic series: it is worked out per stretch in closed form, and no error gathers
// from frame to frame. A tone whose frequency has not moved since the run began has
// the phase x t / SR, which the absolute formulas compute exactly; buffers made only of
// such tones keep those formulas to the bit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sonavis {

struct SynthState;
class PhaseTrack;

// Frames begin .. begin + length - 1 of a buffer, where the tone's phase in cycles is
//     start + j x step + bend x j (j - 1) / 2     at frame begin + j.
struct ToneStretch {
    uint32_t begin = 0, length = 0;
    long double start = 0; // cycles, in [0, 1)
    long double step = 0;  // cycles per frame at frame `begin`: x / SR
    long double bend = 0;  // change of step per frame: the curve's slope / SR
};

// The tones whose frequencies the settings or a program give directly. The stimulation
// frequency F enters as half of it: H(F) = sin(pi c_F) is a sine of F / 2, and every
// other use of F takes the phase c_F = 2 c_(F/2). The isochronic carrier has a phase of
// its own: in settings mode it has its own frequency.
enum Tone { kToneBinaural, kToneAM, kToneHalfFreq, kToneIso, kToneCount };

struct TonePhase {
    bool steady = true;
    long double value = 0;              // the one value (in its field's unit) while steady
    long double cycles = 0;             // while moving: the phase at the next buffer's first frame
    std::vector<ToneStretch> stretches; // this buffer's frames
};

struct TonePhases {
    bool started = false;
    std::array<TonePhase, kToneCount> tone;
    // Frequency modulation's swept tone: its frequency moves every frame, so it is
    // always summed. The phase at this buffer's first frame, and at the next one's.
    long double sweep = 0, nextSweep = 0;
    bool sweepDone = false; // this buffer's sum is already in nextSweep
    uint32_t time = 0;      // frames since the run began, at this buffer's first frame
};

// Reads this buffer's values (settings once, or the program at its first frame), finds
// which tones have moved and lays out every tone's stretches for the buffer.
void PlanTones(SynthState& state);
// Whether the buffer of this effect can keep the absolute formulas: each tone it plays
// has had one frequency since the run began.
bool TonesSteadyFor(const SynthState& state, int kind);
// Carries the phases on to the next buffer's first frame.
void FinishTones(SynthState& state);

// Adds the stimulation frequency's phase c_F = 2 c_(F/2) over the buffer just rendered
// to `track`, one stretch per straight piece: the light takes its phase from there.
void TellPhases(const SynthState& state, PhaseTrack& track);

// The plain road of a buffer whose tones move: every frame in extended precision.
void FillMovingTones(SynthState& state, int kind, uint8_t* buffer);

// The phase of tone `tone` at frame `index` of this buffer, in cycles (not reduced).
// `cursor` keeps the stretch last used, so frames asked in order cost one step each.
long double ToneCycles(const TonePhase& tone, uint32_t index, size_t& cursor);
// The phase x t / SR of a value that has not moved, reduced to [0, 1); exact where the
// value is a whole number, as settings and program values are.
long double SteadyCycles(long double value, long double divisor, uint32_t time, uint32_t sampleRate);
// The divisor from a tone's field to hertz.
long double ToneDivisor(Tone tone);

// The noise's own phase d t / SR, reduced: d = seed x SR / 2^33 exactly, so it is the
// exact fraction seed x t / 2^33.
inline long double NoiseCycles(uint32_t seed, uint32_t time) {
    const uint64_t product = uint64_t{seed} * time;
    return static_cast<long double>(product & ((uint64_t{1} << 33) - 1)) / 8589934592.0L;
}

} // namespace sonavis
