/*
 * Splits a buffer's frames into segments that each follow one program stretch, then evaluates the
 * curve at single frames from that list. FindCurveSegments asks for the stretch once per segment
 * and finds where it ends by bisection. CurveValueAt reads the list through a cursor the caller
 * keeps, and needs at least one segment in it.
 */
#include "audio/synthesis/CurveSampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sonavis {
namespace {

// The first millisecond after `ms` at which the walk may come out differently.
int64_t NextBoundary(const ProgramParameter& parameter, int64_t ms) {
    int64_t next = std::numeric_limits<int64_t>::max();
    for (const BreakPoint& point : parameter.BreakPoints) {
        const int64_t time = point.Time;
        // With points at 500 and 900, ms 200 gives 500, 500 gives 501 and 501 gives 900: a point's
        // own millisecond stands alone.
        if (time == ms) return ms + 1;
        if (time > ms) next = std::min(next, time);
    }
    return next;
}

} // namespace

void FindCurveSegments(const ProgramParameter& parameter, uint32_t programLongSec, uint32_t sampleRate, uint32_t first,
                       uint32_t count, std::vector<CurveSegment>& segments) {
    segments.clear();
    const uint64_t n = uint64_t{programLongSec} * sampleRate;
    // A program of no length would make the modulo below divide by zero.
    if (n == 0) {
        segments.push_back(CurveSegment{0, 0, ProgramStretch{0, static_cast<long double>(parameter.StartValue), 0, 0}});
        return;
    }
    const long double sr = sampleRate;
    uint32_t i = 0;
    while (i < count) {
        const uint64_t runStart = (uint64_t{first} + i) % n;
        // With n = 1000, first = 900 and count = 300, the runs are 100 frames from 900, then 200
        // from 0.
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
                // Frame j lies before the boundary and the last frame at or past it, so the range
                // is never empty and each segment gets at least one frame.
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
            segments.push_back(CurveSegment{i + j, pos, s});
            j = end;
        }
        i += runLength;
    }
}

long double CurveValueAt(const std::vector<CurveSegment>& segments, size_t& cursor, uint32_t index) {
    // A cursor left from a longer list, or already past index, starts over.
    if (cursor >= segments.size() || segments[cursor].begin > index) cursor = 0;
    while (cursor + 1 < segments.size() && segments[cursor + 1].begin <= index)
        ++cursor;
    const CurveSegment& segment = segments[cursor];
    return ProgramStretchValue(segment.stretch, static_cast<long double>(segment.position + (index - segment.begin)));
}

} // namespace sonavis
