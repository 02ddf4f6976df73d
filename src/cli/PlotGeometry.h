#pragma once
// Where the program editor's curve view puts program time and stored values, for
// pictures drawn without a window. The functions carry the editor's names and
// arithmetic (its time and value conversions, marker sizes, step bars and grid), so
// the plot draws what the editor shows.
// TODO(editor): once the editor's windowless geometry is on main, include
// "programs/CurveGeometry.h" instead and drop this file; the calls stay as they are.
#include <cstdint>

#include "programs/ProgramModel.h"

namespace sonavis::cli {

struct CurveScale {
    int graphLeft = 0;
    int graphRight = 0;
    int height = 0;        // of the curve view
    uint32_t lengthMs = 0; // Long x 1000
    bool discrete = false;
    int32_t minValue = 0;
    int32_t maxValue = 0;

    int32_t Choices() const { return maxValue - minValue + 1; }
};

CurveScale ScaleFor(const ProgramParameter& parameter, uint32_t programLongSec, int graphLeft, int graphRight,
                    int height);
int TimeToX(const CurveScale& scale, int64_t timeMs);
int ValueToY(const CurveScale& scale, int32_t value);
// Half the side of a point marker: Round(H / 30) / 2 for a continuous curve's circles,
// Round(H / 20) / 2 for a discrete curve's squares.
double MarkerRadius(int height, bool discrete);

// A box in pixels; right and bottom lie just outside it.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
PixelBox MarkerBox(int x, int y, double radius);
// The bar of band `value` of a discrete curve between two times.
PixelBox StepBar(const CurveScale& scale, int64_t fromMs, int64_t toMs, int32_t value);
// y of horizontal grid line `d`: ValueDivisions lines of a continuous curve, the band
// borders of a discrete one.
int GridLineY(const CurveScale& scale, int d, int valueDivisions);

inline constexpr int kValueDivisions = 6;
inline constexpr int kTimeDivisions = 5;

} // namespace sonavis::cli
