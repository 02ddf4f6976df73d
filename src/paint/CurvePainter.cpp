/*
 * Draws a stimulation parameter's curve and its value and time axes, either into fresh images or
 * onto a caller's painter. For an image, the position line, frame and grid go through QPainter
 * first; then that painter is ended and curve, bars and markers are written straight into the
 * pixel rows, so the later layers cover the earlier. Other devices get the same places as
 * polylines, rectangles and ellipses. Both axis images are made by running the painter versions on
 * a black image. Fonts are fitted with the same text measure that the drawing uses, so what was
 * fitted is what appears.
 */
#include "paint/CurvePainter.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>

#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_set>
#include <vector>

#include "programs/Cp1251.h"
#include "programs/ProgramEdits.h"

namespace sonavis {

// A pixel size must be above zero for QFont to accept it, so a height of 0 or less, from a view
// with hardly any room, becomes 1.
QFont AxisFont(int cellHeight) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(cellHeight, 1));
    return font;
}

namespace {

// At least 1 x 1, because a QImage without area is null and no painter can begin on it. The 32-bit
// format is what lets RowWriter treat each row as an array of QRgb.
QImage BlackImage(int width, int height) {
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(kBackgroundColour);
    return image;
}

// Writes straight into the image's rows: ten thousand markers and bars cost ten
// thousand short row fills rather than ten thousand trips through the paint engine.
class RowWriter {
public:
    // Keeps a bare pointer into the image, so the image must outlive the writer and must not be
    // replaced or resized meanwhile; its pixels have to be 32 bits wide.
    explicit RowWriter(QImage& image)
        : bits_(image.bits()), stride_(image.bytesPerLine()), width_(image.width()), height_(image.height()) {}

    void Fill(int y, int x0, int x1, QRgb colour) { // x0..x1 inclusive
        if (y < 0 || y >= height_) return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width_ - 1);
        if (x1 < x0) return;
        QRgb* row = reinterpret_cast<QRgb*>(bits_ + static_cast<std::ptrdiff_t>(y) * stride_);
        if (x1 - x0 < 16) {
            for (int x = x0; x <= x1; ++x)
                row[x] = colour;
            return;
        }
        // A long run is copied from a row of the colour: the library's copy moves many
        // pixels a step.
        std::memcpy(row + x0, SolidRow(colour) + x0, static_cast<std::size_t>(x1 - x0 + 1) * sizeof(QRgb));
    }

    // `pixels` into row y from x on, clipped to the image.
    void Copy(int y, int x, const std::vector<QRgb>& pixels) {
        if (y < 0 || y >= height_) return;
        // Clips both ends in image columns. Ten pixels at x = -3 give from = 0 and to = 7, so
        // pixels 3 to 9 of the stretch land in columns 0 to 6.
        const int from = std::max(x, 0);
        const int to = std::min(x + static_cast<int>(pixels.size()), width_); // exclusive
        if (to <= from) return;
        QRgb* row = reinterpret_cast<QRgb*>(bits_ + static_cast<std::ptrdiff_t>(y) * stride_);
        const QRgb* source = pixels.data() - x;
        if (to - from < 16) {
            for (int i = from; i < to; ++i)
                row[i] = source[i];
            return;
        }
        std::memcpy(row + from, source + from, static_cast<std::size_t>(to - from) * sizeof(QRgb));
    }

