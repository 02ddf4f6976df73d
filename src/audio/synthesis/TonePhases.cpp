/*
 * Keeps the phase of each tone running from buffer to buffer and renders the buffers whose
 * frequencies have moved. PlanTones comes first for a buffer: it brings the current values into
 * the state, lays out each tone's stretches and already moves the summed tones' phases to the
 * buffer's end. Rendering then reads the stretches through ToneCycles, and FinishTones moves the
 * swept tone on. All of them share state.Phases, and the stretches stay valid until the next
 * PlanTones. PlanTones and FinishTones must each run once per buffer, because a second call would
 * advance the phases twice.
 */
#include "audio/synthesis/TonePhases.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "audio/synthesis/AudioEffects.h"
#include "audio/synthesis/CurveSampler.h"
#include "audio/synthesis/FastEffects.h"
#include "core/PhaseTrack.h"

namespace sonavis {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kTwoPi = 2 * kPi;

long double Reduce(long double cycles) {
    // floorl, not truncation, so a negative phase also comes out as its positive fraction: -0.25
    // gives 0.75.
    return cycles - floorl(cycles);
}

// sin(2 pi c), from the phase reduced to half a cycle either side of zero.
long double SinCycles(long double cycles) {
    // A phase of 0.75 is taken as -0.25, which is the same point of the sine.
    return sinl(kTwoPi * (cycles - nearbyintl(cycles)));
}

long double& Field(SynthState& state, Tone tone) {
    // The default serves kToneHalfFreq: its field holds F itself in hundredths of a hertz, and
    // ToneDivisor does the halving.
    switch (tone) {
    case kToneBinaural:
        return state.BinauralCarrier;
    case kToneAM:
        return state.AMCarrier;
    case kToneIso:
        return state.IsoCarrier;
    default:
        return state.Freq;
    }
}

// Gives an index into the program's Parameters. A negative one means that no curve drives the
// tone, and PlanTones then uses the field's value.
int BoundParameter(const SynthState& state, Tone tone) {
    switch (tone) {
    case kToneBinaural:
        return state.Binding.BinauralCarrier;
    case kToneAM:
    case kToneIso: // programs give isochronic tones the amplitude modulation's carrier
        return state.Binding.AMCarrier;
    default:
        return state.Binding.Freq;
    }
}

// A curve that holds `value` everywhere.
bool IsFlatAt(const ProgramParameter& parameter, long double value) {
    // Compared exactly and over the whole curve, so a tone whose curve moves only later in the
    // program already counts as moving in the first buffer.
    if (parameter.StartValue != value || parameter.EndValue != value) return false;
    for (const BreakPoint& point : parameter.BreakPoints)
        if (point.Value != value) return false;
    return true;
}

void ReadSettingsValues(SynthState& state) {
    const SoundSettingsValues& values = state.Values;
    state.Freq = values.Freq;
    state.Volume = values.Volume;
    state.BinauralCarrier = values.BinauralCarrier;
    state.AMCarrier = values.AMCarrier;
    state.FMBase = values.FMBase;
    state.FMOffset = values.FMOffset;
    state.IsoCarrier = values.IsoCarrier;
}

// The isochronic pulse's shape comes from the settings in both modes; a hand-edited
// settings file cannot take it outside the ranges the dialog offers.
void ReadPulseShape(SynthState& state) {
    state.IsoDuty = std::clamp(state.Values.IsoDuty, 10, 90);
    state.IsoEdge = std::clamp(state.Values.IsoEdge, 0, 25);
}

// The stretches a program curve follows in this buffer; the sample clock wraps at 2^32
// as the curves' own evaluation does.
void ProgramSegments(const SynthState& state, const ProgramParameter& parameter, std::vector<CurveSegment>& segments) {
    const uint32_t first = state.SamplePosition, count = state.BufferSamples;
    const uint32_t rate = state.Format.SamplesPerSec, seconds = state.Program->Header.Long;
    // Taken in 64 bits because 2^32 does not fit in 32. With first = 2^32 - 100 and count = 480,
    // the head has 100 frames and the tail 380, starting again at sample 0.
    const uint64_t beforeWrap = (uint64_t{1} << 32) - first;
    if (count <= beforeWrap) {
        FindCurveSegments(parameter, seconds, rate, first, count, segments);
        return;
    }
    const auto head = static_cast<uint32_t>(beforeWrap);
    // Kept between calls to reuse its storage. Neither vector is cleared here, so
    // FindCurveSegments has to start each one afresh.
    thread_local std::vector<CurveSegment> tail;
    FindCurveSegments(parameter, seconds, rate, first, head, segments);
    FindCurveSegments(parameter, seconds, rate, 0, count - head, tail);
    for (CurveSegment segment : tail) {
        // The tail was laid out from its own frame 0; its stretches begin after the head in the
        // buffer.
        segment.begin += head;
        segments.push_back(segment);
    }
}

// Sum of sin(theta + m phi) over m = 0 .. n - 1.
long double SineSeries(long double theta, long double phi, uint32_t n) {
    // The closed form of the sum. For theta = 0, phi = pi / 2, n = 3 the terms are 0 + 1 + 0, and
    // the formula gives sin(pi/2) x sin(3 pi/4) / sin(pi/4) = 1.
    const long double half = sinl(phi / 2);
    // When phi is a whole number of turns, all the terms are equal and the quotient would be 0 /
    // 0.
    if (fabsl(half) < 1e-15L) return n * sinl(theta);
    return sinl(theta + (n - 1) * phi / 2) * sinl(n * phi / 2) / half;
}

// The swept frequency at one frame, held as a double: sin(2 pi c_F) x off/2 + (base + off/2).
double SweepFrequency(const SynthState& state, long double freqCycles) {
    // Swings between FMBase and FMBase + FMOffset: with 200 and 100 the centre is 250 and the sine
    // moves it by 50 either way.
    return static_cast<double>(SinCycles(freqCycles) * (state.FMOffset / 2) + (state.FMBase + state.FMOffset / 2));
}

// The swept tone's phase at frame `time` of a run whose values never moved.
long double SteadySweepCycles(const SynthState& state, uint32_t time) {
    if (time == 0) return 0;
    const long double sr = state.Format.SamplesPerSec;
    const long double centre = state.FMBase + state.FMOffset / 2;
    const long double phi = kTwoPi * (state.Freq / 100) / sr;
    const long double sines = SineSeries(0, phi, time);
    // The centre's whole cycles are taken off by fmodl before the division, so a long run does not
    // spend the precision on them.
    return Reduce(fmodl(time * centre, sr) / sr + (state.FMOffset / 2) * sines / sr);
}

// The swept tone over one buffer, frame by frame in extended precision (program mode).
long double SumSweepPlain(SynthState& state) {
    const TonePhase& half = state.Phases.tone[kToneHalfFreq];
    const long double sr = state.Format.SamplesPerSec;
    long double sweep = state.Phases.sweep;
    size_t cursor = 0;
    for (uint32_t i = 0; i < state.BufferSamples; ++i) {
        // Overwrites the state's current values for each frame, so FMBase and FMOffset follow
        // their curves too. The step below must stay the same as in FillMovingTones, or the phase
        // carried on would differ from the one played.
        UpdateCurrentValues(state, Stored(SoundEffect::FrequencyModulation), state.SamplePosition + i);
        sweep = Reduce(sweep + SweepFrequency(state, 2 * ToneCycles(half, i, cursor)) / sr);
    }
    return sweep;
}

// The swept tone over one buffer of fixed values, in closed form.
long double SumSweepSettings(const SynthState& state) {
    // Without a program PlanTones lays exactly one stretch over the whole buffer, so the first one
    // is enough. Its start and step are doubled below to get from F / 2 to F.
    const ToneStretch& half = state.Phases.tone[kToneHalfFreq].stretches.front();
    const uint32_t n = state.BufferSamples;
    const long double sr = state.Format.SamplesPerSec;
    const long double sines = SineSeries(kTwoPi * 2 * half.start, kTwoPi * 2 * half.step, n);
    const long double centre = state.FMBase + state.FMOffset / 2;
    return Reduce(state.Phases.sweep + (n * centre + state.FMOffset / 2 * sines) / sr);
}

} // namespace

