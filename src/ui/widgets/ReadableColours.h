#pragma once
// Text colours that stay readable whatever the desktop's palette: the design's own
// colour where it stands out from the background, else a tone of the same hue, lighter
// on a dark background or darker on a light one, until it does.
#include <QColor>
#include <QPalette>

#include <functional>

class QWidget;

namespace sonavis {

// The contrast between two colours as accessibility guidelines measure it: 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// `design` itself when its contrast against `background` is at least `least` (4.5,
// enough for small text), else the nearest tone of its hue that passes it by a fifth.
QColor ReadableTone(const QColor& design, const QColor& background, double least = 4.5);

// Whether text on `background` is light text on a dark ground.
bool IsDark(const QColor& background);

// Gives `widget`'s `textRole` the readable tone of `design` against its own
// `backgroundRole`, now and again whenever the application's palette changes.
void KeepReadable(QWidget* widget, const QColor& design, QPalette::ColorRole textRole,
                  QPalette::ColorRole backgroundRole);

// Calls `apply` now and, once the new palette has reached `widget`, after each change
// of the application's palette.
void OnPaletteChange(QWidget* widget, std::function<void()> apply);

} // namespace sonavis
