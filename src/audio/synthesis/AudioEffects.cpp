/*
 * Turns settings or a program into PCM, one buffer at a time. RenderBuffer passes a playable
 * format on to RenderFrames, which takes over the input, plans the tones, picks a filler and
 * advances the clock. FillEffect is the plain path: for each frame it updates the values, computes
 * left and right in ReferenceFrame and stores them with PutSample. SynthState carries the clock,
 * phases, noise seed and current values from buffer to buffer, so buffers must be rendered in
 * order on the same state.
 */
#include "audio/synthesis/AudioEffects.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "audio/synthesis/FastEffects.h"
#include "audio/synthesis/ProgramStretch.h"

namespace sonavis {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kTwoPi = 2 * kPi;

std::atomic<uint32_t> gNoiseSeed{0};

// sin(2 pi x t / SR), from the absolute time as t x 2 pi / (SR / x): no phase is carried.
inline long double S(long double x, long double t, long double sr) {
    return sinl(PlainSineArgument(x, t, sr));
}
// sin(pi x t / SR), the envelope of the modulation effects.
inline long double H(long double x, long double t, long double sr) {
    return sinl(t * kPi / (sr / x));
}

const Cp1251Text& ParameterName(int index) {
    return DefaultParameters()[index].Name;
}

} // namespace

long double PlainSineArgument(long double x, long double t, long double sr) {
    // A frequency of 0 makes the divisor infinite and the argument 0, so the tone is silent rather
    // than undefined.
    return t * kTwoPi / (sr / x);
}

// Looks up each driven value once by its default parameter's name, so the per-frame code works
// with indices. An index below 0 means the program lacks that parameter, and UpdateCurrentValues
// then leaves the value as it was.
ProgramBinding ProgramBinding::For(const ProgramSnapshot& program) {
    ProgramBinding binding;
    binding.Freq = FindParameter(program.Parameters, ParameterName(kParamFreq));
    binding.Volume = FindParameter(program.Parameters, ParameterName(kParamVolume));
    binding.BinauralCarrier = FindParameter(program.Parameters, ParameterName(kParamBinauralCarrier));
    binding.AMCarrier = FindParameter(program.Parameters, ParameterName(kParamAMCarrier));
    binding.FMBase = FindParameter(program.Parameters, ParameterName(kParamFMBase));
    binding.FMOffset = FindParameter(program.Parameters, ParameterName(kParamFMOffset));
    return binding;
}

uint32_t TakeNoiseSeed() {
    // The load leaves the seed in place: two calls with no KeepNoiseSeed between them give the
    // same seed.
    return gNoiseSeed.load(std::memory_order_relaxed);
}
void KeepNoiseSeed(uint32_t seed) {
    gNoiseSeed.store(seed, std::memory_order_relaxed);
}

uint32_t BufferFrames(const PcmFormat& format) {
    const uint32_t block = format.BlockAlign();
    // Rounds down to whole frames; a zero block size gives 0 frames instead of a division by zero.
    return block == 0 ? 0 : AudioBufferSize / block;
}

void ResetSampleClock(SynthState& state, uint32_t positionMs) {
    // For example, 1500 ms at 44100 Hz is frame 66150. The run's first frame is set to the same
    // place, so FillSteady counts from 0 there.
    state.SamplePosition = static_cast<uint32_t>(RoundToInt(static_cast<long double>(state.Format.SamplesPerSec) *
                                                            (static_cast<long double>(positionMs) / 1000)));
    state.RunFirstFrame = state.SamplePosition;
    state.Phases = TonePhases{};
}

long double NoiseRandom(SynthState& state) {
    state.NoiseSeed = state.NoiseSeed * kNoiseMultiplier + kNoiseIncrement;
    // Dividing by 2^32 maps a 32-bit seed to a value from 0 to just under 1.
    return static_cast<long double>(state.NoiseSeed) / 4294967296.0L;
}

