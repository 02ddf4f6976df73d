#include "FastEffects.h"

#include "CurveSampler.h"
#include "PeriodicTones.h"
#include "RoundingMargins.h"

#include <immintrin.h>

#include <array>
#include <cmath>
#include <vector>

namespace sonavis {

// The six program values by slot, for the stretches recorded in program mode.
enum ValueSlot { kSlotFreq, kSlotVolume, kSlotBinaural, kSlotAM, kSlotFMBase, kSlotFMOffset, kSlotCount };

struct FastScratch {
    template <typename T> using Frames = std::array<T, AudioBufferSize>;
    alignas(64) Frames<double> left, right, margin, noise;
    // Program mode: per-frame values and their error bounds.
    alignas(64) Frames<double> f, fLow, fError, x1, x1Low, x1Error, x2, x2Low, x2Error, gain, gainError;
    alignas(64) Frames<int32_t> leftInt, rightInt;
    // Frames too near a rounding boundary, one bit each.
    std::array<uint64_t, AudioBufferSize / 64 + 1> nearHalf;
    // Program mode: the stretches each sampled value followed in this buffer.
    std::array<std::vector<CurveSegment>, kSlotCount> segments;
    std::array<bool, kSlotCount> sampled{};
};

namespace {

using namespace margins;
using Scratch = FastScratch;

// The sweep's own sine, used as a frequency: its phase is exact to ~3 x 2^-53 of a
// cycle and the polynomial to ~2 units of 2^-53, together under 2.7e-15; 2^-47 bounds it.
constexpr double kSweepSineError = 1.0 / 140737488355328.0; // 2^-47
// A value rounded to double a few times, and to extended precision a few times.
constexpr double kDoubleRounding = 1.0 / 1125899906842624.0;      // 2^-50
constexpr double kExtendedRounding = 1.0 / 1152921504606846976.0; // 2^-60

// The fraction of a cycle, in [-0.5, 0.5], of t x (hi + lo) / sr, exact to ~2^-53.
// t x hi is split exactly by the FMA into p + e; p / sr leaves an exact remainder.
// The quotient is taken by the reciprocal: it may be a unit in its last place off,
// and the residual p - q x sr (exact with the FMA) makes up for it.
__attribute__((target("avx2,fma"))) inline double Phase(double t, double hi, double lo, double sr, double inverse) {
    const double p = t * hi;
    const double e = std::fma(t, hi, -p);
    const double q = p * inverse;
    const double r = std::fma(-q, sr, p);
    const double whole = std::nearbyint(q);
    double phase = (q - whole) + (r + e + t * lo) * inverse;
    return phase - std::nearbyint(phase);
}

// sin(2 pi u) for u in [-0.5, 0.5]: folded to [-0.25, 0.25], then the Taylor series to
// the 23rd power, whose remainder is below 2^-70 there.
__attribute__((target("avx2,fma"))) inline double SinCycle(double u) {
    const double folded = std::copysign(0.5, u) - u; // sin(pi - x) = sin(x)
    const double x = kTwoPi * (std::fabs(u) > 0.25 ? folded : u);
    const double z = x * x;
    double s = -1.0 / 25852016738884976640000.0;      // -1/23!
    s = std::fma(s, z, 1.0 / 51090942171709440000.0); // 1/21!
    s = std::fma(s, z, -1.0 / 121645100408832000.0);  // -1/19!
    s = std::fma(s, z, 1.0 / 355687428096000.0);      // 1/17!
    s = std::fma(s, z, -1.0 / 1307674368000.0);       // -1/15!
    s = std::fma(s, z, 1.0 / 6227020800.0);           // 1/13!
    s = std::fma(s, z, -1.0 / 39916800.0);            // -1/11!
    s = std::fma(s, z, 1.0 / 362880.0);               // 1/9!
    s = std::fma(s, z, -1.0 / 5040.0);                // -1/7!
    s = std::fma(s, z, 1.0 / 120.0);                  // 1/5!
    s = std::fma(s, z, -1.0 / 6.0);                   // -1/3!
    return std::fma(s * z, x, x);
}

// An extended value as the unevaluated sum of two doubles, exactly.
struct Split {
    double hi, lo;
};
inline Split SplitExtended(long double value) {
    const double hi = static_cast<double>(value);
    return Split{hi, static_cast<double>(value - hi)};
}

// Rounds both channels to whole numbers (half to even, as the processor rounds by
// default) and marks, one bit per frame, those too close to a half to trust.
__attribute__((target("avx2,fma"))) void RoundChannels(const double* __restrict left, const double* __restrict right,
                                                       const double* __restrict margin, int32_t* __restrict leftOut,
                                                       int32_t* __restrict rightOut, uint64_t* __restrict nearHalf,
                                                       uint32_t count) {
    std::fill_n(nearHalf, count / 64 + 1, uint64_t{0});
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d sign = _mm256_set1_pd(-0.0);
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d l = _mm256_loadu_pd(left + i), r = _mm256_loadu_pd(right + i);
        const __m256d m = _mm256_loadu_pd(margin + i);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(leftOut + i), _mm256_cvtpd_epi32(l));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rightOut + i), _mm256_cvtpd_epi32(r));
        const __m256d dl = _mm256_andnot_pd(sign, _mm256_sub_pd(_mm256_sub_pd(l, _mm256_floor_pd(l)), half));
        const __m256d dr = _mm256_andnot_pd(sign, _mm256_sub_pd(_mm256_sub_pd(r, _mm256_floor_pd(r)), half));
        const __m256d near = _mm256_or_pd(_mm256_cmp_pd(dl, m, _CMP_LE_OQ), _mm256_cmp_pd(dr, m, _CMP_LE_OQ));
        nearHalf[i / 64] |= static_cast<uint64_t>(_mm256_movemask_pd(near)) << (i % 64);
    }
    for (; i < count; ++i) {
        const double l = left[i], r = right[i];
        leftOut[i] = static_cast<int32_t>(std::nearbyint(l));
        rightOut[i] = static_cast<int32_t>(std::nearbyint(r));
        const bool near =
            std::fabs(l - std::floor(l) - 0.5) <= margin[i] || std::fabs(r - std::floor(r) - 0.5) <= margin[i];
        nearHalf[i / 64] |= static_cast<uint64_t>(near) << (i % 64);
    }
}

