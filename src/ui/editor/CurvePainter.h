#pragma once
// Draws the curve view and its two axes, each whole into an off-screen image that the
// widgets copy to the screen in one step. The yellow of the markers is drawn nowhere
// else, so the image also tells where a marker lies under the mouse.
#include <QImage>

#include <cstdint>

#include "programs/CurveAxes.h"
#include "programs/CurveGeometry.h"
#include "programs/ProgramModel.h"

namespace sonavis {

inline constexpr QRgb kBackgroundColour = 0xFF000000;
inline constexpr QRgb kFrameColour = 0xFFFFFFFF;
inline constexpr QRgb kPositionColour = 0xFFFF0000;
inline constexpr QRgb kCurveColour = 0xFF008000;
inline constexpr QRgb kMarkerColour = 0xFFFFFF00;

// The curve of `parameter` in a view `width` x scale.ViewHeight(), with the position line
// at `positionMs`.
QImage PaintCurve(const ProgramParameter& parameter, const CurveScale& scale, int width, uint32_t positionMs);

// The width in pixels of a continuous curve's line: one in a view of ordinary size,
// more as the view grows, so the curve keeps its weight on a large screen.
int CurveThickness(int viewHeight);

// The value axis beside a view of `scale`, as high as the view: a continuous
// parameter's numbers on the grid lines, a discrete one's item names on their bands.
QImage PaintValueAxis(const ProgramParameter& parameter, const CurveScale& scale, int width);
// The width the names of a discrete parameter's items want beside a view `viewHeight`
// high, at most `most`.
int DiscreteValueAxisWidth(const ProgramParameter& parameter, int viewHeight, int most);
QImage PaintTimeAxis(uint32_t programLongSec, int width, int height, int valueAxisWidth, int graphLeft, int graphRight);

// Text extents in the axes' font, Arial of the given character height.
TextExtent MeasureAxisText(int cellHeight, const std::string& text);

} // namespace sonavis
