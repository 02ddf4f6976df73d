#pragma once
// Where a program curve stands at one frame: the two break points around it, found by
// the whole-millisecond rule, and the straight line between them. The plain
// evaluation and the fast curve sampler both use this, so they agree to the bit.
#include <cstdint>

#include "programs/ProgramModel.h"

namespace sonavis {

// Left and right ends of a stretch, in frames and values, in extended precision.
struct ProgramStretch {
    long double tl = 0, vl = 0, tr = 0, vr = 0;
};

// The whole millisecond a frame (position within the program) is compared in.
int64_t ProgramMsAt(uint64_t position, long double sampleRate);

// The stretch for millisecond `ms` of a program n frames long (n > 0).
ProgramStretch FindProgramStretch(const ProgramParameter& parameter, int64_t ms, long double sampleRate, uint64_t n);

// vl + (position - tl) x (vr - vl) / (tr - tl), or vl where the stretch has no width.
long double ProgramStretchValue(const ProgramStretch& stretch, long double position);

} // namespace sonavis