// 16-bit stereo, the common format: the low two bytes of each sample, interleaved.
__attribute__((target("avx2,fma"))) void Pack16Stereo(const int32_t* __restrict left, const int32_t* __restrict right,
                                                      uint32_t count, uint8_t* __restrict buffer) {
    const __m128i lowHalves = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    uint32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left + i));
        const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(right + i));
        const __m128i first = _mm_shuffle_epi8(_mm_unpacklo_epi32(l, r), lowHalves);
        const __m128i second = _mm_shuffle_epi8(_mm_unpackhi_epi32(l, r), lowHalves);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(buffer + 4 * i), _mm_unpacklo_epi64(first, second));
    }
    for (; i < count; ++i) {
        const auto l = static_cast<uint16_t>(left[i]), r = static_cast<uint16_t>(right[i]);
        buffer[4 * i] = static_cast<uint8_t>(l);
        buffer[4 * i + 1] = static_cast<uint8_t>(l >> 8);
        buffer[4 * i + 2] = static_cast<uint8_t>(r);
        buffer[4 * i + 3] = static_cast<uint8_t>(r >> 8);
    }
}

// Lays the rounded samples down in the stream's format.
void Pack(const PcmFormat& format, const int32_t* left, const int32_t* right, uint32_t count, uint8_t* buffer) {
    if (format.BitsPerSample == 16 && format.Channels == 2) {
        Pack16Stereo(left, right, count, buffer);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        PutSample(format, buffer, i, left[i], 0);
        PutSample(format, buffer, i, right[i], 1);
    }
}