    // A one-pixel line including both ends (Bresenham); a column's vertical run is
    // filled directly.
    void Line(int x0, int y0, int x1, int y1, QRgb colour) {
        // A vertical line is cut to the image before the loop, so one far outside costs nothing:
        // its first row then lies beyond its last and no pixel is written.
        if (x0 == x1) {
            if (x0 < 0 || x0 >= width_) return;
            for (int y = std::max(std::min(y0, y1), 0), last = std::min(std::max(y0, y1), height_ - 1); y <= last; ++y)
                reinterpret_cast<QRgb*>(bits_ + static_cast<std::ptrdiff_t>(y) * stride_)[x0] = colour;
            return;
        }
        // dx is kept positive and dy negative, and `error` holds their running balance. From (0,0)
        // to (3,1): dx = 3, dy = -1, error = 2, and the pixels are (0,0), (1,0), (2,1), (3,1).
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        while (true) {
            // Each pixel is tested by itself and steps outside the image are still walked, so a
            // line that leaves the view keeps the same slope and pixels inside it. Moving the end
            // points to the border instead could shift them.
            if (x0 >= 0 && x0 < width_ && y0 >= 0 && y0 < height_)
                reinterpret_cast<QRgb*>(bits_ + static_cast<std::ptrdiff_t>(y0) * stride_)[x0] = colour;
            if (x0 == x1 && y0 == y1) return;
            // Taken once per step: both tests below must see the balance from before either
            // changes it. When both hold, the line moves diagonally.
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x0 += sx;
            }
            if (twice <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }

    // The sides must come ordered: a box with right <= left or bottom <= top, also after clipping,
    // draws nothing. Callers whose boxes may be turned round sort the sides first.
    void FillRect(int left, int top, int right, int bottom, QRgb colour) { // right, bottom outside
        left = std::max(left, 0);
        right = std::min(right, width_);
        top = std::max(top, 0);
        bottom = std::min(bottom, height_);
        if (right <= left || bottom <= top) return;
        // Row by row: most bars of a long discrete curve are a pixel or two wide.
        uchar* line = bits_ + static_cast<std::ptrdiff_t>(top) * stride_;
        for (int y = top; y < bottom; ++y, line += stride_) {
            QRgb* row = reinterpret_cast<QRgb*>(line);
            for (int x = left; x < right; ++x)
                row[x] = colour;
        }
    }

private:
    const QRgb* SolidRow(QRgb colour) {
        for (auto& [rowColour, row] : solidRows_)
            if (rowColour == colour) return row.data();
        solidRows_.emplace_back(colour, std::vector<QRgb>(static_cast<std::size_t>(std::max(width_, 1)), colour));
        return solidRows_.back().second.data();
    }

    uchar* bits_;
    // Bytes from one row to the next, which may include padding; rows are therefore found by byte
    // arithmetic on `bits_` and only then read as QRgb.
    qsizetype stride_;
    int width_;
    int height_;
    std::vector<std::pair<QRgb, std::vector<QRgb>>> solidRows_;
};

// A marker as the paint engine draws it, kept as the opaque stretches of its rows, each
// copied in one step. Half-even rounding of the box makes its size depend on the
// parity of x and y, so there are up to four shapes.
class MarkerPictures {
public:
    MarkerPictures(double radius, bool square) : radius_(radius), square_(square) {}

    // The box is worked out anew for each place, since its size can change with x and y; the
    // picture of that size is then laid at the box's top left corner, and Copy clips what hangs
    // over the image.
    void Draw(RowWriter& rows, int x, int y) {
        const PixelBox box = MarkerBox(x, y, radius_);
        for (const Stretch& stretch : Shape(box.right - box.left, box.bottom - box.top))
            rows.Copy(box.top + stretch.y, box.left + stretch.x, stretch.pixels);
    }

private:
    struct Stretch {
        int y, x;
        std::vector<QRgb> pixels;
    };
    struct Picture {
        int width, height;
        std::vector<Stretch> stretches;
    };

