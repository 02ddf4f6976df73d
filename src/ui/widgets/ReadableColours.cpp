#include "ui/widgets/ReadableColours.h"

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

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTone(const QColor& design, const QColor& background, double least) {
    if (ContrastRatio(design, background) >= least) return design;
    const bool lighter = Luminance(background) < 0.18;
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

} // namespace sonavis
