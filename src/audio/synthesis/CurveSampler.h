#pragma once
// A program curve over the frames of one buffer, in double precision, with for each
// frame a bound on its distance from the extended value the plain evaluation gives.
// The stretch between two break points is found once per buffer (by the same
// millisecond rule the plain evaluation uses), not by walking the points every frame.
#include <cstdint>
#include <vector>

#include "audio/synthesis/ProgramStretch.h"
#include "programs/ProgramModel.h"

namespace sonavis {

// Frames `begin` onwards of the buffer follow `stretch`; frame begin + k is at
// `position + k` within the program.
struct CurveSegment {
    uint32_t begin = 0;
    uint64_t position = 0;
    ProgramStretch stretch;
};

struct CurveOutput {
    double* value = nullptr;
    // With a low part, value + low is the curve divided by the divisor (exactly as the
    // plain evaluation divides it) in double-double; without one, value alone is the
    // curve times the factor, in double precision.
    double* low = nullptr;
    double* error = nullptr;
    // Where given: the stretches the frames follow, for the plain evaluation of single frames.
    std::vector<CurveSegment>* segments = nullptr;
};

// The stretches a curve follows over frames first .. first + count - 1 of the sample
// clock (which must not pass 2^32): one segment per stretch, in frame order, split
// where a repeating program starts again.
void FindCurveSegments(const ProgramParameter& parameter, uint32_t programLongSec, uint32_t sampleRate, uint32_t first,
                       uint32_t count, std::vector<CurveSegment>& segments);

// SampleCurve(parameter, programLongSec, sampleRate, first, count, scale, out) fills
// `out` for one buffer; it is compiled with each copy of the fast synthesis
// (CurveSampling.inc), which alone calls it.

// The plain extended value at buffer frame `index`, from the segments SampleCurve
// recorded. `cursor` remembers the segment last used: frames asked for in increasing
// order cost one step each.
long double CurveValueAt(const std::vector<CurveSegment>& segments, size_t& cursor, uint32_t index);

} // namespace sonavis