    // Drawn on first demand and kept by size alone, which is enough because one object has one
    // radius and one kind of marker. The reference points into `pictures_`, so it holds only until
    // the next call adds a picture; Draw is done with it before then.
    const std::vector<Stretch>& Shape(int width, int height) {
        for (const Picture& picture : pictures_)
            if (picture.width == width && picture.height == height) return picture.stretches;
        // Starts transparent, so that after drawing the alpha tells the marker's own pixels from
        // the corners around an ellipse, which must leave the curve below visible.
        QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const QRect rect(0, 0, width - 1, height - 1); // the outline covers width x height
        painter.setBrush(QColor::fromRgb(kMarkerColour));
        painter.setPen(QColor::fromRgb(square_ ? kCurveColour : kMarkerColour));
        if (square_)
            painter.drawRect(rect);
        else
            painter.drawEllipse(rect);
        painter.end();
        Picture picture{width, height, {}};
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Only fully opaque pixels are kept, as Copy replaces pixels and cannot blend. The
                // painter draws without antialiasing, so no half-covered edge is lost.
                if (qAlpha(image.pixel(x, y)) != 255) continue;
                Stretch stretch{y, x, {}};
                // Moves the outer loop's x along. It stops on a pixel already known not to be
                // opaque, or at the row's end, so the outer step past it skips nothing of the
                // marker.
                for (; x < image.width() && qAlpha(image.pixel(x, y)) == 255; ++x)
                    stretch.pixels.push_back(image.pixel(x, y));
                picture.stretches.push_back(std::move(stretch));
            }
        }
        pictures_.push_back(std::move(picture));
        return pictures_.back().stretches;
    }

    // Sets the box in Draw; Shape sees only the box's size.
    double radius_;
    bool square_;
    // Searched from the front; with so few sizes that is cheap.
    std::vector<Picture> pictures_;
};

// The polyline through `points` with every run of points in one pixel column reduced
// to its first point, its lowest and highest point and its last point: the lines
// between points of one column only fill that column between its extremes, so the
// pixels are the same, and a curve of ten thousand points draws as a few lines per
// column.
QPolygon ColumnReduced(const QPolygon& points) {
    QPolygon reduced;
    reduced.reserve(std::min<qsizetype>(points.size(), 4096));
    qsizetype i = 0;
    while (i < points.size()) {
        qsizetype j = i;
        int low = points[i].y(), high = points[i].y();
        // Gathers the neighbours that share a column; only consecutive points count, so the order
        // of the curve is kept.
        while (j + 1 < points.size() && points[j + 1].x() == points[i].x()) {
            ++j;
            low = std::min(low, points[j].y());
            high = std::max(high, points[j].y());
        }
        const int x = points[i].x();
        reduced << points[i];
        // The first point must come first and the last one last, because the lines from the
        // previous and to the next column end there. Column 5 with y = 10, 3, 7, 20, 8 becomes 10,
        // 3, 20, 8. A column with a single point stays one point.
        if (j > i) reduced << QPoint(x, low) << QPoint(x, high) << points[j];
        i = j + 1;
    }
    return reduced;
}

// Markers drawn again later at the same place: the later one covers every pixel of the
// earlier one and of whatever was drawn over it in between, so the earlier need not be
// drawn at all.
std::vector<bool> HiddenByLaterTwins(const QPolygon& places) {
    std::vector<bool> hidden(static_cast<std::size_t>(places.size()), false);
    std::unordered_set<uint64_t> later;
    later.reserve(static_cast<std::size_t>(places.size()));
    // Walks from the last place to the first, so an insert that fails means a later marker already
    // holds the place. Places A, B, A give true, false, false.
    for (qsizetype i = places.size() - 1; i >= 0; --i) {
        // x fills the upper half and y the lower. Going through uint32_t keeps a negative y from
        // spreading its sign bits into x, which would make different places look alike.
        const uint64_t key =
            uint64_t{static_cast<uint32_t>(places[i].x())} << 32 | static_cast<uint32_t>(places[i].y());
        hidden[static_cast<std::size_t>(i)] = !later.insert(key).second;
    }
    return hidden;
}

// The frame at the program's start and end, the last row and the grid lines.
void DrawFrame(QPainter& painter, const CurveScale& scale, int width) {
    const int h = scale.ViewHeight();
    painter.setPen(QColor::fromRgb(kFrameColour));
    painter.drawLine(scale.graphLeft, 0, scale.graphLeft, h);
    painter.drawLine(scale.graphRight, 0, scale.graphRight, h);
    // Row h lies just below the view, so the last visible row is h - 1.
    painter.drawLine(0, h - 1, width, h - 1);
    // The loop includes `lines` itself: 4 choices give lines = 3 and d = 0 to 3, one grid line for
    // each choice.
    const int lines = scale.discrete ? scale.Choices() - 1 : kValueDivisions;
    for (int d = 0; d <= lines; ++d) {
        const int y = GridLineY(scale, d, kValueDivisions);
        painter.drawLine(0, y, width, y);
    }
}

