#pragma once
// The stimulation sound: every sample computed afresh from the absolute sample time
// and the current frequency, volume and carriers, in extended precision, rounded half
// to even. Only the stimulation audio thread (or a render to a file) runs this code,
// each on a SynthState of its own.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "audio/PcmFormat.h"
#include "audio/synthesis/TonePhases.h"
#include "programs/EffectKinds.h"
#include "programs/ProgramModel.h"

namespace sonavis {

inline constexpr uint32_t AudioBufferSize = 24576;

// The synthesis takes an effect by its stored number (Settings.AudioEffect).
constexpr SoundEffect EffectKind(int kind) {
    return static_cast<SoundEffect>(kind);
}
// The effects whose tone the noise generator draws.
constexpr bool UsesNoise(int kind) {
    return EffectKind(kind) == SoundEffect::NoiseBeats || EffectKind(kind) == SoundEffect::NoiseModulation;
}

// The six program parameters the synthesis follows, by their index in a snapshot.
struct ProgramBinding {
    int Freq = -1, Volume = -1, BinauralCarrier = -1, AMCarrier = -1, FMBase = -1, FMOffset = -1;
    static ProgramBinding For(const ProgramSnapshot& program);
};

// Working space of the fast path, made once per SynthState.
struct FastScratch;
struct PeriodTable;

// The values the settings give the sound (their fields' units: Freq in hundredths of a
// hertz, Volume in percent, the carriers in hertz, the isochronic pulse's duty and edge
// in percent of a period). Filled from the settings record (SoundValuesFromSettings),
// which alone holds their initial values.
struct SoundSettingsValues {
    int32_t Freq = 0;
    int Volume = 0;
    int BinauralCarrier = 0, AMCarrier = 0, FMBase = 0, FMOffset = 0, IsoCarrier = 0;
    int IsoDuty = 0, IsoEdge = 0;
};

// What one buffer of the stimulation is made from, handed in by whoever renders it: a
// run's sound thread reads it from the settings and the program for each buffer
// (audio/SynthInputFromSettings.h), an export keeps a copy of its own. The synthesis
// reads nothing else.
struct SynthInput {
    int AudioEffect = 0; // the stored effect number (EffectKinds.h)
    SoundSettingsValues Values;
    // While a program drives the sound: the program as it was when the buffer began;
    // its curves give the values it has parameters for. Null: the settings alone.
    std::shared_ptr<const ProgramSnapshot> Program;
};

struct SynthState {
    long double Freq = 0;   // hundredths of a hertz
    long double Volume = 0; // 0..100
    long double BinauralCarrier = 0;
    long double AMCarrier = 0;
    long double FMBase = 0;
    long double FMOffset = 0;
    // Isochronic tones: the carrier (hertz), and the pulse's duty and edge in percent of
    // a period. Duty and edge come from the settings in program mode too.
    long double IsoCarrier = 0;
    long double IsoDuty = 50, IsoEdge = 10;
    uint32_t SamplePosition = 0; // frame of the first sample of the buffer being filled
    uint32_t BufferSamples = 0;
    uint32_t NoiseSeed = 0;
    // The frame the run began at: the program curves follow SamplePosition, the tones'
    // phases count from here.
    uint32_t RunFirstFrame = 0;
    TonePhases Phases;
    // Set while a buffer is made from values read once for it: in settings mode the
    // formulas then take those values instead of reading Values again.
    bool ValuesHeld = false;
    // The settings' values for the buffer being made (from its SynthInput).
    SoundSettingsValues Values;

    // Below 1 while a background plays beside the stimulation and their volumes add up
    // to more than 100 % (core/MixLevels.h): every sample of the buffer is scaled by it.
    double MixGain = 1.0;

