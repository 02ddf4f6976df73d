#include "CurveSampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sonavis {
namespace {

// The whole millisecond the plain evaluation compares with break-point times.
int64_t MsAt(uint64_t pos, long double sr) {
    return static_cast<int64_t>(nearbyintl(static_cast<long double>(pos) / sr * 1000));
}

struct Stretch {
    long double tl = 0, vl = 0, tr = 0, vr = 0;
};

// The walk over the break points for one millisecond, as the plain evaluation does it.
Stretch StretchAt(const TParameter& parameter, int64_t ms, long double sr, uint64_t n) {
    Stretch s;
    s.vl = parameter.StartValue;
    for (const BreakPoint& point : parameter.BreakPoints) {
        const long double frame = static_cast<long double>(point.Time) / 1000 * sr;
        if (ms >= int64_t{point.Time}) {
            s.tl = frame;
            s.vl = point.Value;
        }
        if (ms <= int64_t{point.Time}) {
            s.tr = frame;
            s.vr = point.Value;
            break;
        }
    }
    if (s.tr == 0) {
        s.tr = static_cast<long double>(n);
        s.vr = parameter.EndValue;
    }
    return s;
}

// The first millisecond after `ms` at which the walk may come out differently.
int64_t NextBoundary(const TParameter& parameter, int64_t ms) {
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

// vl + (p - tl) x slope over `frames` frames from position `pos`, in double-double.
__attribute__((target("avx2,fma"))) void LinearStretch(const Stretch& s, uint64_t pos, uint32_t frames,
                                                       double* __restrict out, double* __restrict low,
                                                       double* __restrict bound) {
    const double tlHi = static_cast<double>(s.tl), tlLo = static_cast<double>(s.tl - tlHi);
    const long double slope = (s.vr - s.vl) / (s.tr - s.tl);
    const double slopeHi = static_cast<double>(slope), slopeLo = static_cast<double>(slope - slopeHi);
    const double vl = static_cast<double>(s.vl); // a whole number
    const double fixed = std::fabs(vl) + std::fabs(static_cast<double>(s.vr - s.vl));
    const double start = static_cast<double>(pos); // exact: below 2^53
    for (uint32_t k = 0; k < frames; ++k) {
        const double p = start + static_cast<double>(k);
        // d = p - tl exactly as a pair.
        const double dHi = p - tlHi;
        const double bv = dHi - p;
        const double dLo = ((p - (dHi - bv)) + (-tlHi - bv)) - tlLo;
        // d x slope as a pair.
        const double prodHi = dHi * slopeHi;
        const double prodLo = std::fma(dHi, slopeHi, -prodHi) + dHi * slopeLo + dLo * slopeHi;
        // vl + the product.
        const double sum = vl + prodHi;
        const double bs = sum - vl;
        const double err = (vl - (sum - bs)) + (prodHi - bs);
        out[k] = sum;
        low[k] = err + prodLo;
        bound[k] = kRelative * (fixed + std::fabs(prodHi));
    }
}

} // namespace

void SampleCurve(const TParameter& parameter, uint32_t programLongSec, uint32_t sampleRate, uint32_t first,
                 uint32_t count, double* value, double* lowPart, double* error) {
    const uint64_t n = uint64_t{programLongSec} * sampleRate;
    if (n == 0) {
        std::fill_n(value, count, static_cast<double>(parameter.StartValue));
        std::fill_n(lowPart, count, 0.0);
        std::fill_n(error, count, 0.0);
        return;
    }
    const long double sr = sampleRate;
    uint32_t i = 0;
    while (i < count) {
        const uint64_t runStart = (uint64_t{first} + i) % n;
        const uint32_t runLength = static_cast<uint32_t>(std::min<uint64_t>(count - i, n - runStart));
        uint32_t j = 0;
        while (j < runLength) {
            const uint64_t pos = runStart + j;
            const int64_t ms = MsAt(pos, sr);
            const Stretch s = StretchAt(parameter, ms, sr, n);
            // Frames up to the next boundary share this stretch (the millisecond never
            // decreases with the frame).
            const int64_t boundary = NextBoundary(parameter, ms);
            uint32_t low = j + 1, high = runLength;
            if (boundary != std::numeric_limits<int64_t>::max()) {
                while (low < high) {
                    const uint32_t mid = low + (high - low) / 2;
                    if (MsAt(runStart + mid, sr) >= boundary)
                        high = mid;
                    else
                        low = mid + 1;
                }
            } else {
                low = runLength;
            }
            const uint32_t frames = low - j;
            if (s.tl == s.tr) {
                std::fill_n(value + i + j, frames, static_cast<double>(s.vl));
                std::fill_n(lowPart + i + j, frames, 0.0);
                std::fill_n(error + i + j, frames, 0.0);
            } else {
                LinearStretch(s, pos, frames, value + i + j, lowPart + i + j, error + i + j);
            }
            j = low;
        }
        i += runLength;
    }
}

} // namespace sonavis