long double ToneDivisor(Tone tone) {
    // Freq = 1000 is 10 Hz, and 1000 / 200 gives the 5 Hz of its half.
    return tone == kToneHalfFreq ? 200 : 1;
}

long double SteadyCycles(long double value, long double divisor, uint32_t time, uint32_t sampleRate) {
    // The product of a value below 2^31 and a 32-bit time stays below 2^63, so the integer
    // remainder is exact. Value 1000, divisor 200, rate 48000 and time 2400 give 2400000 / 9600000
    // = 0.25 cycle.
    if (value >= 0 && value < 2147483648.0L && value == floorl(value) && divisor == floorl(divisor)) {
        const uint64_t modulus = static_cast<uint64_t>(divisor) * sampleRate;
        const uint64_t turns = static_cast<uint64_t>(value) * time % modulus;
        return static_cast<long double>(turns) / static_cast<long double>(modulus);
    }
    return Reduce(fmodl(value * time, divisor * sampleRate) / (divisor * sampleRate));
}

long double ToneCycles(const TonePhase& tone, uint32_t index, size_t& cursor) {
    const std::vector<ToneStretch>& stretches = tone.stretches;
    // A cursor left over from a longer list, or past the frame asked for, starts again at the
    // first stretch. The list must not be empty.
    if (cursor >= stretches.size() || stretches[cursor].begin > index) cursor = 0;
    while (cursor + 1 < stretches.size() && stretches[cursor + 1].begin <= index)
        ++cursor;
    const ToneStretch& s = stretches[cursor];
    const long double j = index - s.begin;
    // The step grows by bend each frame, and j (j - 1) / 2 is the sum 0 + 1 + ... + (j - 1). With
    // step 0.01, bend 0.001 and j = 3 that is 0.01 + 0.011 + 0.012 = 0.033.
    return s.start + j * s.step + s.bend * (j * (j - 1) / 2);
}

