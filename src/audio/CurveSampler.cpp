/*
 * Evaluates a parameter's piecewise linear curve for consecutive frames, wrapping at the program's
 * end, and gives each value an error bound. SampleCurve cuts the frames into runs that do not
 * wrap, and each run into stretches that share one line, then fills each stretch with one of three
 * loops. The caller's `low` array picks the precision: with it, values come as double-double
 * pairs, without it as plain doubles. The recorded segments let CurveValueAt evaluate a single
 * frame again later in long double.
 */
#include "CurveSampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sonavis {
namespace {

// The first millisecond after `ms` at which the walk may come out differently.
int64_t NextBoundary(const TParameter& parameter, int64_t ms) {
    // Scans all points, so their order does not matter; the maximum means no point lies ahead.
    // With points at 0, 500 and 2000, 700 gives 2000, but 500 gives 501, because the stretch may
    // change right after a point.
    int64_t next = std::numeric_limits<int64_t>::max();
    for (const BreakPoint& point : parameter.BreakPoints) {
        const int64_t time = point.Time;
        if (time == ms) return ms + 1;
        if (time > ms) next = std::min(next, time);
    }
    return next;
}

// The plain evaluation rounds a few times in extended precision (2^-64 each); the
// double-double here is far closer than that.
constexpr double kRelative = 1.0 / 1152921504606846976.0; // 2^-60
// Dividing by the divisor, in the plain evaluation and here: a rounding each.
constexpr double kDivision = 1.0 / 4611686018427387904.0; // 2^-62
// A curve in double precision: a handful of roundings of 2^-53.
constexpr double kDoubleRelative = 1.0 / 1125899906842624.0; // 2^-50

// A number kept as the unevaluated sum hi + lo, where lo holds what rounding to hi lost.
struct Pair {
    double hi, lo;
};
Pair Split(long double value) {
    const double hi = static_cast<double>(value);
    return Pair{hi, static_cast<double>(value - hi)};
}

// (vl + (p - tl) x slope) / divisor over `frames` frames from position `pos`, in
// double-double.
__attribute__((target("avx2,fma"))) void PairStretch(const ProgramStretch& s, long double divisor, uint64_t pos,
                                                     uint32_t frames, double* __restrict out, double* __restrict low,
                                                     double* __restrict bound) {
    const Pair tl = Split(s.tl);
    // Needs tr different from tl; SampleCurve sends stretches without width to ConstantStretch.
    const Pair slope = Split((s.vr - s.vl) / (s.tr - s.tl) / divisor);
    const Pair base = Split(s.vl / divisor);
    const double fixed = static_cast<double>((fabsl(s.vl) + fabsl(s.vr - s.vl)) / divisor);
    const double start = static_cast<double>(pos); // exact: below 2^53
    for (uint32_t k = 0; k < frames; ++k) {
        const double p = start + static_cast<double>(k);
        // d = p - tl exactly as a pair.
        const double dHi = p - tl.hi;
        // Recovers the rounding error of the subtraction above: bv is the part of -tl.hi that
        // reached dHi, and the next line adds up what both operands lost. This relies on strict
        // floating-point order; a compiler allowed to reassociate would reduce it to zero.
        const double bv = dHi - p;
        const double dLo = ((p - (dHi - bv)) + (-tl.hi - bv)) - tl.lo;
        // d x slope as a pair.
        const double prodHi = dHi * slope.hi;
        // The fused multiply-add yields the product's exact rounding error; the cross terms add
        // the low halves. dLo x slope.lo is left out as too small to matter.
        const double prodLo = std::fma(dHi, slope.hi, -prodHi) + dHi * slope.lo + dLo * slope.hi;
        // base + the product.
        const double sum = base.hi + prodHi;
        // The same error recovery, now for the sum.
        const double bs = sum - base.hi;
        const double err = (base.hi - (sum - bs)) + (prodHi - bs);
        out[k] = sum;
        // Kept apart from out[k]: the full value is out[k] + low[k].
        low[k] = err + prodLo + base.lo;
        // The bound grows with the size of the terms, not just of the result, since large terms
        // that cancel still leave their rounding errors behind.
        bound[k] = kRelative * (fixed + std::fabs(prodHi)) + kDivision * std::fabs(sum);
    }
}

// (vl + (p - tl) x slope) x factor over `frames` frames, in double precision.
__attribute__((target("avx2,fma"))) void DoubleStretch(const ProgramStretch& s, long double factor, uint64_t pos,
                                                       uint32_t frames, double* __restrict out,
                                                       double* __restrict bound) {
    const Pair tl = Split(s.tl);
    // Here the scale multiplies, whereas PairStretch divides by it: a scale of 100 turns 5 into
    // 500 here and into 0.05 there.
    const double slope = static_cast<double>((s.vr - s.vl) / (s.tr - s.tl) * factor);
    const double base = static_cast<double>(s.vl * factor);
    const double fixed = static_cast<double>((fabsl(s.vl) + fabsl(s.vr - s.vl)) * fabsl(factor));
    const double start = static_cast<double>(pos);
    for (uint32_t k = 0; k < frames; ++k) {
        const double p = start + static_cast<double>(k);
        const double dHi = p - tl.hi;
        const double bv = dHi - p;
        const double dLo = ((p - (dHi - bv)) + (-tl.hi - bv)) - tl.lo;
        const double product = (dHi + dLo) * slope;
        out[k] = base + product;
        bound[k] = kDoubleRelative * (fixed + std::fabs(product));
    }
}

// A stretch without width: its left value throughout.
void ConstantStretch(long double vl, long double scale, bool pair, uint32_t frames, double* out, double* low,
                     double* bound) {
    if (pair) {
        const Pair value = Split(vl / scale);
        std::fill_n(out, frames, value.hi);
        std::fill_n(low, frames, value.lo);
        // Dividing by 1 rounds nothing and the pair holds the quotient, so the bound is zero.
        std::fill_n(bound, frames, scale == 1 ? 0.0 : kDivision * std::fabs(value.hi));
    } else {
        const double value = static_cast<double>(vl * scale);
        std::fill_n(out, frames, value);
        std::fill_n(bound, frames, kDoubleRelative * std::fabs(value));
    }
}

} // namespace