QRect Rect(const PixelBox& box) { // right and bottom of a PixelBox lie outside it
    // A QRect made from two points includes both, hence the 1 taken off: a box from 10 to 13
    // covers columns 10, 11 and 12. Sides in the wrong order are swapped first, and a box without
    // width gives an empty rectangle.
    return QRect(QPoint(std::min(box.left, box.right), std::min(box.top, box.bottom)),
                 QPoint(std::max(box.left, box.right) - 1, std::max(box.top, box.bottom) - 1));
}

// The curve as lines and shapes, for a device that keeps them (an SVG file): the same
// places, pen and order as the image's.
void DrawCurveShapes(QPainter& painter, const ProgramParameter& parameter, const CurveScale& scale) {
    const int h = scale.ViewHeight();
    const auto& points = parameter.BreakPoints;
    if (!parameter.Discrete) {
        // The start and end values are not break points, so they are added at the graph's two
        // edges; each of them gets a marker like the others.
        QPolygon line;
        line << QPoint(scale.graphLeft, ValueToY(scale, parameter.StartValue));
        for (const BreakPoint& point : points)
            line << QPoint(TimeToX(scale, point.Time), ValueToY(scale, point.Value));
        line << QPoint(scale.graphRight, ValueToY(scale, parameter.EndValue));
        QPen pen(QColor::fromRgb(kCurveColour), CurveThickness(h));
        // Square ends match the image's line, which is a square pen moved along the curve.
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawPolyline(line);
        const double radius = MarkerRadius(scale.height, false);
        painter.setPen(QColor::fromRgb(kMarkerColour));
        painter.setBrush(QColor::fromRgb(kMarkerColour));
        for (const QPoint& at : line)
            painter.drawEllipse(Rect(MarkerBox(at.x(), at.y(), radius)));
        return;
    }
    const double radius = MarkerRadius(scale.height, true);
    // n break points make n + 1 stretches, each holding the value set at its start. Points at 1000
    // and 3000 in a length of 5000 give 0 to 1000 with StartValue, 1000 to 3000 with the first
    // point's value and 3000 to 5000 with the second's. EndValue plays no part in a discrete
    // curve.
    for (std::size_t i = 0; i <= points.size(); ++i) {
        const int64_t from = i == 0 ? 0 : int64_t{points[i - 1].Time};
        const int64_t until = i == points.size() ? int64_t{scale.lengthMs} : int64_t{points[i].Time};
        const int32_t value = i == 0 ? parameter.StartValue : points[i - 1].Value;
        painter.fillRect(Rect(StepBar(scale, from, until, value)), QColor::fromRgb(kCurveColour));
        painter.setPen(QColor::fromRgb(kCurveColour));
        painter.setBrush(QColor::fromRgb(kMarkerColour));
        painter.drawRect(Rect(MarkerBox(TimeToX(scale, from), ValueToY(scale, value), radius)));
    }
}

