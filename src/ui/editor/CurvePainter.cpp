/*
 * Renders a parameter's curve, its value axis and the time axis into images, each started afresh
 * on black with nothing kept between calls. PaintCurve draws from back to front: position line,
 * frame and grid, then the curve with its markers, so later parts cover earlier ones. Pixel
 * positions come from the scale and the geometry helpers, while both axes first fit a font size
 * and then draw with that same font. CurveView finds markers and empty background by comparing
 * pixel colours in the finished curve image, so these must stay exact, unblended values.
 */
#include "ui/editor/CurvePainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <climits>
#include <vector>

#include "programs/Cp1251.h"

namespace sonavis {
namespace {

QFont AxisFont(int cellHeight) {
    QFont font(QStringLiteral("Arial"));
    // Qt does not accept a pixel size of zero or less.
    font.setPixelSize(std::max(cellHeight, 1));
    return font;
}

QImage BlackImage(int width, int height) {
    // A zero width or height would give a null image, on which a painter cannot start; a box not
    // yet laid out gets one pixel instead.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(kBackgroundColour);
    return image;
}

// Markers are copied from prepared pictures: ten thousand points cost ten thousand
// copies rather than ten thousand rasterised ellipses. Half-even rounding of the box
// makes its size depend on the parity of x and y, so there are up to four pictures.
class MarkerPictures {
public:
    MarkerPictures(double radius, bool square) : radius_(radius), square_(square) {}

    void Draw(QPainter& painter, int x, int y) {
        const PixelBox box = MarkerBox(x, y, radius_);
        painter.drawImage(box.left, box.top, Picture(box.right - box.left, box.bottom - box.top));
    }

private:
    const QImage& Picture(int width, int height) {
        // The pictures are told apart by size alone, as radius and shape are fixed for the object.
        // The returned reference lasts only until the next picture is added, which may move the
        // vector's contents, so Draw uses it at once.
        for (const QImage& picture : pictures_)
            if (picture.width() == width && picture.height() == height) return picture;
        // The alpha channel keeps the corners around an ellipse transparent, so the curve and grid
        // under a marker stay visible there.
        QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        const QRect rect(0, 0, width - 1, height - 1); // the outline covers width x height
        painter.setBrush(QColor::fromRgb(kMarkerColour));
        painter.setPen(QColor::fromRgb(square_ ? kCurveColour : kMarkerColour));
        if (square_)
            painter.drawRect(rect);
        else
            painter.drawEllipse(rect);
        // The painter must let go of the picture before it is moved into the vector.
        painter.end();
        pictures_.push_back(std::move(picture));
        return pictures_.back();
    }

