#include "audio/synthesis/CurveSampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sonavis {

long double CurveValueAt(const std::vector<CurveSegment>& segments, size_t& cursor, uint32_t index) {
    if (cursor >= segments.size() || segments[cursor].begin > index) cursor = 0;
    while (cursor + 1 < segments.size() && segments[cursor + 1].begin <= index)
        ++cursor;
    const CurveSegment& segment = segments[cursor];
    return ProgramStretchValue(segment.stretch, static_cast<long double>(segment.position + (index - segment.begin)));
}

} // namespace sonavis