// The noise frequencies of `count` frames, NoiseRandom x SR / 2 each, exactly as
// NoiseFrequency gives them: seed x SR/2 has at most 51 significant bits, so the
// double product is exact. Eight lanes step the generator eight draws at a time.
__attribute__((target("avx2,fma"))) void DrawNoise(SynthState& state, double* __restrict out, uint32_t count) {
    constexpr uint32_t kMultiplier = 134775813u, kLanes = 8;
    uint32_t jumpMultiplier = 1, jumpIncrement = 0; // eight draws in one step
    for (uint32_t k = 0; k < kLanes; ++k) {
        jumpMultiplier *= kMultiplier;
        jumpIncrement = jumpIncrement * kMultiplier + 1u;
    }
    const double scale = static_cast<double>(state.Format.SamplesPerSec) * 0.5 / 4294967296.0;
    uint32_t seed = state.NoiseSeed;
    uint32_t i = 0;
    if (count >= kLanes) {
        alignas(32) uint32_t first[kLanes];
        for (uint32_t k = 0; k < kLanes; ++k)
            first[k] = seed = seed * kMultiplier + 1u;
        __m256i lanes = _mm256_load_si256(reinterpret_cast<const __m256i*>(first));
        const __m256i multiplier = _mm256_set1_epi32(static_cast<int>(jumpMultiplier));
        const __m256i increment = _mm256_set1_epi32(static_cast<int>(jumpIncrement));
        // An unsigned 32-bit value as a double: flip the top bit, convert signed, add 2^31.
        const __m256i top = _mm256_set1_epi32(static_cast<int>(0x80000000u));
        const __m256d offset = _mm256_set1_pd(2147483648.0), factor = _mm256_set1_pd(scale);
        for (; i + kLanes <= count; i += kLanes) {
            const __m256i flipped = _mm256_xor_si256(lanes, top);
            const __m256d low = _mm256_add_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(flipped)), offset);
            const __m256d high = _mm256_add_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(flipped, 1)), offset);
            _mm256_storeu_pd(out + i, _mm256_mul_pd(low, factor));
            _mm256_storeu_pd(out + i + 4, _mm256_mul_pd(high, factor));
            seed = static_cast<uint32_t>(_mm256_extract_epi32(lanes, 7));
            lanes = _mm256_add_epi32(_mm256_mullo_epi32(lanes, multiplier), increment);
        }
    }
    for (; i < count; ++i) {
        seed = seed * kMultiplier + 1u;
        out[i] = static_cast<double>(seed) * scale;
    }
    state.NoiseSeed = seed;
}

// One sine channel per frame: y = sin(2 pi x t / SR) x gain, for a fixed x.
__attribute__((target("avx2,fma"))) void FixedTone(double* __restrict out, double* __restrict margin, double first,
                                                   uint32_t count, Split x, double sr, double gain, double fullScale) {
    const double perFrame = kTwoPi * std::fabs(x.hi) / sr * kArgumentError * fullScale;
    for (uint32_t i = 0; i < count; ++i) {
        const double t = first + static_cast<double>(i);
        out[i] = SinCycle(Phase(t, x.hi, x.lo, sr, 1.0 / sr)) * gain;
        margin[i] += t * perFrame;
    }
}

// Multiplies by a sine of half a cycle's rate: the envelope of the modulation effects.
__attribute__((target("avx2,fma"))) void Envelope(double* __restrict out, double* __restrict margin, double first,
                                                  uint32_t count, Split halfF, double sr, double fullScale) {
    const double perFrame = kTwoPi * std::fabs(halfF.hi) / sr * kArgumentError * fullScale;
    for (uint32_t i = 0; i < count; ++i) {
        const double t = first + static_cast<double>(i);
        out[i] *= SinCycle(Phase(t, halfF.hi, halfF.lo, sr, 1.0 / sr));
        margin[i] += t * perFrame;
    }
}

// Noise: x = d for each frame, or d + F.
__attribute__((target("avx2,fma"))) void NoiseTone(double* __restrict out, double* __restrict margin,
                                                   const double* __restrict noise, double first, uint32_t count,
                                                   Split add, double sr, double gain, double fullScale) {
    const double perCycle = kTwoPi / sr * kArgumentError * fullScale;
    for (uint32_t i = 0; i < count; ++i) {
        const double t = first + static_cast<double>(i);
        // d + F as an exact pair: d is a double, F = add.hi + add.lo.
        const double sum = noise[i] + add.hi;
        const double bv = sum - noise[i];
        const double err = (noise[i] - (sum - bv)) + (add.hi - bv);
        out[i] = SinCycle(Phase(t, sum, err + add.lo, sr, 1.0 / sr)) * gain;
        margin[i] += t * std::fabs(sum) * perCycle;
    }
}

