#pragma once
// Text colours that stay readable whatever the desktop's palette: the design's own
// colour where it stands out from the background, else a tone of the same hue, lighter
// on a dark background or darker on a light one, until it does.
#include <QColor>

namespace sonavis {

// The contrast between two colours as accessibility guidelines measure it: 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// `design` itself when its contrast against `background` is at least `least` (4.5,
// enough for small text), else the nearest tone of its hue that reaches it.
QColor ReadableTone(const QColor& design, const QColor& background, double least = 4.5);

} // namespace sonavis