// Paints from back to front: position line, frame and grid, curve, markers. Without a position the
// line is left out and all else stays the same.
QImage CurveImage(const ProgramParameter& parameter, const CurveScale& scale, int width,
                  std::optional<uint32_t> positionMs) {
    const int h = scale.ViewHeight();
    QImage image = BlackImage(width, h);
    QPainter painter(&image);
    // Smoothed edges would mix colours, while the markers' yellow has to stay exact for finding
    // them in the image.
    painter.setRenderHint(QPainter::Antialiasing, false);

    if (positionMs) {
        const int positionX = TimeToX(scale, *positionMs);
        painter.setPen(QColor::fromRgb(kPositionColour));
        painter.drawLine(positionX, 0, positionX, h);
    }
    DrawFrame(painter, scale, width);

    const auto& points = parameter.BreakPoints;
    if (!parameter.Discrete) {
        QPolygon line;
        line.reserve(static_cast<qsizetype>(points.size()) + 2);
        line << QPoint(scale.graphLeft, ValueToY(scale, parameter.StartValue));
        for (const BreakPoint& point : points)
            line << QPoint(TimeToX(scale, point.Time), ValueToY(scale, point.Value));
        line << QPoint(scale.graphRight, ValueToY(scale, parameter.EndValue));
        // RowWriter goes around the painter, so the painter must be finished with the image before
        // the first direct write.
        painter.end();

        RowWriter rows(image);
        const QPolygon reduced = ColumnReduced(line);
        // A square pen of CurveThickness pixels: the one-pixel line shifted across it.
        const int thickness = CurveThickness(h);
        // Dividing cuts towards zero, so a thickness of 1 gives offset 0, 2 gives 0 to 1, 3 gives
        // -1 to 1 and 4 gives -1 to 2: as many offsets as pixels each way. The whole line is drawn
        // once for each pair of offsets.
        for (int dy = -(thickness - 1) / 2; dy <= thickness / 2; ++dy)
            for (int dx = -(thickness - 1) / 2; dx <= thickness / 2; ++dx)
                for (qsizetype i = 1; i < reduced.size(); ++i)
                    rows.Line(reduced[i - 1].x() + dx, reduced[i - 1].y() + dy, reduced[i].x() + dx,
                              reduced[i].y() + dy, kCurveColour);
        MarkerPictures markers(MarkerRadius(scale.height, false), false);
        // Asked of the full line, not the reduced one: points dropped from the line within a
        // column still need their markers.
        const std::vector<bool> hidden = HiddenByLaterTwins(line);
        for (qsizetype i = 0; i < line.size(); ++i)
            if (!hidden[static_cast<std::size_t>(i)]) markers.Draw(rows, line[i].x(), line[i].y());
        return image;
    }

    painter.end();
    RowWriter rows(image);
    MarkerPictures markers(MarkerRadius(scale.height, true), true);
    QPolygon starts; // the marker of each stretch, at its start
    starts.reserve(static_cast<qsizetype>(points.size()) + 1);
    // Entry 0 is the start value and entry i is break point i - 1, the same numbering as the loop
    // below, which `hidden` relies on.
    starts << QPoint(TimeToX(scale, 0), ValueToY(scale, parameter.StartValue));
    for (const BreakPoint& point : points)
        starts << QPoint(TimeToX(scale, point.Time), ValueToY(scale, point.Value));
    const std::vector<bool> hidden = HiddenByLaterTwins(starts);
    // Each stretch's bar, then the marker at its start; the next bar covers the
    // marker's right half.
    for (std::size_t i = 0; i <= points.size(); ++i) {
        const int64_t from = i == 0 ? 0 : int64_t{points[i - 1].Time};
        const int64_t until = i == points.size() ? int64_t{scale.lengthMs} : int64_t{points[i].Time};
        const int32_t value = i == 0 ? parameter.StartValue : points[i - 1].Value;
        const PixelBox bar = StepBar(scale, from, until, value);
        // StepBar's sides may come in either order and FillRect draws nothing for a reversed box,
        // so they are sorted here.
        rows.FillRect(std::min(bar.left, bar.right), std::min(bar.top, bar.bottom), std::max(bar.left, bar.right),
                      std::max(bar.top, bar.bottom), kCurveColour);
        // Only the marker may be skipped; the bar of the stretch is drawn regardless.
        if (!hidden[i])
            markers.Draw(rows, starts[static_cast<qsizetype>(i)].x(), starts[static_cast<qsizetype>(i)].y());
    }
    return image;
}

} // namespace

QImage PaintCurve(const ProgramParameter& parameter, const CurveScale& scale, int width, uint32_t positionMs) {
    // The position always counts as given, so 0 draws the line at the start of the program instead
    // of leaving it out.
    return CurveImage(parameter, scale, width, positionMs);
}

