#pragma once
// Pictures for tool buttons: the desktop icon theme's, with Qt's built-in ones where the
// theme has none, and a greyed picture for a disabled button, whatever the source.
#include <QColor>
#include <QIcon>
#include <QStyle>

class QAbstractButton;
class QToolButton;

namespace sonavis {

QIcon ToolIcon(const char* themeName, QStyle::StandardPixmap fallback, const QStyle& style);

// A one-colour picture (a cross, play, stop) drawn in `colour`: the theme's or Qt's
// shape, recoloured where it is a grey-scale symbol (a coloured picture stays as it is).
QIcon SymbolIcon(const char* themeName, QStyle::StandardPixmap fallback, const QStyle& style, const QColor& colour);

// Gives `button` that picture in its palette's text colour, now and after each change of
// the application's palette.
void KeepSymbolIcon(QAbstractButton* button, const char* themeName, QStyle::StandardPixmap fallback);

// A flat tool button stands out as a raised button while it holds the keyboard focus,
// so a user who moves by Tab sees where the focus is.
void ShowKeyboardFocus(QToolButton* button);

} // namespace sonavis
