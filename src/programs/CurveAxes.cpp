/*
 * Computes texts and pixel positions for the labels of both axes, and the readout under the mouse,
 * without drawing anything. The two fitting functions choose a character height; ValueAxisLabels
 * takes such a height and measures each text at it to align the text by its right edge. Positions
 * are rounded by RoundDivHalfEven, as in the curve's own geometry. PointerReadout runs the other
 * way, from pixels through YToValue and XToTime. No state is kept between calls.
 */
#include "programs/CurveAxes.h"

#include <QCoreApplication>

#include <algorithm>

#include "programs/Cp1251.h"

namespace sonavis {

int FitValueAxisFont(int boxWidth, int boxHeight, int valueDivisions, const MeasureText& measure) {
    // valueDivisions must not be 0. A box 300 high with 6 divisions starts at 50 and shrinks until
    // "9" measures at most 25; at 1 the loop gives up, whether or not the texts fit.
    int cell = boxHeight / valueDivisions;
    while (cell > 1 &&
           (measure(cell, "999").width > boxWidth - 2 || measure(cell, "9").height > boxHeight / (valueDivisions * 2)))
        --cell;
    return cell;
}

int FitTimeAxisFont(int boxWidth, int boxHeight, int timeDivisions, const MeasureText& measure) {
    int cell = boxHeight;
    while (cell > 1 &&
           (measure(cell, "9").height > boxHeight - 2 || measure(cell, "9999").width > boxWidth / (timeDivisions * 2)))
        --cell;
    return cell;
}

std::vector<AxisLabel> ValueAxisLabels(const ProgramParameter& parameter, int boxWidth, int boxHeight,
                                       int valueDivisions, int cellHeight, const MeasureText& measure) {
    std::vector<AxisLabel> labels;
    const int64_t h = boxHeight;
    if (!parameter.Discrete) {
        // Subtracted in 64 bits because a range can be wider than int32_t holds. The step stays in
        // stored units and Divider applies only to the text, so 780 with Divider 100 is labelled
        // 8.
        const int64_t step =
            RoundDivHalfEven(int64_t{parameter.MaxValue} - parameter.MinValue, std::max(valueDivisions, 1));
        int64_t v = parameter.MinValue;
        for (int d = 0; d <= valueDivisions; ++d) {
            const std::string text = std::to_string(RoundDivHalfEven(v, std::max(parameter.Divider, 1)));
            const TextExtent extent = measure(cellHeight, text);
            labels.push_back(
                AxisLabel{text, boxWidth - extent.width,
                          static_cast<int>(h - RoundDivHalfEven(d * h, std::max(valueDivisions, 1)) - extent.height)});
            v += step;
        }
        return labels;
    }
    const int64_t n = std::max(parameter.MaxValue - parameter.MinValue + 1, 1);
    for (int64_t c = 0; c < n; ++c) {
        const std::string text = std::to_string(parameter.MinValue + c);
        const TextExtent extent = measure(cellHeight, text);
        // H - Round(text height / 2 + (H / n) x c + H / n / 2), as one fraction.
        const int64_t centre = RoundDivHalfEven(extent.height * n + 2 * h * c + h, 2 * n);
        labels.push_back(AxisLabel{text, boxWidth - extent.width - boxWidth / 4, static_cast<int>(h - centre)});
    }
    return labels;
}

std::vector<TimeTick> TimeAxisTicks(uint32_t programLongSec, int valueAxisWidth, int graphLeft, int graphRight,
                                    int boxHeight, int timeDivisions) {
    std::vector<TimeTick> ticks;
    const int64_t divisions = std::max(timeDivisions, 1);
    const int64_t stepSec = RoundDivHalfEven(programLongSec, divisions);
    int64_t s = 0;
    // The program's end gets no tick: 120 s in 5 divisions gives 0, 24, 48, 72 and 96.
    for (int64_t c = 0; c < divisions; ++c) {
        const int x = valueAxisWidth + graphLeft +
                      static_cast<int>(RoundDivHalfEven(int64_t{graphRight - graphLeft} * c, divisions));
        ticks.push_back(TimeTick{std::to_string(s), x, static_cast<int>(RoundDivHalfEven(boxHeight, 5))});
        s += stepSec;
    }
    return ticks;
}

namespace {

// Fixed point with "." whatever the locale says, from whole numbers.
std::string ValueText(const ProgramParameter& parameter, int32_t value) {
    const bool decimals = parameter.Divider > 1;
    const int64_t hundredths = RoundDivHalfEven(int64_t{value} * (decimals ? 100 : 1), std::max(parameter.Divider, 1));
    if (!decimals) return std::to_string(hundredths);
    // The sign is handled apart from the digits: -5 hundredths has a whole part of 0, which cannot
    // carry the minus of "-0.05".
    const int64_t whole = (hundredths < 0 ? -hundredths : hundredths);
    char fraction[3] = {static_cast<char>('0' + whole % 100 / 10), static_cast<char>('0' + whole % 10), '\0'};
    return (hundredths < 0 ? "-" : "") + std::to_string(whole / 100) + "." + fraction;
}

} // namespace

std::string PointerReadout(const ProgramParameter& parameter, uint32_t programLongSec, const CurveScale& scale, int x,
                           int y) {
    const bool inside = y >= 0 && y < scale.ViewHeight() && x >= 0 && x <= scale.graphRight;
    int32_t value;
    // The two axes are limited separately: above the view the value is MaxValue while the time
    // still follows x.
    if (inside || (y >= 0 && y < scale.ViewHeight()))
        value = YToValue(scale, y);
    else
        value = y < 0 ? parameter.MaxValue : parameter.MinValue;
    int64_t seconds;
    if (!inside && x < 0)
        seconds = 0;
    else if (!inside && x >= scale.graphRight)
        seconds = programLongSec;
    else
        seconds = RoundDivHalfEven(XToTime(scale, x), 1000);
    return ValueText(parameter, value) + " " + ShownUnits(parameter) + "  " + std::to_string(seconds) + " " +
           QCoreApplication::translate("sonavis::CurveAxes", kSecondsUnit).toStdString();
}

} // namespace sonavis