void SampleCurve(const TParameter& parameter, uint32_t programLongSec, uint32_t sampleRate, uint32_t first,
                 uint32_t count, long double scale, const CurveOutput& out) {
    const bool pair = out.low != nullptr;
    if (out.segments) out.segments->clear();
    // Widened first, as the product can pass 32 bits: 86400 s at 96000 Hz is 8294400000 frames.
    const uint64_t n = uint64_t{programLongSec} * sampleRate;
    // A program without length has no frame to wrap to, and the remainder below would divide by
    // zero, so the start value fills the whole output.
    if (n == 0) {
        ConstantStretch(parameter.StartValue, scale, pair, count, out.value, out.low, out.error);
        if (out.segments)
            out.segments->push_back(
                CurveSegment{0, 0, ProgramStretch{0, static_cast<long double>(parameter.StartValue), 0, 0}});
        return;
    }
    const long double sr = sampleRate;
    uint32_t i = 0;
    while (i < count) {
        // With n = 1000, first = 900 and count = 300, the first run covers frames 900 to 999 and
        // the second 0 to 199. The sum is widened so that it cannot overflow before the remainder
        // is taken.
        const uint64_t runStart = (uint64_t{first} + i) % n;
        const uint32_t runLength = static_cast<uint32_t>(std::min<uint64_t>(count - i, n - runStart));
        uint32_t j = 0;
        while (j < runLength) {
            const uint64_t pos = runStart + j;
            const int64_t ms = ProgramMsAt(pos, sr);
            const ProgramStretch s = FindProgramStretch(parameter, ms, sr, n);
            // Frames up to the next boundary share this stretch (the millisecond never
            // decreases with the frame).
            const int64_t boundary = NextBoundary(parameter, ms);
            uint32_t end = runLength;
            if (boundary != std::numeric_limits<int64_t>::max() &&
                ProgramMsAt(runStart + runLength - 1, sr) >= boundary) {
                // Finds the first frame at or past the boundary. Frame j lies before it, so the
                // search starts at j + 1 and the stretch holds at least one frame; the last frame
                // of the run is known to have reached it, so a result exists.
                uint32_t low = j + 1, high = runLength - 1;
                while (low < high) {
                    const uint32_t mid = low + (high - low) / 2;
                    if (ProgramMsAt(runStart + mid, sr) >= boundary)
                        high = mid;
                    else
                        low = mid + 1;
                }
                end = low;
            }
            const uint32_t frames = end - j, at = i + j;
            if (out.segments) out.segments->push_back(CurveSegment{at, pos, s});
            double* low = pair ? out.low + at : nullptr;
            // Tested first, because both other loops divide by tr - tl.
            if (s.tl == s.tr)
                ConstantStretch(s.vl, scale, pair, frames, out.value + at, low, out.error + at);
            else if (pair)
                PairStretch(s, scale, pos, frames, out.value + at, low, out.error + at);
            else
                DoubleStretch(s, scale, pos, frames, out.value + at, out.error + at);
            j = end;
        }
        i += runLength;
    }
}

// Returns the curve's value without the scale given to SampleCurve. The list must not be empty,
// and the caller keeps `cursor` between calls: rising indexes only step forward, while a smaller
// index restarts from the first segment.
long double CurveValueAt(const std::vector<CurveSegment>& segments, size_t& cursor, uint32_t index) {
    if (cursor >= segments.size() || segments[cursor].begin > index) cursor = 0;
    while (cursor + 1 < segments.size() && segments[cursor + 1].begin <= index)
        ++cursor;
    const CurveSegment& segment = segments[cursor];
    // Counts from the segment's own program position, so wrapping needs no care here: with begin
    // 100 and position 0, index 120 is program frame 20.
    return ProgramStretchValue(segment.stretch, static_cast<long double>(segment.position + (index - segment.begin)));
}

} // namespace sonavis