long double ProgramValueAtSample(const ProgramParameter& parameter, uint32_t programLongSec, uint32_t sampleRate,
                                 uint32_t t) {
    // 64 bits, so programs longer than 2^32 frames keep their true length.
    const uint64_t n = uint64_t{programLongSec} * sampleRate;
    // An empty program has no position to find, and the modulo below would divide by zero.
    if (n == 0) return parameter.StartValue;
    const long double sr = sampleRate;
    // The program repeats: one of 60 s at 44100 Hz has 2646000 frames, so frame 2646001 reads
    // position 1.
    const uint64_t pos = t % n;
    const ProgramStretch stretch = FindProgramStretch(parameter, ProgramMsAt(pos, sr), sr, n);
    return ProgramStretchValue(stretch, static_cast<long double>(pos));
}

void UpdateCurrentValues(SynthState& state, int kind, uint32_t t) {
    if (state.Program) {
        const ProgramSnapshot& program = *state.Program;
        const ProgramBinding& b = state.Binding;
        const uint32_t sr = state.Format.SamplesPerSec;
        const auto value = [&](int p) {
            return ProgramValueAtSample(program.Parameters[p], program.Header.Long, sr, t);
        };
        if (b.Freq >= 0) state.Freq = value(b.Freq);
        if (b.Volume >= 0) state.Volume = value(b.Volume);
        if (b.BinauralCarrier >= 0) state.BinauralCarrier = value(b.BinauralCarrier);
        // One program parameter sets the carrier of both amplitude modulation and isochronic
        // tones.
        if (b.AMCarrier >= 0) state.AMCarrier = state.IsoCarrier = value(b.AMCarrier);
        if (b.FMBase >= 0) state.FMBase = value(b.FMBase);
        if (b.FMOffset >= 0) state.FMOffset = value(b.FMOffset);
        return;
    }
    if (state.ValuesHeld) return; // read once for this buffer
    const SoundSettingsValues& values = state.Values;
    state.Freq = values.Freq;
    state.Volume = values.Volume;
    // Without a program, only the playing effect's own values are refreshed; the others keep what
    // they last had.
    switch (EffectKind(kind)) {
    case SoundEffect::BinauralBeats:
        state.BinauralCarrier = values.BinauralCarrier;
        break;
    case SoundEffect::AmplitudeModulation:
        state.AMCarrier = values.AMCarrier;
        break;
    case SoundEffect::FrequencyModulation:
        state.FMBase = values.FMBase;
        state.FMOffset = values.FMOffset;
        break;
    case SoundEffect::IsochronicTones:
        state.IsoCarrier = values.IsoCarrier;
        break;
    default:
        break;
    }
}

void PutSample(const PcmFormat& format, uint8_t* buffer, uint32_t frame, int32_t value, int channel) {
    if (channel >= format.Channels) return; // mono carries the left signal
    // Held to the format's range: a sample beyond full scale saturates, never wraps to
    // the other sign.
    const int64_t top = format.FullScale();
    value = static_cast<int32_t>(std::clamp<int64_t>(value, -top - 1, top));
    const uint32_t b = format.BytesPerSample();
    uint8_t* at = buffer + (frame * b * format.Channels + static_cast<uint32_t>(channel) * b);
    // Samples of 8 bits or fewer are stored unsigned around 128, so -128 to 127 become 0 to 255.
    // Wider ones are two's complement, low byte first: -2 in 16 bits is FE FF.
    auto bits = static_cast<uint32_t>(format.BitsPerSample <= 8 ? value + 128 : value);
    for (uint32_t k = 0; k < b; ++k, bits >>= 8)
        at[k] = static_cast<uint8_t>(bits);
}

void FillSilence(const SynthState& state, uint8_t* buffer) {
    // An unplayable format has no reliable frame size, so the whole AudioBufferSize is filled; the
    // caller's buffer must be that large.
    const uint32_t bytes = state.Format.Playable() ? state.BufferSamples * state.Format.BlockAlign() : AudioBufferSize;
    std::memset(buffer, state.Format.BitsPerSample == 8 ? 0x80 : 0, bytes);
}

