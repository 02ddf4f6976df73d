#include "FastEffects.h"

#include <array>
#include <cmath>
#include <vector>

namespace sonavis {
namespace {

// Why the fast value may be trusted: the plain formula computes its sine's argument
// t x 2 pi / (SR / x) with three extended roundings (and pi itself rounded), so it may
// differ from the true 2 pi x t / SR by a few parts in 2^64 of the argument; its sine,
// products and roundings add a few parts in 2^64 of full scale. The fast value has its
// phase exact to about 2^-53 of a cycle and its sine to a few units in 2^-53. So where
// the fast value lies further than
//     A x (argument x 2^-59 + 2^-44)
// from the nearest half (the two error bounds with room to spare), both round alike.
constexpr double kArgumentError = 1.0 / 576460752303423488.0; // 2^-59
constexpr double kFixedError = 1.0 / 17592186044416.0;        // 2^-44
constexpr double kTwoPi = 6.283185307179586476925286766559;

struct Scratch {
    std::array<double, AudioBufferSize> left, right, margin;
    std::array<double, AudioBufferSize> noise;
    std::array<int32_t, AudioBufferSize> leftInt, rightInt;
    std::array<uint8_t, AudioBufferSize> nearHalf;
};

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
    double s = -1.0 / 25852016738884976640000.0;          // -1/23!
    s = std::fma(s, z, 1.0 / 51090942171709440000.0);    // 1/21!
    s = std::fma(s, z, -1.0 / 121645100408832000.0);     // -1/19!
    s = std::fma(s, z, 1.0 / 355687428096000.0);         // 1/17!
    s = std::fma(s, z, -1.0 / 1307674368000.0);          // -1/15!
    s = std::fma(s, z, 1.0 / 6227020800.0);              // 1/13!
    s = std::fma(s, z, -1.0 / 39916800.0);               // -1/11!
    s = std::fma(s, z, 1.0 / 362880.0);                  // 1/9!
    s = std::fma(s, z, -1.0 / 5040.0);                   // -1/7!
    s = std::fma(s, z, 1.0 / 120.0);                     // 1/5!
    s = std::fma(s, z, -1.0 / 6.0);                      // -1/3!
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

// Rounds each value, and marks those too close to a half to trust.
__attribute__((target("avx2,fma"))) void RoundChannel(const double* values, const double* margin, int32_t* out,
                                                       uint8_t* nearHalf, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const double v = values[i];
        out[i] = static_cast<int32_t>(std::nearbyint(v));
        nearHalf[i] |= std::fabs(v - std::floor(v) - 0.5) <= margin[i];
    }
}

// Lays the rounded samples down in the stream's format.
void Pack(const PcmFormat& format, const int32_t* left, const int32_t* right, uint32_t count, uint8_t* buffer) {
    if (format.BitsPerSample == 16 && format.Channels == 2) {
        for (uint32_t i = 0; i < count; ++i) {
            const auto l = static_cast<uint16_t>(left[i]), r = static_cast<uint16_t>(right[i]);
            buffer[4 * i] = static_cast<uint8_t>(l);
            buffer[4 * i + 1] = static_cast<uint8_t>(l >> 8);
            buffer[4 * i + 2] = static_cast<uint8_t>(r);
            buffer[4 * i + 3] = static_cast<uint8_t>(r >> 8);
        }
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        PutSample(format, buffer, i, left[i], 0);
        PutSample(format, buffer, i, right[i], 1);
    }
}

// One sine channel per frame: y = sin(2 pi x t / SR) x gain, for a fixed x.
__attribute__((target("avx2,fma"))) void FixedTone(double* out, double* margin, double first, uint32_t count,
                                                    Split x, double sr, double gain, double fullScale) {
    const double perFrame = kTwoPi * std::fabs(x.hi) / sr * kArgumentError * fullScale;
    for (uint32_t i = 0; i < count; ++i) {
        const double t = first + static_cast<double>(i);
        out[i] = SinCycle(Phase(t, x.hi, x.lo, sr, 1.0 / sr)) * gain;
        margin[i] += t * perFrame;
    }
}

// Multiplies by a sine of half a cycle's rate: the envelope of the modulation effects.
__attribute__((target("avx2,fma"))) void Envelope(double* out, double* margin, double first, uint32_t count,
                                                   Split halfF, double sr, double fullScale) {
    const double perFrame = kTwoPi * std::fabs(halfF.hi) / sr * kArgumentError * fullScale;
    for (uint32_t i = 0; i < count; ++i) {
        const double t = first + static_cast<double>(i);
        out[i] *= SinCycle(Phase(t, halfF.hi, halfF.lo, sr, 1.0 / sr));
        margin[i] += t * perFrame;
    }
}

// Noise: x = d for each frame, or d + F.
__attribute__((target("avx2,fma"))) void NoiseTone(double* out, double* margin, const double* noise, double first,
                                                    uint32_t count, Split add, double sr, double gain,
                                                    double fullScale) {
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
__attribute__((target("avx2,fma"))) void SweepTone(double* out, double* margin, double first, uint32_t count,
                                                    Split f, long double base, long double offset, double sr,
                                                    double gain, double fullScale) {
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

Scratch& ScratchFor(SynthState& state) {
    if (!state.Scratch) state.Scratch = std::make_shared<FastScratch>();
    return *reinterpret_cast<Scratch*>(state.Scratch->bytes.data());
}

} // namespace

bool FastSynthesisAvailable() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}

bool FillEffectFast(SynthState& state, int kind, uint8_t* buffer) {
    static_assert(sizeof(Scratch) <= sizeof(FastScratch::bytes));
    if (!FastSynthesisAvailable() || state.Program || kind < 1 || kind > 5) return false;
    const uint32_t first = state.SamplePosition, count = state.BufferSamples;
    if (uint64_t{first} + count > (uint64_t{1} << 32)) return false; // the clock wraps inside: once a day
    UpdateCurrentValues(state, kind, first); // settings mode: the same values for the whole buffer
    const long double f = state.Freq / 100;
    const long double volume = state.Volume / 100;
    if (!(f >= 0) || !(volume >= 0) || state.BinauralCarrier < 0 || state.AMCarrier < 0 || state.FMBase < 0 ||
        state.FMOffset < 0)
        return false;

    Scratch& s = ScratchFor(state);
    const double sr = state.Format.SamplesPerSec;
    const long double aExt = static_cast<long double>((uint64_t{1} << (state.Format.BitsPerSample - 1)) - 1);
    const double a = static_cast<double>(aExt);
    const double gain = static_cast<double>(aExt * volume);
    const double base = a * kFixedError;
    std::fill_n(s.margin.data(), count, 2 * base);
    if (kind >= 4)
        for (uint32_t i = 0; i < count; ++i) s.noise[i] = NoiseFrequency(state);

    switch (kind) {
    case 1:
        FixedTone(s.left.data(), s.margin.data(), first, count, SplitExtended(state.BinauralCarrier), sr, gain, a);
        FixedTone(s.right.data(), s.margin.data(), first, count, SplitExtended(state.BinauralCarrier + f), sr, gain,
                  a);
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
    default: return false;
    }
    const bool twoTones = kind == 1 || kind == 4;
    const double* right = twoTones ? s.right.data() : s.left.data();
    std::fill_n(s.nearHalf.data(), count, uint8_t{0});
    RoundChannel(s.left.data(), s.margin.data(), s.leftInt.data(), s.nearHalf.data(), count);
    RoundChannel(right, s.margin.data(), s.rightInt.data(), s.nearHalf.data(), count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!s.nearHalf[i]) continue;
        const FrameValues exact = ReferenceFrame(state, kind, first + i, kind >= 4 ? s.noise[i] : 0.0);
        s.leftInt[i] = RoundToInt(exact.left);
        s.rightInt[i] = RoundToInt(exact.right);
    }
    Pack(state.Format, s.leftInt.data(), s.rightInt.data(), count, buffer);
    return true;
}

} // namespace sonavis