void PlanTones(SynthState& state) {
    TonePhases& phases = state.Phases;
    const uint32_t n = state.BufferSamples, rate = state.Format.SamplesPerSec;
    const long double sr = rate;
    // The difference is kept modulo 2^32, so it stays right when the sample clock wraps during the
    // run.
    phases.time = state.SamplePosition - state.RunFirstFrame;
    phases.sweepDone = false;
    // The current values must be in the state before Field reads them below.
    if (state.Program)
        UpdateCurrentValues(state, Stored(SoundEffect::None), state.SamplePosition);
    else
        ReadSettingsValues(state);
    ReadPulseShape(state);
    if (!phases.started) {
        for (int t = 0; t < kToneCount; ++t) {
            phases.tone[t].steady = true;
            phases.tone[t].value = Field(state, static_cast<Tone>(t));
        }
        // If planning starts after the run's first frame, the sweep's phase is taken as if the
        // present values had held since then.
        phases.sweep = SteadySweepCycles(state, phases.time);
        phases.started = true;
    }
    thread_local std::vector<CurveSegment> segments;
    for (int t = 0; t < kToneCount; ++t) {
        const auto which = static_cast<Tone>(t);
        TonePhase& tone = phases.tone[t];
        const long double divisor = ToneDivisor(which);
        const int bound = state.Program ? BoundParameter(state, which) : -1;
        const ProgramParameter* parameter =
            bound >= 0 ? &state.Program->Parameters[static_cast<size_t>(bound)] : nullptr;
        const long double now = Field(state, which);
        // Leaving the steady state is one way: once the frequency has changed, one value no longer
        // describes the tone's past. The phase so far is worked out from the old tone.value, not
        // from `now`, so the new frequency takes over without a jump.
        if (tone.steady && (parameter ? !IsFlatAt(*parameter, tone.value) : now != tone.value)) {
            tone.cycles = SteadyCycles(tone.value, divisor, phases.time, rate);
            tone.steady = false;
        }
        tone.stretches.clear();
        if (tone.steady) {
            // Worked out afresh from the run's time in each buffer, so nothing accumulates;
            // tone.cycles is not used while the tone is steady.
            tone.stretches.push_back(
                ToneStretch{0, n, SteadyCycles(tone.value, divisor, phases.time, rate), tone.value / divisor / sr, 0});
            continue;
        }
        if (!parameter) {
            const ToneStretch only{0, n, tone.cycles, now / divisor / sr, 0};
            tone.stretches.push_back(only);
            tone.cycles = Reduce(only.start + n * only.step);
            continue;
        }
        ProgramSegments(state, *parameter, segments);
        long double at = tone.cycles;
        for (size_t k = 0; k < segments.size(); ++k) {
            const CurveSegment& segment = segments[k];
            // A stretch lasts until the next one begins, the last until the buffer's end, so the
            // segments must be in order and the first must begin at frame 0.
            const uint32_t frames = (k + 1 < segments.size() ? segments[k + 1].begin : n) - segment.begin;
            const ProgramStretch& s = segment.stretch;
            // A stretch without width has no slope; ProgramStretchValue gives its left value in
            // the same case.
            const long double slope = s.tl == s.tr ? 0 : (s.vr - s.vl) / (s.tr - s.tl);
            const long double value = ProgramStretchValue(s, static_cast<long double>(segment.position));
            const ToneStretch stretch{segment.begin, frames, at, value / divisor / sr, slope / divisor / sr};
            tone.stretches.push_back(stretch);
            const long double length = frames;
            // The series of ToneCycles taken at j = length: the phase one frame past this stretch,
            // where the next one starts.
            at = Reduce(at + length * stretch.step + stretch.bend * (length * (length - 1) / 2));
        }
        tone.cycles = at;
    }
}