void DrawCurve(QPainter& painter, QPoint at, const ProgramParameter& parameter, const CurveScale& scale, int width) {
    // A raster device gets the finished pixels, the quick way for long curves. A painter without
    // an engine, or with any other kind, goes on to the shapes below.
    if (painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster) {
        painter.drawImage(at, CurveImage(parameter, scale, width, std::nullopt));
        return;
    }
    // Shift, clip, pen and brush are all undone by the restore, so the caller's painter comes back
    // as it was.
    painter.save();
    painter.translate(at);
    // Set after the shift, so it is in the view's own coordinates. It cuts off markers at the
    // edges and the frame lines, which run one pixel past the view.
    painter.setClipRect(QRect(0, 0, width, scale.ViewHeight()));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, width, scale.ViewHeight()), QColor::fromRgb(kBackgroundColour));
    DrawFrame(painter, scale, width);
    DrawCurveShapes(painter, parameter, scale);
    painter.restore();
}

int CurveThickness(int viewHeight) {
    // Adding 150 rounds to the nearest 300: a height of 449 gives 1, 450 gives 2 and 750 gives 3.
    // The clamp lifts small views from 0 to 1 and stops at 4.
    return std::clamp((viewHeight + 150) / 300, 1, 4);
}

// Handed to the fitting and label functions as their measure, so they reckon with the very font
// that is drawn afterwards. The text is taken as UTF-8.
TextExtent MeasureAxisText(int cellHeight, const std::string& text) {
    const QFontMetrics metrics(AxisFont(cellHeight));
    return TextExtent{metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

namespace {

// The names' font: as large as a band allows, no larger than the window's text.
int ItemNameCell(int viewHeight, int choices) {
    // The 2 pixels keep names on neighbouring bands apart. With 10 choices, a height of 100 gives
    // 8, a height of 300 gives 28 cut to 13, and a height of 60 gives 4 raised to 7. No choices
    // count as one, which avoids dividing by zero.
    return std::clamp(viewHeight / std::max(choices, 1) - 2, 7, 13);
}

} // namespace

int DiscreteValueAxisWidth(const ProgramParameter& parameter, int viewHeight, int most) {
    return DiscreteValueAxisWidth(DiscreteChoices(parameter), viewHeight, most);
}

int DiscreteValueAxisWidth(const std::vector<std::string>& names, int viewHeight, int most) {
    if (names.empty()) return 0;
    const QFontMetrics metrics(AxisFont(ItemNameCell(viewHeight, static_cast<int>(names.size()))));
    int width = 0;
    // The 8 pixels cover the 6 that DrawValueAxis keeps free beside a name, with 2 to spare, so
    // the widest name is shown whole unless `most` cuts the width; then it is shortened with an
    // ellipsis.
    for (const std::string& name : names)
        width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(name)) + 8);
    return std::min(width, most);
}

QImage PaintValueAxis(const ProgramParameter& parameter, const CurveScale& scale, int width) {
    QImage image = BlackImage(width, scale.ViewHeight());
    QPainter painter(&image);
    DrawValueAxis(painter, image.rect(), parameter, scale,
                  parameter.Discrete ? DiscreteChoices(parameter) : std::vector<std::string>{});
    return image;
}

