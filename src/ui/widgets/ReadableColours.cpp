#include "ui/widgets/ReadableColours.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace sonavis {
namespace {

double Channel(double value) {
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Channel(c.redF()) + 0.7152 * Channel(c.greenF()) + 0.0722 * Channel(c.blueF());
}

// Runs its action again after each change of the application's palette: queued, since
// the widget's own palette is resolved from the new one only after the event.
class PaletteWatch final : public QObject {
public:
    PaletteWatch(QWidget* widget, std::function<void()> apply) : QObject(widget), apply_(std::move(apply)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::StyleChange)
            QTimer::singleShot(0, this, [this] { apply_(); });
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> apply_;
};

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDark(const QColor& background) {
    return Luminance(background) < 0.18;
}

QColor ReadableTone(const QColor& design, const QColor& background, double least) {
    if (ContrastRatio(design, background) >= least) return design;
    // A tone chosen here keeps a margin: the thin strokes of small text seldom reach their
    // full colour on the screen.
    least *= 1.2;
    const bool lighter = IsDark(background);
    float hue = 0, saturation = 0, lightness = 0, alpha = 0;
    design.getHslF(&hue, &saturation, &lightness, &alpha);
    // Walk the lightness away from the background's; black or white at the end always do.
    for (int step = 1; step <= 100; ++step) {
        const float l = lighter ? lightness + (1 - lightness) * static_cast<float>(step) / 100
                                : lightness * (1 - static_cast<float>(step) / 100);
        const QColor tone = QColor::fromHslF(hue, saturation, l, alpha);
        if (ContrastRatio(tone, background) >= least) return tone;
    }
    return lighter ? QColor(Qt::white) : QColor(Qt::black);
}

void OnPaletteChange(QWidget* widget, std::function<void()> apply) {
    apply();
    new PaletteWatch(widget, std::move(apply));
}

void KeepReadable(QWidget* widget, const QColor& design, QPalette::ColorRole textRole,
                  QPalette::ColorRole backgroundRole) {
    OnPaletteChange(widget, [widget, design, textRole, backgroundRole] {
        QPalette palette = widget->palette();
        const QColor ground = palette.color(backgroundRole);
        QColor tone = ReadableTone(design, ground);
        // Styles shade buttons and fields lighter than their palette colour: on a dark
        // one, the text stands out from that shade too.
        if (IsDark(ground)) tone = ReadableTone(tone, ground.lighter(150));
        if (palette.color(textRole) == tone && palette.isBrushSet(QPalette::Active, textRole)) return;
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, textRole, tone);
        widget->setPalette(palette);
    });
}

} // namespace sonavis