// Frequency modulation: f = sin(2 pi F t / SR) x off/2 + (base + off/2), held as a
// double by the plain formula, so the fast f may sit a few units in its last place
// away; the margin takes the phase that such a difference makes by time t.
__attribute__((target("avx2,fma"))) void SweepTone(double* __restrict out, double* __restrict margin, double first,
                                                   uint32_t count, Split f, long double base, long double offset,
                                                   double sr, double gain, double fullScale) {
    const double halfOffset = static_cast<double>(offset / 2);
    const double centre = static_cast<double>(base + offset / 2);
    const double sweepPerFrame = kTwoPi * std::fabs(f.hi) / sr * kArgumentError;
    for (uint32_t i = 0; i < count; ++i) {
        const double t = first + static_cast<double>(i);
        const double sweepError = std::fabs(halfOffset) * (t * sweepPerFrame + kFixedError) +
                                  8 * std::fabs(centre + std::fabs(halfOffset)) * 2.220446049250313e-16;
        const double sweep = SinCycle(Phase(t, f.hi, f.lo, sr, 1.0 / sr)) * halfOffset + centre;
        out[i] = SinCycle(Phase(t, sweep, 0, sr, 1.0 / sr)) * gain;
        margin[i] += fullScale * (t * kTwoPi / sr * (sweepError + std::fabs(sweep) * kArgumentError));
    }
}

// Program mode: the tone's frequency x and the gain change every frame, each known to
// within its error bound; an error dx in x moves the phase by t x dx / SR by time t.
__attribute__((target("avx2,fma"))) void VaryingTone(double* __restrict out, double* __restrict margin, double first,
                                                     uint32_t count, const double* __restrict x,
                                                     const double* __restrict xLow, const double* __restrict xError,
                                                     const double* __restrict noise, const double* __restrict gain,
                                                     double sr, double fullScale) {
    const double inverse = 1.0 / sr;
    for (uint32_t i = 0; i < count; ++i) {
        const double t = first + static_cast<double>(i);
        // x + noise as an exact pair (noise is 0 for the plain tones).
        const double sum = x[i] + noise[i];
        const double bv = sum - x[i];
        const double low = (x[i] - (sum - bv)) + (noise[i] - bv) + xLow[i];
        out[i] = SinCycle(Phase(t, sum, low, sr, inverse)) * gain[i];
        const double scale = fullScale + std::fabs(gain[i]);
        margin[i] += scale * (t * kTwoPi * inverse * (xError[i] + std::fabs(sum) * kArgumentError));
    }
}

__attribute__((target("avx2,fma"))) void VaryingEnvelope(double* __restrict out, double* __restrict margin,
                                                         double first, uint32_t count, const double* __restrict halfF,
                                                         const double* __restrict halfFLow,
                                                         const double* __restrict halfFError,
                                                         const double* __restrict gain, double sr, double fullScale) {
    const double inverse = 1.0 / sr;
    for (uint32_t i = 0; i < count; ++i) {
        const double t = first + static_cast<double>(i);
        out[i] *= SinCycle(Phase(t, halfF[i], halfFLow[i], sr, inverse));
        const double scale = fullScale + std::fabs(gain[i]);
        margin[i] += scale * (t * kTwoPi * inverse * (halfFError[i] + std::fabs(halfF[i]) * kArgumentError));
    }
}

// Frequency modulation with every value from the program: the sweep centre (aux) and
// half its width (aux2), with their errors.
__attribute__((target("avx2,fma"))) void
VaryingSweep(double* __restrict out, double* __restrict margin, double first, uint32_t count,
             const double* __restrict f, const double* __restrict fLow, const double* __restrict fError,
             const double* __restrict centre, const double* __restrict centreError, const double* __restrict halfOffset,
             const double* __restrict halfOffsetError, const double* __restrict gain, double sr, double fullScale) {
    const double inverse = 1.0 / sr;
    for (uint32_t i = 0; i < count; ++i) {
        const double t = first + static_cast<double>(i);
        const double sweep = SinCycle(Phase(t, f[i], fLow[i], sr, inverse)) * halfOffset[i] + centre[i];
        const double sineError =
            t * kTwoPi * inverse * (fError[i] + std::fabs(f[i]) * kArgumentError) + kSweepSineError;
        const double sweepError = std::fabs(halfOffset[i]) * sineError + halfOffsetError[i] + centreError[i] +
                                  8 * (std::fabs(centre[i]) + std::fabs(halfOffset[i])) * 2.220446049250313e-16;
        out[i] = SinCycle(Phase(t, sweep, 0, sr, inverse)) * gain[i];
        const double scale = fullScale + std::fabs(gain[i]);
        margin[i] += scale * (t * kTwoPi * inverse * (sweepError + std::fabs(sweep) * kArgumentError));
    }
}

