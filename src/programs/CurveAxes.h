#pragma once
// The labels of the curve view's value axis (left) and time axis (below), the font
// size that fits them, and the text that tells the value and time under the mouse.
// Texts are UTF-8; the font is measured through a function the window supplies.
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "programs/CurveGeometry.h"
#include "programs/ProgramModel.h"

namespace sonavis {

inline constexpr int kValueDivisions = 6;
inline constexpr int kTimeDivisions = 5;

struct TextExtent {
    int width = 0;
    int height = 0;
};
// The extent of `text` in the axis font with characters `cellHeight` pixels high.
using MeasureText = std::function<TextExtent(int cellHeight, const std::string& text)>;

// The largest character height, one pixel at a time down from the box's share, at
// which "999" fits the value axis's width and "9" half a division's height.
int FitValueAxisFont(int boxWidth, int boxHeight, int valueDivisions, const MeasureText& measure);
// The same for the time axis: "9" within its height less 2, "9999" within half a
// division's width.
int FitTimeAxisFont(int boxWidth, int boxHeight, int timeDivisions, const MeasureText& measure);

struct AxisLabel {
    std::string text;
    int x = 0; // top left corner of the text
    int y = 0;

    friend bool operator==(const AxisLabel&, const AxisLabel&) = default;
};

// The value axis of box `boxWidth` x `boxHeight` (as high as the curve view): one label
// per grid line of a continuous parameter, bottom on its line (the top one falls above
// the box), or one per band of a discrete parameter, centred on it.
std::vector<AxisLabel> ValueAxisLabels(const ProgramParameter& parameter, int boxWidth, int boxHeight,
                                       int valueDivisions, int cellHeight, const MeasureText& measure);

struct TimeTick {
    std::string text; // whole seconds
    int x = 0;        // of the tick; the text starts one pixel right of it
    int tickBottom = 0;

    friend bool operator==(const TimeTick&, const TimeTick&) = default;
};

// Ticks across the time axis, which runs under the value axis too.
std::vector<TimeTick> TimeAxisTicks(uint32_t programLongSec, int valueAxisWidth, int graphLeft, int graphRight,
                                    int boxHeight, int timeDivisions);

// Shown translated in this context (PointerReadout does so).
inline constexpr const char* kSecondsUnit = QT_TRANSLATE_NOOP("sonavis::CurveAxes", "сек.");
inline constexpr const char* kNoReadout = "----------------";

// "7.80 Гц  120 сек.": the value and the time under the mouse at (x, y) of the curve
// view; outside it, the nearest edge's value and time. Units in the windows' language.
std::string PointerReadout(const ProgramParameter& parameter, uint32_t programLongSec, const CurveScale& scale, int x,
                           int y);

} // namespace sonavis
