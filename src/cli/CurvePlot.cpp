#include "cli/CurvePlot.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "audio/BackgroundSounds.h"
#include "cli/CliSupport.h"
#include "cli/PlotLayout.h"
#include "programs/Cp1251.h"
#include "programs/CurveAxes.h"
#include "programs/CurveGeometry.h"
#include "programs/EffectKinds.h"

namespace sonavis::cli {
namespace {

const QColor kBackground(0, 0, 0);
const QColor kFrame(255, 255, 255);
const QColor kCurve(0, 128, 0);
const QColor kMarker(255, 255, 0);

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The names the main window gives the items of the three discrete parameters.
QString ItemName(int index, int32_t value) {
    const auto named = [value](std::span<const KindName> kinds) {
        const char* name = KindTitle(kinds, value);
        return *name ? Text(name) : QString::number(value);
    };
    if (index == kParamAudioEffect) return named(SoundEffectNames());
    if (index == kParamVideoEffect) return named(VisualEffectNames());
    if (index == kParamBackSound) return QString::fromUtf8(BackSoundTitle(value));
    return QString::number(value);
}

QFont AxisFont() {
    QFont font(QStringLiteral("Liberation Sans")); // metrics of the editor's Arial
    font.setPixelSize(11);
    return font;
}

QRect Box(const PixelBox& box) {
    return QRect(QPoint(std::min(box.left, box.right), std::min(box.top, box.bottom)),
                 QPoint(std::max(box.left, box.right) - 1, std::max(box.top, box.bottom) - 1));
}

void DrawCurveView(QPainter& painter, const PlotPanel& panel, const ProgramParameter& parameter,
                   const CurveScale& scale) {
    const int h = scale.height, w = panel.curve.width();
    painter.save();
    painter.translate(panel.curve.topLeft());
    painter.setClipRect(QRect(0, 0, w, h));
    painter.setPen(kFrame);
    painter.drawLine(scale.graphLeft, 0, scale.graphLeft, h);
    painter.drawLine(scale.graphRight, 0, scale.graphRight, h);
    painter.drawLine(0, h - 1, w, h - 1);
    const int lines = scale.discrete ? scale.Choices() - 1 : kValueDivisions;
    for (int d = 0; d <= lines; ++d) {
        const int y = GridLineY(scale, d, kValueDivisions);
        painter.drawLine(0, y, w, y);
    }
    if (!scale.discrete) {
        QPolygon line;
        line << QPoint(scale.graphLeft, ValueToY(scale, parameter.StartValue));
        for (const BreakPoint& point : parameter.BreakPoints)
            line << QPoint(TimeToX(scale, point.Time), ValueToY(scale, point.Value));
        line << QPoint(scale.graphRight, ValueToY(scale, parameter.EndValue));
        painter.setPen(kCurve);
        painter.drawPolyline(line);
        const double r = MarkerRadius(h, false);
        painter.setPen(kMarker);
        painter.setBrush(kMarker);
        for (int i = 0; i < line.size(); ++i) {
            const QPoint at = line[i];
            painter.drawEllipse(Box(MarkerBox(at.x(), at.y(), r)));
        }
    } else {
        const double r = MarkerRadius(h, true);
        int64_t from = 0;
        int32_t value = parameter.StartValue;
        const auto step = [&](int64_t to) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kCurve);
            painter.drawRect(Box(StepBar(scale, from, to, value)));
            painter.setPen(kCurve);
            painter.setBrush(kMarker);
            painter.drawRect(Box(MarkerBox(TimeToX(scale, from), ValueToY(scale, value), r)));
        };
        for (const BreakPoint& point : parameter.BreakPoints) {
            step(point.Time);
            from = point.Time;
            value = point.Value;
        }
        step(scale.lengthMs);
    }
    painter.restore();
}

void DrawValueAxis(QPainter& painter, const PlotPanel& panel, int index, const ProgramParameter& parameter) {
    const QRect box = panel.valueAxis;
    const QFontMetrics metrics(painter.font());
    painter.setPen(kFrame);
    if (parameter.Discrete) {
        const int n = parameter.MaxValue - parameter.MinValue + 1;
        for (int c = 0; c < n; ++c) {
            const QString label = ItemName(index, parameter.MinValue + c);
            const double centre = box.bottom() + 1 - (static_cast<double>(box.height()) / n) * (c + 0.5);
            painter.drawText(QRect(box.left(), static_cast<int>(std::lround(centre)) - metrics.height() / 2,
                                   box.width() - 4, metrics.height()),
                             Qt::AlignRight | Qt::AlignVCenter, label);
        }
        return;
    }
    // The editor's labels, the top one (above the view) left out.
    const MeasureText measure = [&metrics](int, const std::string& text) {
        return TextExtent{metrics.horizontalAdvance(Text(text)), metrics.height()};
    };
    std::vector<AxisLabel> labels =
        ValueAxisLabels(parameter, box.width() - 2, box.height(), kValueDivisions, metrics.height(), measure);
    labels.pop_back();
    for (const AxisLabel& label : labels)
        painter.drawText(box.left() + label.x, box.top() + label.y + metrics.ascent(), Text(label.text));
    painter.drawText(box.left() + 3, box.top() + metrics.ascent() + 1, Text(Utf8FromCp1251(parameter.Units)));
}

void DrawTimeAxis(QPainter& painter, const PlotPanel& panel, uint32_t programLongSec) {
    const QRect box = panel.timeAxis;
    const QFontMetrics metrics(painter.font());
    painter.setPen(kFrame);
    // The editor's ticks, read as minutes:seconds rather than seconds.
    for (const TimeTick& tick : TimeAxisTicks(programLongSec, panel.curve.left() - box.left(), panel.graphLeft,
                                              panel.graphRight, box.height(), kTimeDivisions)) {
        const int x = box.left() + tick.x;
        painter.drawLine(x, box.top(), x, box.top() + tick.tickBottom);
        painter.drawText(x + 2, box.top() + 1 + metrics.ascent(), Text(MinutesSeconds(std::stoll(tick.text) * 1000)));
    }
    const QString unit = QStringLiteral("мин:сек");
    painter.drawText(box.right() - metrics.horizontalAdvance(unit) - 4, box.top() + 1 + metrics.ascent(), unit);
}

} // namespace

void DrawParameter(QPainter& painter, const QRect& cell, int index, const ProgramParameter& parameter,
                   uint32_t programLongSec) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(AxisFont());
    painter.fillRect(cell, kBackground);
    int axisWidth = 0;
    if (parameter.Discrete) {
        const QFontMetrics metrics(painter.font());
        for (int32_t v = parameter.MinValue; v <= parameter.MaxValue; ++v)
            axisWidth = std::max(axisWidth, metrics.horizontalAdvance(ItemName(index, v)) + 8);
        axisWidth = std::min(axisWidth, cell.width() / 2);
    }
    const PlotPanel panel = LayOutPanel(cell, axisWidth);
    painter.setPen(kFrame);
    QString title = QString::number(index + 1) + QStringLiteral(". ") + Text(Utf8FromCp1251(parameter.Name));
    if (!parameter.Units.empty()) title += QStringLiteral(", ") + Text(Utf8FromCp1251(parameter.Units));
    painter.drawText(panel.title.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    const CurveScale scale =
        ScaleFor(parameter, programLongSec, panel.graphLeft, panel.graphRight, panel.curve.height());
    DrawCurveView(painter, panel, parameter, scale);
    DrawValueAxis(painter, panel, index, parameter);
    DrawTimeAxis(painter, panel, programLongSec);
    painter.restore();
}

} // namespace sonavis::cli