bool TonesSteadyFor(const SynthState& state, int kind) {
    // A program's curves follow the sample clock and the absolute formulas take both
    // from one clock: they agree only for a run from the program's start.
    if (state.Program && state.RunFirstFrame != 0) return false;
    const auto steady = [&state](Tone tone) { return state.Phases.tone[tone].steady; };
    switch (EffectKind(kind)) {
    case SoundEffect::BinauralBeats:
        // The right ear plays carrier + F, so both tones must have stood still.
        return steady(kToneBinaural) && steady(kToneHalfFreq);
    case SoundEffect::AmplitudeModulation:
        return steady(kToneAM) && steady(kToneHalfFreq);
    case SoundEffect::NoiseBeats:
    case SoundEffect::NoiseModulation:
        return steady(kToneHalfFreq);
    // Kinds not listed above end here too, isochronic tones among them, however steady their tones
    // are.
    default:
        return false; // the swept tone's frequency moves every frame
    }
}

void FinishTones(SynthState& state) {
    TonePhases& phases = state.Phases;
    // Runs whatever effect was played, so the sweep's phase keeps moving with its frequency. A
    // renderer that summed it on the way has set sweepDone and left the result in nextSweep.
    if (!phases.sweepDone) {
        if (!state.Program)
            phases.nextSweep = SumSweepSettings(state);
        else if (!SumSweepFast(state))
            phases.nextSweep = SumSweepPlain(state);
    }
    phases.sweep = phases.nextSweep;
    phases.sweepDone = false;
}

