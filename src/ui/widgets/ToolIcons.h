#pragma once
// Pictures for tool buttons: the desktop icon theme's, with Qt's built-in ones where the
// theme has none, and a greyed picture for a disabled button, whatever the source.
#include <QIcon>
#include <QStyle>

namespace sonavis {

QIcon ToolIcon(const char* themeName, QStyle::StandardPixmap fallback, const QStyle& style);

} // namespace sonavis