// a + b as a pair, each given as a pair.
__attribute__((target("avx2,fma"))) void AddPairs(const double* __restrict aHi, const double* __restrict aLo,
                                                  const double* __restrict aError, const double* __restrict bHi,
                                                  const double* __restrict bLo, const double* __restrict bError,
                                                  double* __restrict hi, double* __restrict lo,
                                                  double* __restrict error, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const double sum = aHi[i] + bHi[i];
        const double bv = sum - aHi[i];
        const double err = (aHi[i] - (sum - bv)) + (bHi[i] - bv);
        hi[i] = sum;
        lo[i] = err + aLo[i] + bLo[i];
        error[i] = aError[i] + bError[i] + std::fabs(sum) * 1e-30;
    }
}

Scratch& ScratchFor(SynthState& state) {
    if (!state.Scratch) state.Scratch = std::make_shared<FastScratch>();
    return *state.Scratch;
}

// The plain evaluation's current values at frame `index` of the buffer, from the
// stretches the program's curves followed.
void SetProgramValuesAt(SynthState& state, Scratch& s, uint32_t index, size_t* cursors) {
    long double* values[kSlotCount] = {&state.Freq,      &state.Volume, &state.BinauralCarrier,
                                       &state.AMCarrier, &state.FMBase, &state.FMOffset};
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (s.sampled[slot]) *values[slot] = CurveValueAt(s.segments[slot], cursors[slot], index);
}

// Rounds the fast values, takes the plain formula where they are too near a half,
// and lays the samples down.
void Finish(SynthState& state, int kind, Scratch& s, uint8_t* buffer) {
    const uint32_t first = state.SamplePosition, count = state.BufferSamples;
    const bool twoTones = kind == 1 || kind == 4;
    const double* right = twoTones ? s.right.data() : s.left.data();
    RoundChannels(s.left.data(), right, s.margin.data(), s.leftInt.data(), s.rightInt.data(), s.nearHalf.data(), count);
    size_t cursors[kSlotCount] = {};
    for (uint32_t word = 0; word * 64 < count; ++word) {
        for (uint64_t bits = s.nearHalf[word]; bits != 0; bits &= bits - 1) {
            const uint32_t i = word * 64 + static_cast<uint32_t>(__builtin_ctzll(bits));
            if (state.Program) SetProgramValuesAt(state, s, i, cursors);
            const FrameValues exact = ReferenceFrame(state, kind, first + i, kind >= 4 ? s.noise[i] : 0.0);
            s.leftInt[i] = RoundToInt(exact.left);
            s.rightInt[i] = RoundToInt(exact.right);
        }
    }
    // The current values end where the plain evaluation leaves them.
    if (state.Program) UpdateCurrentValues(state, kind, first + count - 1);
    Pack(state.Format, s.leftInt.data(), s.rightInt.data(), count, buffer);
}