    PcmFormat Format; // the stream's format, fixed for a run
    // While a program drives the run: the program as it was when this buffer began.
    std::shared_ptr<const ProgramSnapshot> Program;
    ProgramBinding Binding;
    std::shared_ptr<FastScratch> Scratch;
    std::shared_ptr<PeriodTable> Period; // one period of a repeating tone
};

// The noise generator's state between runs: the sequence goes on across the runs of a
// process. A thread takes it when it starts and gives it back when it ends.
uint32_t TakeNoiseSeed();
void KeepNoiseSeed(uint32_t seed);

// SamplePosition := round(SR x (positionMs / 1000)); the run begins there, with every
// tone's phase at 0.
void ResetSampleClock(SynthState& state, uint32_t positionMs);

// Fills one buffer of AudioBufferSize bytes with the effect input.AudioEffect, then
// advances SamplePosition. The values come from input.Values, or from input.Program's
// curves while one is given. Every tone's phase is the sum of its frequency since the
// run began (TonePhases.h). A format that cannot be played fills silence.
void RenderBuffer(SynthState& state, const SynthInput& input, uint8_t* buffer);
// The same for the first `frames` frames of a buffer (1 to BufferFrames, a playable
// format): a sound server asks for as much as it needs, so a change is heard sooner.
// Steady tones give the same samples however the frames are split.
void RenderFrames(SynthState& state, const SynthInput& input, uint8_t* buffer, uint32_t frames);

// Multiplies each sample of `bytes` bytes of PCM in `format` by `gain` (0..1), rounded
// to nearest.
void ScaleBuffer(const PcmFormat& format, uint8_t* buffer, uint32_t bytes, double gain);

// The parts, for tests and the reference. Silence for BufferSamples frames (a whole
// buffer for a format that cannot be played).
void FillSilence(const SynthState& state, uint8_t* buffer);
// The absolute formulas, frame by frame, with t the frame's time since the run began:
// the samples of tones whose frequencies have not moved, which every faster road for
// them must match to the bit. In settings mode they take state.Values.
void FillEffect(SynthState& state, int kind, uint8_t* buffer);

// The two channels of one frame before rounding, by the plain extended formulas, from
// the current values in `state`; `noise` is the frame's noise frequency (kinds 4, 5).
struct FrameValues {
    long double left = 0, right = 0;
};
FrameValues ReferenceFrame(const SynthState& state, int kind, uint32_t frame, double noise);
// The argument t x 2 pi / (SR / x) of the plain formulas' sine of frequency x.
long double PlainSineArgument(long double x, long double t, long double sr);
// The frequency-modulation effect's swept frequency at one frame, held as a double as
// the plain formula holds it, and the gain a x volume / 100 its samples are scaled by.
double PlainSweep(const SynthState& state, uint32_t frame);
long double PlainGain(const SynthState& state);
// The isochronic pulse at stimulation phase `cycles` (c_F reduced to [0, 1)), for the
// frequency `freqHz`, duty and edge in percent: 0 outside the window of duty / 100
// cycles centred on a quarter cycle (where the light is brightest), 1 inside it but for
// raised-cosine edges of max(edge / 100, 2 ms x F) cycles, at most half the window.
long double IsochronicEnvelope(long double cycles, long double freqHz, long double duty, long double edge);
// Draws the next noise frequency, NoiseRandom x SR / 2, held as a double.
double NoiseFrequency(SynthState& state);

inline int32_t RoundToInt(long double value) {
    return static_cast<int32_t>(nearbyintl(value));
}
void UpdateCurrentValues(SynthState& state, int kind, uint32_t t);
long double ProgramValueAtSample(const ProgramParameter& parameter, uint32_t programLongSec, uint32_t sampleRate,
                                 uint32_t t);
void PutSample(const PcmFormat& format, uint8_t* buffer, uint32_t frame, int32_t value, int channel);
long double NoiseRandom(SynthState& state);
// The noise generator's step: seed := seed x kNoiseMultiplier + kNoiseIncrement (mod 2^32).
inline constexpr uint32_t kNoiseMultiplier = 134775813u, kNoiseIncrement = 1u;

// Frames in one buffer of the format: 24576 div (channels x bytes per sample).
uint32_t BufferFrames(const PcmFormat& format);

} // namespace sonavis