double PlainSweep(const SynthState& state, uint32_t frame) {
    // Freq is held in hundredths of a hertz: 1000 means 10 Hz.
    const long double f = state.Freq / 100;
    const long double sr = state.Format.SamplesPerSec;
    // Swings between FMBase and FMBase + FMOffset: 200 and 100 give 250 plus or minus 50.
    return static_cast<double>(S(f, frame, sr) * (state.FMOffset / 2) + (state.FMBase + state.FMOffset / 2));
}

long double PlainGain(const SynthState& state) {
    const long double a = static_cast<long double>(state.Format.FullScale());
    return a * (state.Volume / 100);
}

FrameValues ReferenceFrame(const SynthState& state, int kind, uint32_t frame, double noise) {
    const long double sr = state.Format.SamplesPerSec;
    const long double a = static_cast<long double>(state.Format.FullScale());
    const long double t = frame;
    const long double f = state.Freq / 100;
    const long double v = state.Volume / 100;
    FrameValues out;
    switch (EffectKind(kind)) {
    case SoundEffect::BinauralBeats:
        out.left = S(state.BinauralCarrier, t, sr) * (a * v);
        // The right ear's tone is higher by f: a 200 Hz carrier with f at 10 gives 200 and 210 Hz,
        // which beat 10 times a second.
        out.right = S(state.BinauralCarrier + f, t, sr) * (a * v);
        break;
    case SoundEffect::AmplitudeModulation:
        out.left = out.right = S(state.AMCarrier, t, sr) * (H(f, t, sr) * a * v);
        // The envelope is a sine at half of f, but both its positive and negative halves are heard
        // as a swell, so f at 10 gives 10 swells a second.
        break;
    case SoundEffect::FrequencyModulation:
        out.left = out.right = S(PlainSweep(state, frame), t, sr) * PlainGain(state);
        break;
    case SoundEffect::NoiseBeats:
        out.left = S(noise, t, sr) * (a * v);
        out.right = S(f + noise, t, sr) * (a * v);
        break;
    case SoundEffect::NoiseModulation:
        out.left = out.right = S(noise, t, sr) * (H(f, t, sr) * a * v);
        break;
    default:
        break;
    }
    return out;
}

long double IsochronicEnvelope(long double cycles, long double freqHz, long double duty, long double edge) {
    const long double window = duty / 100;
    // The edge is a percentage of the cycle, held to at least 2 ms and at most half the window. At
    // 10 Hz those 2 ms are 0.02 of a cycle.
    const long double rim = std::min(std::max(edge / 100, 0.002L * freqHz), window / 2);
    // Centres the window a quarter into the cycle: a duty of 20 opens it from 0.15 to 0.35. The
    // floor then wraps x into one cycle.
    long double x = cycles - (0.25L - window / 2);
    x -= floorl(x);
    if (x >= window) return 0;
    const long double fromEdge = std::min(x, window - x);
    // A rim of 0 always returns here, so the division below never meets it.
    if (fromEdge >= rim) return 1;
    return 0.5L - 0.5L * cosl(kPi * fromEdge / rim);
}

double NoiseFrequency(SynthState& state) {
    // Spreads the random value over 0 to half the sample rate, the highest frequency the samples
    // can carry.
    return static_cast<double>(NoiseRandom(state) * (static_cast<long double>(state.Format.SamplesPerSec) / 2));
}

void FillEffect(SynthState& state, int kind, uint8_t* buffer) {
    for (uint32_t i = 0; i < state.BufferSamples; ++i) {
        const uint32_t frame = state.SamplePosition + i; // wraps at 2^32
        UpdateCurrentValues(state, kind, frame);
        // Drawn once a frame and shared by both channels; effects without noise leave the seed
        // where it is.
        const double noise = UsesNoise(kind) ? NoiseFrequency(state) : 0.0;
        const FrameValues values = ReferenceFrame(state, kind, frame, noise);
        PutSample(state.Format, buffer, i, RoundToInt(values.left), 0);
        PutSample(state.Format, buffer, i, RoundToInt(values.right), 1);
    }
}