// Program mode: the six values follow the program's curves frame by frame.
bool FillProgramEffectFast(SynthState& state, int kind, uint8_t* buffer) {
    const uint32_t first = state.SamplePosition, count = state.BufferSamples;
    const ProgramSnapshot& program = *state.Program;
    const ProgramBinding& b = state.Binding;
    const uint32_t rate = state.Format.SamplesPerSec;
    Scratch& s = ScratchFor(state);
    s.sampled.fill(false);
    const auto sample = [&](ValueSlot slot, int index, long double scale, const CurveOutput& out) {
        SampleCurve(program.Parameters[index], program.Header.Long, rate, first, count, scale, out);
        s.sampled[slot] = true;
    };
    // A value in double-double, divided as the plain formula divides it. One the program
    // does not have keeps what it was: the same extended quotient, split exactly.
    const auto pairCurve = [&](ValueSlot slot, int index, long double current, long double divisor, double* value,
                               double* low, double* error) {
        if (index >= 0) return sample(slot, index, divisor, CurveOutput{value, low, error, &s.segments[slot]});
        const long double quotient = current / divisor;
        const double hi = static_cast<double>(quotient);
        std::fill_n(value, count, hi);
        std::fill_n(low, count, static_cast<double>(quotient - hi));
        std::fill_n(error, count, 0.0);
    };
    // A value in double precision, times a factor.
    const auto doubleCurve = [&](ValueSlot slot, int index, long double current, long double factor, double* value,
                                 double* error) {
        if (index >= 0) return sample(slot, index, factor, CurveOutput{value, nullptr, error, &s.segments[slot]});
        const double product = static_cast<double>(current * factor);
        std::fill_n(value, count, product);
        std::fill_n(error, count, std::fabs(product) * kDoubleRounding);
    };
    const auto zero = [&](double* value, double* low, double* error) {
        std::fill_n(value, count, 0.0);
        std::fill_n(low, count, 0.0);
        std::fill_n(error, count, 0.0);
    };

    const double sr = rate;
    const long double aExt = static_cast<long double>((uint64_t{1} << (state.Format.BitsPerSample - 1)) - 1);
    const double a = static_cast<double>(aExt);
    // The gain a x volume / 100, and the margin its own error leaves.
    doubleCurve(kSlotVolume, b.Volume, state.Volume, aExt / 100, s.gain.data(), s.gainError.data());
    for (uint32_t i = 0; i < count; ++i)
        s.margin[i] = 2 * a * kFixedError + s.gainError[i] + std::fabs(s.gain[i]) * kExtendedRounding;
    // The frequency in hertz.
    pairCurve(kSlotFreq, b.Freq, state.Freq, 100, s.f.data(), s.fLow.data(), s.fError.data());
    if (kind >= 4)
        DrawNoise(state, s.noise.data(), count);
    else
        std::fill_n(s.noise.data(), count, 0.0);
    switch (kind) {
    case 1:
        pairCurve(kSlotBinaural, b.BinauralCarrier, state.BinauralCarrier, 1, s.x1.data(), s.x1Low.data(),
                  s.x1Error.data());
        AddPairs(s.x1.data(), s.x1Low.data(), s.x1Error.data(), s.f.data(), s.fLow.data(), s.fError.data(), s.x2.data(),
                 s.x2Low.data(), s.x2Error.data(), count);
        VaryingTone(s.left.data(), s.margin.data(), first, count, s.x1.data(), s.x1Low.data(), s.x1Error.data(),
                    s.noise.data(), s.gain.data(), sr, a);
        VaryingTone(s.right.data(), s.margin.data(), first, count, s.x2.data(), s.x2Low.data(), s.x2Error.data(),
                    s.noise.data(), s.gain.data(), sr, a);
        break;
    case 2:
    case 5:
        if (kind == 2)
            pairCurve(kSlotAM, b.AMCarrier, state.AMCarrier, 1, s.x1.data(), s.x1Low.data(), s.x1Error.data());
        else
            zero(s.x1.data(), s.x1Low.data(), s.x1Error.data());
        for (uint32_t i = 0; i < count; ++i) { // halving is exact
            s.x2[i] = s.f[i] / 2;
            s.x2Low[i] = s.fLow[i] / 2;
            s.x2Error[i] = s.fError[i] / 2;
        }
        VaryingTone(s.left.data(), s.margin.data(), first, count, s.x1.data(), s.x1Low.data(), s.x1Error.data(),
                    s.noise.data(), s.gain.data(), sr, a);
        VaryingEnvelope(s.left.data(), s.margin.data(), first, count, s.x2.data(), s.x2Low.data(), s.x2Error.data(),
                        s.gain.data(), sr, a);
        break;
    case 3:
        // The sweep's centre base + offset / 2 (x1) and half its width (x2), in double
        // precision as the plain formula holds the sweep.
        doubleCurve(kSlotFMBase, b.FMBase, state.FMBase, 1, s.x1.data(), s.x1Error.data());
        doubleCurve(kSlotFMOffset, b.FMOffset, state.FMOffset, 1, s.x2.data(), s.x2Error.data());
        for (uint32_t i = 0; i < count; ++i) {
            const double half = s.x2[i] / 2;
            const double centre = s.x1[i] + half;
            s.x2Error[i] = s.x2Error[i] / 2 + std::fabs(half) * 1.2e-16;
            s.x1Error[i] = s.x1Error[i] + s.x2Error[i] + std::fabs(centre) * 2.3e-16;
            s.x1[i] = centre;
            s.x2[i] = half;
        }
        VaryingSweep(s.left.data(), s.margin.data(), first, count, s.f.data(), s.fLow.data(), s.fError.data(),
                     s.x1.data(), s.x1Error.data(), s.x2.data(), s.x2Error.data(), s.gain.data(), sr, a);
        break;
    case 4:
        zero(s.x1.data(), s.x1Low.data(), s.x1Error.data());
        VaryingTone(s.left.data(), s.margin.data(), first, count, s.x1.data(), s.x1Low.data(), s.x1Error.data(),
                    s.noise.data(), s.gain.data(), sr, a);
        VaryingTone(s.right.data(), s.margin.data(), first, count, s.f.data(), s.fLow.data(), s.fError.data(),
                    s.noise.data(), s.gain.data(), sr, a);
        break;
    default:
        return false;
    }
    Finish(state, kind, s, buffer);
    return true;
}

} // namespace

