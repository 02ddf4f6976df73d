#pragma once
// sonavis-cli plot: a program's curves as a PNG or SVG picture, drawn without a window.
#include <QStringList>

namespace sonavis::cli {

int PlotCommand(const QStringList& arguments);

} // namespace sonavis::cli
