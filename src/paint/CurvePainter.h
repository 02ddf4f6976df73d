#pragma once
// Draws the curve view and its two axes: for the editor each whole into an off-screen
// image that the widgets copy to the screen in one step, for the command line's pictures
// onto any painter (an image, or an SVG file as lines and text). One look for both:
// black ground, white frame, grid and labels, green curve, yellow point markers. The
// yellow of the markers is drawn nowhere else, so the image also tells where a marker
// lies under the mouse.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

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
// The same view without a position line, its top left corner at `at`: on an image the
// pixels of PaintCurve, on any other device (an SVG file) as lines and shapes.
void DrawCurve(QPainter& painter, QPoint at, const ProgramParameter& parameter, const CurveScale& scale, int width);

// The width in pixels of a continuous curve's line: one in a view of ordinary size,
// more as the view grows, so the curve keeps its weight on a large screen.
int CurveThickness(int viewHeight);

// The value axis beside a view of `scale`, as high as the view: a continuous
// parameter's numbers on the grid lines, a discrete one's item names on their bands.
QImage PaintValueAxis(const ProgramParameter& parameter, const CurveScale& scale, int width);
// The same axis in `box` (as high as the view), a discrete parameter's items called
// `names` (from its lowest value up).
void DrawValueAxis(QPainter& painter, const QRect& box, const ProgramParameter& parameter, const CurveScale& scale,
                   const std::vector<std::string>& names);
// The width the names of a discrete parameter's items want beside a view `viewHeight`
// high, at most `most`.
int DiscreteValueAxisWidth(const ProgramParameter& parameter, int viewHeight, int most);
int DiscreteValueAxisWidth(const std::vector<std::string>& names, int viewHeight, int most);

// How the time axis reads its ticks: whole seconds as the editor shows them, or
// minutes:seconds as the command line's pictures do.
enum class TimeReading { Seconds, MinutesSeconds };

QImage PaintTimeAxis(uint32_t programLongSec, int width, int height, int valueAxisWidth, int graphLeft, int graphRight);
// The same axis in `box`, which runs under the value axis too.
void DrawTimeAxis(QPainter& painter, const QRect& box, uint32_t programLongSec, int valueAxisWidth, int graphLeft,
                  int graphRight, TimeReading reading);

// The axes' font, Arial of the given character height.
QFont AxisFont(int cellHeight);

// Text extents in the axes' font, Arial of the given character height.
TextExtent MeasureAxisText(int cellHeight, const std::string& text);

} // namespace sonavis