    double radius_;
    bool square_;
    std::vector<QImage> pictures_;
};

} // namespace

QImage PaintCurve(const ProgramParameter& parameter, const CurveScale& scale, int width, uint32_t positionMs) {
    const int h = scale.height;
    QImage image = BlackImage(width, h);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const int positionX = TimeToX(scale, positionMs);
    painter.setPen(QColor::fromRgb(kPositionColour));
    painter.drawLine(positionX, 0, positionX, h);

    painter.setPen(QColor::fromRgb(kFrameColour));
    painter.drawLine(scale.graphLeft, 0, scale.graphLeft, h);
    painter.drawLine(scale.graphRight, 0, scale.graphRight, h);
    painter.drawLine(0, h - 1, width, h - 1);
    const int lines = scale.discrete ? scale.Choices() - 1 : kValueDivisions;
    for (int d = 0; d <= lines; ++d) {
        const int y = GridLineY(scale, d, kValueDivisions);
        painter.drawLine(0, y, width, y);
    }

    const auto& points = parameter.BreakPoints;
    if (!parameter.Discrete) {
        QPolygon line;
        // The start and end values are not break points but are drawn as vertices at the two edges
        // of the graph: 3 break points give 5 vertices and up to 5 markers.
        line.reserve(static_cast<int>(points.size()) + 2);
        line << QPoint(scale.graphLeft, ValueToY(scale, parameter.StartValue));
        for (const BreakPoint& point : points)
            line << QPoint(TimeToX(scale, point.Time), ValueToY(scale, point.Value));
        line << QPoint(scale.graphRight, ValueToY(scale, parameter.EndValue));
        painter.setPen(QColor::fromRgb(kCurveColour));
        painter.drawPolyline(line);

        MarkerPictures markers(MarkerRadius(h, false), false);
        // A starting value far outside the view, so that the first marker is drawn.
        QPoint last(INT_MIN, INT_MIN);
        for (const QPoint& at : line) {
            // A marker on the same pixel as the one before it would draw the same pixels.
            if (at == last) continue;
            markers.Draw(painter, at.x(), at.y());
            last = at;
        }
        return image;
    }

    MarkerPictures markers(MarkerRadius(h, true), true);
    // tp and vp hold the time and value of the step still open; each break point closes it and
    // opens the next. With a start value of 2, points (1000, 0) and (3000, 1) and a length of
    // 5000, the bars are 0-1000 at 2, 1000-3000 at 0 and 3000-5000 at 1, with markers at 0, 1000
    // and 3000. EndValue plays no part here.
    int64_t tp = 0;
    int32_t vp = parameter.StartValue;
    const auto step = [&](int64_t until) {
        const PixelBox bar = StepBar(scale, tp, until, vp);
        // A QRect built from two corners includes both, hence the -1: edges 10 and 20 fill pixels
        // 10 to 19. The min and max accept a bar whose edges come in either order.
        painter.fillRect(QRect(QPoint(std::min(bar.left, bar.right), std::min(bar.top, bar.bottom)),
                               QPoint(std::max(bar.left, bar.right) - 1, std::max(bar.top, bar.bottom) - 1)),
                         QColor::fromRgb(kCurveColour));
        markers.Draw(painter, TimeToX(scale, tp), ValueToY(scale, vp));
    };
    for (const BreakPoint& point : points) {
        step(point.Time);
        tp = point.Time;
        vp = point.Value;
    }
    step(scale.lengthMs);
    return image;
}

// The font fitting measures through this function, so it has to use the same AxisFont as the
// painting, or the fitted text would not match what is drawn.
TextExtent MeasureAxisText(int cellHeight, const std::string& text) {
    const QFontMetrics metrics(AxisFont(cellHeight));
    return TextExtent{metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

QImage PaintValueAxis(const ProgramParameter& parameter, int width, int height) {
    QImage image = BlackImage(width, height);
    QPainter painter(&image);
    const int cell = FitValueAxisFont(width, height, kValueDivisions, MeasureAxisText);
    const QFont font = AxisFont(cell);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(kFrameColour));
    const QFontMetrics metrics(font);
    // Labels are placed by their top edge, but drawText expects the baseline, so the ascent is
    // added.
    for (const AxisLabel& label : ValueAxisLabels(parameter, width, height, kValueDivisions, cell, MeasureAxisText))
        painter.drawText(label.x, label.y + metrics.ascent(), QString::fromStdString(label.text));
    // Units are stored in Windows-1251 and fromStdString expects UTF-8, so they are converted
    // first.
    if (!parameter.Discrete)
        painter.drawText(3, 1 + metrics.ascent(), QString::fromStdString(Utf8FromCp1251(parameter.Units)));
    return image;
}

QImage PaintTimeAxis(uint32_t programLongSec, int width, int height, int valueAxisWidth, int graphLeft,
                     int graphRight) {
    QImage image = BlackImage(width, height);
    QPainter painter(&image);
    const int cell = FitTimeAxisFont(width, height, kTimeDivisions, MeasureAxisText);
    const QFont font = AxisFont(cell);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(kFrameColour));
    const QFontMetrics metrics(font);
    for (const TimeTick& tick :
         TimeAxisTicks(programLongSec, valueAxisWidth, graphLeft, graphRight, height, kTimeDivisions)) {
        // The text starts one pixel right of its tick so that the line does not run through it.
        painter.drawText(tick.x + 1, 1 + metrics.ascent(), QString::fromStdString(tick.text));
        painter.drawLine(tick.x, 0, tick.x, tick.tickBottom);
    }
    const QString unit = QString::fromUtf8(kSecondsUnit);
    // Right-aligned with a 4 pixel margin: in a width of 600, a unit 10 pixels wide starts at 586.
    painter.drawText(width - metrics.horizontalAdvance(unit) - 4, metrics.ascent(), unit);
    return image;
}

} // namespace sonavis
