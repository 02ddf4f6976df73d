#include "programs/CurveGeometry.h"

#include <algorithm>
#include <cmath>

namespace sonavis {

int64_t RoundDivHalfEven(int64_t numerator, int64_t denominator) {
    int64_t q = numerator / denominator;
    int64_t r = numerator % denominator;
    if (r < 0) { // floor division
        r += denominator;
        q -= 1;
    }
    const int64_t twice = 2 * r;
    if (twice > denominator || (twice == denominator && (q & 1) != 0)) ++q;
    return q;
}

CurvePageLayout LayOutPageControl(int clientWidth, int clientHeight) {
    CurvePageLayout layout;
    layout.pageControlWidth = clientWidth - kPageControlLeft - 5;
    layout.pageControlHeight = clientHeight - kPageControlTop - 5;
    return layout;
}

CurvePageLayout LayOutCurvePage(CurvePageLayout layout, int areaWidth, int areaHeight, int valueAxisWidth) {
    layout.trackBarWidth = areaWidth - kTrackBarLeft - 5;
    layout.valueAxisWidth = valueAxisWidth > 0 ? valueAxisWidth : layout.pageControlWidth / 25;
    layout.curveWidth = areaWidth - layout.valueAxisWidth;
    layout.timeAxisHeight = layout.pageControlHeight / 20;
    layout.curveHeight = areaHeight - layout.timeAxisHeight;
    layout.graphLeft = layout.curveWidth / 100;
    layout.graphRight = layout.curveWidth - layout.graphLeft;
    return layout;
}

CurveScale ScaleFor(const ProgramParameter& parameter, uint32_t programLongSec, int graphLeft, int graphRight,
                    int height) {
    return CurveScale{graphLeft,          graphRight,        height, programLongSec * 1000u, parameter.Discrete,
                      parameter.MinValue, parameter.MaxValue};
}

CurveScale ScaleWithMarkerRoom(const ProgramParameter& parameter, uint32_t programLongSec, int graphLeft,
                               int graphRight, int viewHeight) {
    CurveScale scale = ScaleFor(parameter, programLongSec, graphLeft, graphRight, viewHeight);
    if (parameter.Discrete) return scale;
    // Half a marker of the whole view's size and a pixel: the range's markers are no larger.
    scale.top = static_cast<int>(std::ceil(MarkerRadius(viewHeight, false))) + 1;
    scale.height = std::max(viewHeight - 2 * scale.top, 1);
    return scale;
}

// Every conversion below is an exact fraction rounded once, so a length of 99999 s or
// a value near the 32-bit limits never meets a floating-point half that is not one.
int TimeToX(const CurveScale& scale, int64_t timeMs) {
    const int64_t span = scale.graphRight - scale.graphLeft;
    const int64_t length = std::max<int64_t>(scale.lengthMs, 1);
    return static_cast<int>(RoundDivHalfEven(timeMs * span + int64_t{scale.graphLeft} * length, length));
}

int64_t XToTime(const CurveScale& scale, int x) {
    if (x <= scale.graphLeft) return 0;
    const int64_t span = std::max(scale.graphRight - scale.graphLeft, 1);
    return RoundDivHalfEven(int64_t{x - scale.graphLeft} * scale.lengthMs, span);
}

int ValueToY(const CurveScale& scale, int32_t value) {
    const int64_t h = scale.height;
    if (scale.discrete) {
        // The centre of band `value` of n equal bands counted from the bottom.
        const int64_t n = std::max(scale.Choices(), 1);
        return scale.top + static_cast<int>(h - RoundDivHalfEven((2 * int64_t{value} + 1) * h, 2 * n));
    }
    const int64_t range = std::max<int64_t>(int64_t{scale.maxValue} - scale.minValue, 1);
    return scale.top + static_cast<int>(h - RoundDivHalfEven((int64_t{value} - scale.minValue) * h, range));
}

int32_t YToValue(const CurveScale& scale, int y) {
    y -= scale.top;
    const int64_t h = std::max(scale.height, 1);
    int64_t value;
    if (scale.discrete) {
        value = (h - y) * int64_t{scale.Choices()} / h + scale.minValue; // the band under y, cut toward zero
    } else {
        const int64_t range = int64_t{scale.maxValue} - scale.minValue;
        value = RoundDivHalfEven((h - y) * range + int64_t{scale.minValue} * h, h);
    }
    if (value > scale.maxValue) value = scale.maxValue;
    if (value < scale.minValue) value = scale.minValue;
    return static_cast<int32_t>(value);
}

double MarkerRadius(int height, bool discrete) {
    return static_cast<double>(RoundDivHalfEven(height, discrete ? 20 : 30)) / 2.0;
}

PixelBox MarkerBox(int x, int y, double radius) {
    return PixelBox{RoundHalfEven(x - radius), RoundHalfEven(y - radius), RoundHalfEven(x + radius),
                    RoundHalfEven(y + radius)};
}

PixelBox StepBar(const CurveScale& scale, int64_t fromMs, int64_t toMs, int32_t value) {
    const int64_t h = scale.height;
    const int64_t n = std::max(scale.Choices(), 1);
    // From the band's lower border to one pixel inside its upper one, Round((v + 1) x
    // H / n - 1) taken as one fraction so the rounding is that of the whole.
    return PixelBox{TimeToX(scale, fromMs) + 1,
                    scale.top + static_cast<int>(h - RoundDivHalfEven(int64_t{value} * h, n)), TimeToX(scale, toMs),
                    scale.top + static_cast<int>(h - RoundDivHalfEven((int64_t{value} + 1) * h - n, n))};
}

int GridLineY(const CurveScale& scale, int d, int valueDivisions) {
    const int64_t parts = scale.discrete ? std::max(scale.Choices(), 1) : std::max(valueDivisions, 1);
    return scale.top + static_cast<int>(scale.height - RoundDivHalfEven(int64_t{d} * scale.height, parts));
}

} // namespace sonavis
