/*
 * Lays out one cell as a title, a value axis, a curve and a time axis, and draws them in that
 * order with the editor's painting functions. For a discrete parameter the item names are
 * collected first, because the width of the value axis, and so the place of everything beside it,
 * depends on them.
 */
#include "cli/CurvePlot.h"

#include <QStringList>

#include "audio/BackgroundSounds.h"
#include "cli/PlotLayout.h"
#include "paint/CurvePainter.h"
#include "programs/Cp1251.h"
#include "programs/CurveGeometry.h"
#include "programs/EffectKinds.h"

namespace sonavis::cli {
namespace {

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The names the main window gives the items of the three discrete parameters.
QString ItemName(int index, int32_t value) {
    const auto named = [value](std::span<const KindName> kinds) {
        // A value without a title comes back as an empty string and is shown as its number
        // instead.
        const char* name = KindTitle(kinds, value);
        return *name ? ShownKindName(name) : QString::number(value);
    };
    if (index == kParamAudioEffect) return named(SoundEffectNames());
    if (index == kParamVideoEffect) return named(VisualEffectNames());
    if (index == kParamBackSound) return ShownKindTitle(BackgroundSoundNames(), value);
    return QString::number(value);
}

// Entry i names the value MinValue + i, with both ends of the range included; a parameter that is
// not discrete gives an empty list.
std::vector<std::string> ItemNames(int index, const ProgramParameter& parameter) {
    std::vector<std::string> names;
    if (!parameter.Discrete) return names;
    for (int32_t value = parameter.MinValue; value <= parameter.MaxValue; ++value)
        names.push_back(ItemName(index, value).toStdString());
    return names;
}

} // namespace

void DrawParameter(QPainter& painter, const QRect& cell, int index, const ProgramParameter& parameter,
                   uint32_t programLongSec) {
    // Paired with the restore at the end, so the caller gets back its own font, pen and render
    // hints and can draw several cells with one painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(cell, QColor::fromRgb(kBackgroundColour));
    const std::vector<std::string> names = ItemNames(index, parameter);
    const int curveHeight = cell.height() - kPlotTitleHeight - kPlotTimeAxisHeight;
    const PlotPanel panel = LayOutPanel(cell, DiscreteValueAxisWidth(names, curveHeight, cell.width() / 2));
    // The title line above the editor's view: the parameter's number, name and unit.
    QFont font(QStringLiteral("Liberation Sans")); // metrics of the editor's Arial
    // Pixels, not points, keep the text size independent of the device's resolution.
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(kFrameColour));
    QString title = QString::number(index + 1) + QStringLiteral(". ") + Text(ShownParameterName(parameter));
    if (!parameter.Units.Empty()) title += QStringLiteral(", ") + Text(ShownUnits(parameter));
    painter.drawText(panel.title.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    // The curve and the value axis share this one scale, which keeps the labels level with the
    // steps they name.
    const CurveScale scale =
        ScaleFor(parameter, programLongSec, panel.graphLeft, panel.graphRight, panel.curve.height());
    DrawCurve(painter, panel.curve.topLeft(), parameter, scale, panel.curve.width());
    DrawValueAxis(painter, panel.valueAxis, parameter, scale, names);
    DrawTimeAxis(painter, panel.timeAxis, programLongSec, panel.curve.left() - cell.left(), panel.graphLeft,
                 panel.graphRight, TimeReading::MinutesSeconds);
    painter.restore();
}

} // namespace sonavis::cli
