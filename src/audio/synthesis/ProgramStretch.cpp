#include "audio/synthesis/ProgramStretch.h"

#include <cmath>

namespace sonavis {
namespace {

long double PointFrame(const BreakPoint& point, long double sampleRate) {
    return static_cast<long double>(point.Time) / 1000 * sampleRate;
}

} // namespace

int64_t ProgramMsAt(uint64_t position, long double sampleRate) {
    return static_cast<int64_t>(nearbyintl(static_cast<long double>(position) / sampleRate * 1000));
}

ProgramStretch FindProgramStretch(const ProgramParameter& parameter, int64_t ms, long double sampleRate, uint64_t n) {
    // The walk keeps the last point at or before `ms` and stops at the first at or after
    // it, in the order the points are stored; their frames are worked out once, after.
    const BreakPoint* left = nullptr;
    const BreakPoint* right = nullptr;
    for (const BreakPoint& point : parameter.BreakPoints) {
        if (ms >= int64_t{point.Time}) left = &point;
        if (ms <= int64_t{point.Time}) {
            right = &point;
            break;
        }
    }
    ProgramStretch s;
    s.vl = parameter.StartValue;
    if (left) {
        s.tl = PointFrame(*left, sampleRate);
        s.vl = left->Value;
    }
    if (right) {
        s.tr = PointFrame(*right, sampleRate);
        s.vr = right->Value;
    }
    if (s.tr == 0) { // no point to the right, or one at the very start
        s.tr = static_cast<long double>(n);
        s.vr = parameter.EndValue;
    }
    return s;
}

long double ProgramStretchValue(const ProgramStretch& s, long double position) {
    if (s.tl == s.tr) return s.vl;
    return s.vl + (position - s.tl) * (s.vr - s.vl) / (s.tr - s.tl);
}

} // namespace sonavis
