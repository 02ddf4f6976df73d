#pragma once
// Where the editor's curve view puts program time and stored values: the layout of the
// curve page, the four conversions between the model and pixels, and the size of the
// point markers. Plain functions, so the view's arithmetic is tested without a window.
#include <cstdint>

#include "programs/ProgramModel.h"

namespace sonavis {

// Round(numerator / denominator) with halves to the even neighbour, exactly;
// `denominator` > 0.
int64_t RoundDivHalfEven(int64_t numerator, int64_t denominator);

// The editor window's boxes in pixels, from its client size and the client size of the
// area between the curve page's top and bottom panels.
struct CurvePageLayout {
    int pageControlWidth = 0;
    int pageControlHeight = 0;
    int trackBarWidth = 0;
    int valueAxisWidth = 0; // the value axis along the curve's left
    int curveWidth = 0;     // the curve view itself
    int curveHeight = 0;
    int timeAxisHeight = 0; // the time axis below both
    int graphLeft = 0;      // x of program time 0 in the curve view
    int graphRight = 0;     // x of the program's end
};

inline constexpr int kPageControlLeft = 5;
inline constexpr int kPageControlTop = 35;
inline constexpr int kTrackBarLeft = 60;

// The page control's size for a window client of this size.
CurvePageLayout LayOutPageControl(int clientWidth, int clientHeight);
// The rest, once the area between the curve page's panels is known; `valueAxisWidth`,
// when not 0, instead of the design's share (the names of a discrete parameter's items).
CurvePageLayout LayOutCurvePage(CurvePageLayout layout, int areaWidth, int areaHeight, int valueAxisWidth = 0);

// What the conversions need of the view and the selected parameter.
struct CurveScale {
    int graphLeft = 0;
    int graphRight = 0;
    int height = 0;        // of the curve view
    uint32_t lengthMs = 0; // Long x 1000
    bool discrete = false;
    int32_t minValue = 0;
    int32_t maxValue = 0;
    // Room above and below the value range, so markers at the limits show whole: the
    // range runs from y = top to top + height in a view ViewHeight() high.
    int top = 0;

    int32_t Choices() const { return maxValue - minValue + 1; }
    int ViewHeight() const { return height + 2 * top; }
};

CurveScale ScaleFor(const ProgramParameter& parameter, uint32_t programLongSec, int graphLeft, int graphRight,
                    int height);
// The same for a view `viewHeight` high that keeps room for whole markers above and
// below a continuous curve's range (a discrete curve's markers sit inside its bands).
CurveScale ScaleWithMarkerRoom(const ProgramParameter& parameter, uint32_t programLongSec, int graphLeft,
                               int graphRight, int viewHeight);

int TimeToX(const CurveScale& scale, int64_t timeMs);
// 0 left of graphLeft; beyond the program's end right of graphRight.
int64_t XToTime(const CurveScale& scale, int x);
int ValueToY(const CurveScale& scale, int32_t value);
// Always within minValue..maxValue.
int32_t YToValue(const CurveScale& scale, int y);

// Half the side of a point marker: Round(H / 30) / 2 for a continuous curve's circles,
// Round(H / 20) / 2 for a discrete curve's squares.
double MarkerRadius(int height, bool discrete);

// A marker's box around (x, y); right and bottom lie just outside it.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};
PixelBox MarkerBox(int x, int y, double radius);

// The bar of band `value` of a discrete curve between two times.
PixelBox StepBar(const CurveScale& scale, int64_t fromMs, int64_t toMs, int32_t value);

// y of the horizontal grid line `d`: ValueDivisions lines of a continuous curve, the
// band borders of a discrete one.
int GridLineY(const CurveScale& scale, int d, int valueDivisions);

} // namespace sonavis
