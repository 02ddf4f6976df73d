#pragma once
// Where `plot` puts each parameter's panel in its picture: a title line, the value axis
// on the left, the curve view, the time axis below. Plain numbers, so a test finds the
// curve's pixels without drawing.
#include <QRect>

#include <algorithm>

namespace sonavis::cli {

inline constexpr int kPlotTitleHeight = 22;
inline constexpr int kPlotTimeAxisHeight = 20;
inline constexpr int kPlotMinValueAxisWidth = 36;
inline constexpr int kPlotColumns = 3;                                  // of the grid of all twelve
inline constexpr int kDefaultPlotWidth = 800, kDefaultPlotHeight = 400; // one parameter
inline constexpr int kDefaultGridWidth = 1500, kDefaultGridHeight = 1000;

struct PlotPanel {
    QRect title, valueAxis, curve, timeAxis;
    int graphLeft = 0, graphRight = 0; // in the curve view, by the editor's layout rule
};

// `valueAxisWidth` 0 takes the editor's share (a 25th of the width, at least enough
// for four digits); discrete parameters ask for the width of their item names.
inline PlotPanel LayOutPanel(const QRect& cell, int valueAxisWidth = 0) {
    PlotPanel panel;
    const int axis = valueAxisWidth > 0 ? valueAxisWidth : std::max(kPlotMinValueAxisWidth, cell.width() / 25);
    panel.title = QRect(cell.left(), cell.top(), cell.width(), kPlotTitleHeight);
    const int curveTop = cell.top() + kPlotTitleHeight;
    const int curveHeight = cell.height() - kPlotTitleHeight - kPlotTimeAxisHeight;
    panel.valueAxis = QRect(cell.left(), curveTop, axis, curveHeight);
    panel.curve = QRect(cell.left() + axis, curveTop, cell.width() - axis, curveHeight);
    panel.timeAxis = QRect(cell.left(), curveTop + curveHeight, cell.width(), kPlotTimeAxisHeight);
    panel.graphLeft = panel.curve.width() / 100;
    panel.graphRight = panel.curve.width() - panel.graphLeft;
    return panel;
}

// The cell of parameter `index` (0..11) in the grid of all twelve.
inline QRect GridCell(int index, int width, int height) {
    const int rows = (12 + kPlotColumns - 1) / kPlotColumns;
    const int w = width / kPlotColumns, h = height / rows;
    return QRect(index % kPlotColumns * w, index / kPlotColumns * h, w, h);
}

} // namespace sonavis::cli
