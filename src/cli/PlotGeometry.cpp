/*
 * Turns program time and parameter values into pixels of the curve view, where y grows downward
 * from the top. ScaleFor gathers the limits into a CurveScale, which the time, value, bar and grid
 * functions then read. Times and continuous values use exact integer rounding; bands, markers and
 * grid lines go through floating point.
 */
#include "cli/PlotGeometry.h"

#include <cmath>

namespace sonavis::cli {
namespace {

// Round(numerator / denominator), halves to the even neighbour, exactly; denominator > 0.
int64_t RoundDivHalfEven(int64_t numerator, int64_t denominator) {
    int64_t quotient = numerator / denominator, remainder = numerator % denominator;
    // C++ division cuts toward zero, so a negative remainder is moved up to make the quotient a
    // floor: -7 / 2 gives -3 and -1, then -4 and 1.
    if (remainder < 0) {
        remainder += denominator;
        --quotient;
    }
    // A tie goes up only from an odd quotient: 5 / 2 stays at 2, while 7 / 2 goes from 3 to 4.
    if (2 * remainder > denominator || (2 * remainder == denominator && (quotient & 1) != 0)) ++quotient;
    return quotient;
}

} // namespace

CurveScale ScaleFor(const ProgramParameter& parameter, uint32_t programLongSec, int graphLeft, int graphRight,
                    int height) {
    return CurveScale{graphLeft,          graphRight,        height, programLongSec * 1000u, parameter.Discrete,
                      parameter.MinValue, parameter.MaxValue};
}

int TimeToX(const CurveScale& scale, int64_t timeMs) {
    // A program of zero length would divide by zero below, so its times all fall on the left edge.
    if (scale.lengthMs == 0) return scale.graphLeft;
    return static_cast<int>(RoundDivHalfEven(timeMs * (scale.graphRight - scale.graphLeft), scale.lengthMs) +
                            scale.graphLeft);
}

int ValueToY(const CurveScale& scale, int32_t value) {
    const int h = scale.height;
    if (scale.discrete) {
        // The point sits in the middle of its band: with height 300 and 3 choices a band is 100
        // high, and value 0 gives y 250.
        const double band = static_cast<double>(h) / scale.Choices();
        return h - RoundHalfEven(value * band + band / 2);
    }
    // A span of at least 1 avoids dividing by zero when the minimum equals the maximum.
    const int64_t span = std::max<int64_t>(1, int64_t{scale.maxValue} - scale.minValue);
    return h - static_cast<int>(RoundDivHalfEven((int64_t{value} - scale.minValue) * h, span));
}

double MarkerRadius(int height, bool discrete) {
    // The full side is rounded before it is halved, so the radius can end in .5: a continuous
    // curve at height 330 gives 11, then 5.5.
    return RoundHalfEven(height / (discrete ? 20.0 : 30.0)) / 2.0;
}

PixelBox MarkerBox(int x, int y, double radius) {
    return PixelBox{RoundHalfEven(x - radius), RoundHalfEven(y - radius), RoundHalfEven(x + radius),
                    RoundHalfEven(y + radius)};
}

PixelBox StepBar(const CurveScale& scale, int64_t fromMs, int64_t toMs, int32_t value) {
    const int h = scale.height, n = scale.Choices();
    return PixelBox{TimeToX(scale, fromMs) + 1, h - RoundHalfEven(static_cast<double>(value) * h / n),
                    TimeToX(scale, toMs), h - RoundHalfEven((value + 1.0) * h / n - 1)};
}

int GridLineY(const CurveScale& scale, int d, int valueDivisions) {
    const int divisions = scale.discrete ? scale.Choices() : valueDivisions;
    return scale.height - RoundHalfEven(static_cast<double>(d) * scale.height / divisions);
}

} // namespace sonavis::cli
