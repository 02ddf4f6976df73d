#pragma once
// A program curve over the frames of one buffer, in double precision, with for each
// frame a bound on its distance from the extended value ProgramValueAtSample gives.
// The stretch between two break points is found once per buffer (by the same
// millisecond rule the plain evaluation uses), not by walking the points every frame.
#include <cstdint>

#include "ScriptUtils.h"

namespace sonavis {

// Frames first .. first + count - 1, which must not pass 2^32. Each value is the
// unevaluated sum value + low, computed in double-double, so the
// bound is that of the plain extended evaluation itself. Needs FMA (the fast path's
// processors).
void SampleCurve(const TParameter& parameter, uint32_t programLongSec, uint32_t sampleRate, uint32_t first,
                 uint32_t count, double* value, double* low, double* error);

} // namespace sonavis