void TellPhases(const SynthState& state, PhaseTrack& track) {
    for (const ToneStretch& stretch : state.Phases.tone[kToneHalfFreq].stretches) {
        const long double cycles = 2 * stretch.start;
        // Frames are counted from the run's start, and widened before the addition so that it
        // cannot wrap at 2^32. The whole cycles go before the narrowing to double, which leaves
        // its digits to the fraction.
        track.Add(PhaseStretch{static_cast<int64_t>(state.Phases.time) + stretch.begin, stretch.length,
                               static_cast<double>(cycles - floorl(cycles)), static_cast<double>(2 * stretch.step),
                               static_cast<double>(2 * stretch.bend)});
    }
}

void FillMovingTones(SynthState& state, int kind, uint8_t* buffer) {
    TonePhases& phases = state.Phases;
    const long double sr = state.Format.SamplesPerSec;
    const long double a = static_cast<long double>(state.Format.FullScale());
    // One cursor per tone, since each tone has its own stretches.
    size_t cursors[kToneCount] = {};
    const auto cycles = [&](Tone tone, uint32_t i) { return ToneCycles(phases.tone[tone], i, cursors[tone]); };
    long double sweep = phases.sweep;
    for (uint32_t i = 0; i < state.BufferSamples; ++i) {
        if (state.Program) UpdateCurrentValues(state, kind, state.SamplePosition + i);
        const long double gain = a * (state.Volume / 100);
        const long double freq = 2 * cycles(kToneHalfFreq, i); // c_F
        long double left = 0, right = 0;
        switch (EffectKind(kind)) {
        case SoundEffect::BinauralBeats: {
            const long double carrier = cycles(kToneBinaural, i);
            left = SinCycles(carrier) * gain;
            // Adding the phase of F to the carrier's makes the right ear run F faster: 200 Hz on
            // the left and F = 10 Hz give 210 Hz on the right.
            right = SinCycles(carrier + freq) * gain;
            break;
        }
        case SoundEffect::AmplitudeModulation:
            // The sine of F / 2 reaches full size twice per cycle, so the loudness swells F times
            // a second.
            left = right = SinCycles(cycles(kToneAM, i)) * SinCycles(cycles(kToneHalfFreq, i)) * gain;
            break;
        case SoundEffect::FrequencyModulation:
            // The sample is taken before the sweep moves on, because a frame's phase sums only the
            // frequencies of earlier frames.
            left = right = SinCycles(sweep) * gain;
            sweep = Reduce(sweep + SweepFrequency(state, freq) / sr);
            break;
        case SoundEffect::NoiseBeats:
        case SoundEffect::NoiseModulation: {
            NoiseRandom(state);
            const long double noise = NoiseCycles(state.NoiseSeed, phases.time + i);
            left = SinCycles(noise) * gain;
            right = SinCycles(noise + freq) * gain;
            if (EffectKind(kind) == SoundEffect::NoiseModulation)
                left = right = left * SinCycles(cycles(kToneHalfFreq, i));
            break;
        }
        case SoundEffect::IsochronicTones: {
            // The phase from ToneCycles is not reduced, so only its fraction, the place within one
            // pulse cycle, is passed on.
            const long double pulse =
                IsochronicEnvelope(freq - floorl(freq), state.Freq / 100, state.IsoDuty, state.IsoEdge);
            left = right = SinCycles(cycles(kToneIso, i)) * pulse * gain;
            break;
        }
        // Any other kind writes zero samples.
        default:
            break;
        }
        PutSample(state.Format, buffer, i, RoundToInt(left), 0);
        PutSample(state.Format, buffer, i, RoundToInt(right), 1);
    }
    if (EffectKind(kind) == SoundEffect::FrequencyModulation) {
        // phases.sweep keeps this buffer's first phase until FinishTones replaces it; the flag
        // spares a second summation there.
        phases.nextSweep = sweep;
        phases.sweepDone = true;
    }
}

} // namespace sonavis