namespace {

// A buffer of tones that have not moved: the absolute formulas, with the time counted
// from the run's first frame.
void FillSteady(SynthState& state, int kind, uint8_t* buffer) {
    const uint32_t clock = state.SamplePosition;
    state.SamplePosition = clock - state.RunFirstFrame; // equal while a program plays (see TonesSteadyFor)
    if (!FillEffectFast(state, kind, buffer)) FillEffect(state, kind, buffer);
    // The clock must be put back, as RenderFrames advances it from its true position.
    state.SamplePosition = clock;
}

} // namespace

void RenderBuffer(SynthState& state, const SynthInput& input, uint8_t* buffer) {
    const uint32_t frames = BufferFrames(state.Format);
    // With nothing playable the buffer is silence, but the clock still moves on by its frames.
    if (!state.Format.Playable() || frames == 0) {
        state.BufferSamples = frames;
        FillSilence(state, buffer);
        state.SamplePosition += frames;
        return;
    }
    RenderFrames(state, input, buffer, frames);
}

void RenderFrames(SynthState& state, const SynthInput& input, uint8_t* buffer, uint32_t frames) {
    state.BufferSamples = frames;
    const int kind = input.AudioEffect;
    state.Values = input.Values;
    if (input.Program) {
        // Compares the snapshot itself, so the name lookup is repeated only when it is replaced.
        // The indices in Binding belong to that snapshot, so the two change together.
        if (input.Program != state.Program) {
            state.Binding = ProgramBinding::For(*input.Program);
            state.Program = input.Program;
        }
    } else {
        state.Program.reset();
    }
    // The phases are summed whatever plays, silence included, so a change of effect
    // carries on from where each tone stands.
    PlanTones(state);
    // Stops UpdateCurrentValues from copying the settings' values again for each frame. A
    // program's values ignore this flag and still move from frame to frame.
    state.ValuesHeld = true;
    // Falls from the cheapest case to the general one: silence, steady tones, the fast filler for
    // moving tones, and the plain one when the fast filler declines.
    if (!IsSoundEffect(kind))
        FillSilence(state, buffer);
    else if (TonesSteadyFor(state, kind))
        FillSteady(state, kind, buffer);
    else if (!FillMovingFast(state, kind, buffer))
        FillMovingTones(state, kind, buffer);
    state.ValuesHeld = false;
    FinishTones(state);
    state.SamplePosition += state.BufferSamples;
    if (state.MixGain < 1.0 && IsSoundEffect(kind))
        ScaleBuffer(state.Format, buffer, frames * state.Format.BlockAlign(), state.MixGain);
}

void ScaleBuffer(const PcmFormat& format, uint8_t* buffer, uint32_t bytes, double gain) {
    const uint32_t b = format.BytesPerSample();
    if (b == 0) return;
    const int64_t top = format.FullScale();
    // Works sample by sample, whatever the channels; bytes left over after the last whole sample
    // stay untouched.
    for (uint32_t s = 0; s < bytes / b; ++s) {
        uint8_t* at = buffer + s * b;
        int64_t v = 0;
        for (uint32_t k = 0; k < b; ++k)
            v |= int64_t{at[k]} << (8 * k);
        // Restores the sign of the assembled bytes: in 16 bits FE FF reads as 65534, above 32767,
        // and becomes 65534 - 65536 = -2.
        v = format.BitsPerSample <= 8 ? v - 128 : (v > top ? v - 2 * (top + 1) : v);
        // Rounds to the nearest value and clamps, so a gain above 1 saturates instead of wrapping.
        int64_t scaled = std::clamp<int64_t>(std::llrint(static_cast<double>(v) * gain), -top - 1, top);
        if (format.BitsPerSample <= 8) scaled += 128;
        for (uint32_t k = 0; k < b; ++k)
            at[k] = static_cast<uint8_t>(scaled >> (8 * k));
    }
}

} // namespace sonavis