bool FastSynthesisAvailable() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}

bool FillEffectFast(SynthState& state, int kind, uint8_t* buffer) {
    if (!FastSynthesisAvailable() || kind < 1 || kind > 5) return false;
    const uint32_t first = state.SamplePosition, count = state.BufferSamples;
    if (uint64_t{first} + count > (uint64_t{1} << 32)) return false; // the clock wraps inside: once a day
    if (state.Program) return FillProgramEffectFast(state, kind, buffer);
    UpdateCurrentValues(state, kind, first); // settings mode: the same values for the whole buffer
    const long double f = state.Freq / 100;
    const long double volume = state.Volume / 100;
    if (!(f >= 0) || !(volume >= 0) || state.BinauralCarrier < 0 || state.AMCarrier < 0 || state.FMBase < 0 ||
        state.FMOffset < 0)
        return false;

    if (FillPeriodic(state, kind, buffer)) return true;

    Scratch& s = ScratchFor(state);
    const double sr = state.Format.SamplesPerSec;
    const long double aExt = static_cast<long double>((uint64_t{1} << (state.Format.BitsPerSample - 1)) - 1);
    const double a = static_cast<double>(aExt);
    const double gain = static_cast<double>(aExt * volume);
    const double base = a * kFixedError;
    std::fill_n(s.margin.data(), count, 2 * base);
    if (kind >= 4) DrawNoise(state, s.noise.data(), count);

    switch (kind) {
    case 1:
        FixedTone(s.left.data(), s.margin.data(), first, count, SplitExtended(state.BinauralCarrier), sr, gain, a);
        FixedTone(s.right.data(), s.margin.data(), first, count, SplitExtended(state.BinauralCarrier + f), sr, gain, a);
        break;
    case 2:
        FixedTone(s.left.data(), s.margin.data(), first, count, SplitExtended(state.AMCarrier), sr, gain, a);
        Envelope(s.left.data(), s.margin.data(), first, count, SplitExtended(f / 2), sr, a);
        break;
    case 3:
        SweepTone(s.left.data(), s.margin.data(), first, count, SplitExtended(f), state.FMBase, state.FMOffset, sr,
                  gain, a);
        break;
    case 4:
        NoiseTone(s.left.data(), s.margin.data(), s.noise.data(), first, count, Split{0, 0}, sr, gain, a);
        NoiseTone(s.right.data(), s.margin.data(), s.noise.data(), first, count, SplitExtended(f), sr, gain, a);
        break;
    case 5:
        NoiseTone(s.left.data(), s.margin.data(), s.noise.data(), first, count, Split{0, 0}, sr, gain, a);
        Envelope(s.left.data(), s.margin.data(), first, count, SplitExtended(f / 2), sr, a);
        break;
    default:
        return false;
    }
    Finish(state, kind, s, buffer);
    return true;
}

} // namespace sonavis