void DrawValueAxis(QPainter& painter, const QRect& box, const ProgramParameter& parameter, const CurveScale& scale,
                   const std::vector<std::string>& names) {
    const int width = box.width(), height = box.height();
    painter.save();
    painter.translate(box.topLeft());
    painter.setClipRect(QRect(0, 0, width, height));
    painter.fillRect(QRect(0, 0, width, height), QColor::fromRgb(kBackgroundColour));
    painter.setPen(QColor::fromRgb(kFrameColour));
    // A discrete parameter without names falls through to the number labels below.
    if (parameter.Discrete && !names.empty()) {
        // Each item's name on its band, right-aligned against the view.
        const QFont font = AxisFont(ItemNameCell(height, scale.Choices()));
        painter.setFont(font);
        const QFontMetrics metrics(font);
        for (int32_t value = scale.minValue; value <= scale.maxValue; ++value) {
            // Names count from the parameter's lowest value, while the loop covers the range the
            // scale shows: with MinValue 1 and a scale from 3 to 5, the indices are 2 to 4. A
            // value beyond the names shows its number; one below MinValue turns into a huge index
            // and does too.
            const auto index = static_cast<std::size_t>(value - parameter.MinValue);
            const QString name = index < names.size() ? QString::fromStdString(names[index]) : QString::number(value);
            const int centre = ValueToY(scale, value);
            painter.drawText(QRect(2, centre - metrics.height() / 2, width - 6, metrics.height()),
                             Qt::AlignRight | Qt::AlignVCenter, metrics.elidedText(name, Qt::ElideRight, width - 6));
        }
        painter.restore();
        return;
    }
    const int cell = FitValueAxisFont(width, scale.height, kValueDivisions, MeasureAxisText);
    const QFont font = AxisFont(cell);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (const AxisLabel& label :
         ValueAxisLabels(parameter, width, scale.height, kValueDivisions, cell, MeasureAxisText)) {
        // Label heights count from the graph's top, so the scale's offset is added. A label that
        // would begin above the view is left out rather than shown cut.
        const int y = scale.top + label.y;
        // drawText wants the baseline, while y is the text's top edge; the ascent leads from one
        // to the other.
        if (y >= 0) painter.drawText(label.x, y + metrics.ascent(), QString::fromStdString(label.text));
    }
    if (!parameter.Discrete) painter.drawText(3, 1 + metrics.ascent(), QString::fromStdString(ShownUnits(parameter)));
    painter.restore();
}

QImage PaintTimeAxis(uint32_t programLongSec, int width, int height, int valueAxisWidth, int graphLeft,
                     int graphRight) {
    QImage image = BlackImage(width, height);
    QPainter painter(&image);
    DrawTimeAxis(painter, image.rect(), programLongSec, valueAxisWidth, graphLeft, graphRight, TimeReading::Seconds);
    return image;
}

namespace {

QString TickText(const std::string& seconds, TimeReading reading) {
    if (reading == TimeReading::Seconds) return QString::fromStdString(seconds);
    // The text must begin with a whole number, otherwise stoll throws. Minutes are not turned into
    // hours: 125 reads 2:05 and 3600 reads 60:00.
    const long long whole = std::stoll(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return QString::fromUtf8(text);
}

} // namespace

void DrawTimeAxis(QPainter& painter, const QRect& box, uint32_t programLongSec, int valueAxisWidth, int graphLeft,
                  int graphRight, TimeReading reading) {
    const int width = box.width(), height = box.height();
    painter.save();
    painter.translate(box.topLeft());
    painter.setClipRect(QRect(0, 0, width, height));
    painter.fillRect(QRect(0, 0, width, height), QColor::fromRgb(kBackgroundColour));
    const int cell = FitTimeAxisFont(width, height, kTimeDivisions, MeasureAxisText);
    const QFont font = AxisFont(cell);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(kFrameColour));
    const QFontMetrics metrics(font);
    const QString unit = reading == TimeReading::Seconds
                             ? QCoreApplication::translate("sonavis::CurveAxes", kSecondsUnit)
                             : QCoreApplication::translate("sonavis::CurvePainter", "мин:сек");
    // The unit keeps 4 pixels from the right edge, and labels must end before it: with a width of
    // 400 and a unit 30 wide, unitLeft is 366, so a 24-pixel label at tick 340 ends at 365 and is
    // drawn, while one at tick 341 is not.
    const int unitLeft = width - metrics.horizontalAdvance(unit) - 4;
    for (const TimeTick& tick :
         TimeAxisTicks(programLongSec, valueAxisWidth, graphLeft, graphRight, height, kTimeDivisions)) {
        const QString text = TickText(tick.text, reading);
        // A label that would run into the unit is left out (a narrow view beside a wide
        // value axis); its tick stays.
        if (tick.x + 1 + metrics.horizontalAdvance(text) < unitLeft)
            painter.drawText(tick.x + 1, 1 + metrics.ascent(), text);
        painter.drawLine(tick.x, 0, tick.x, tick.tickBottom);
    }
    painter.drawText(unitLeft, metrics.ascent(), unit);
    painter.restore();
}

} // namespace sonavis
