#pragma once
// sonavis-cli commands on stimulation program files.
#include <QStringList>

namespace sonavis::cli {

int InfoCommand(const QStringList& arguments);
int NewCommand(const QStringList& arguments);
int ConvertCommand(const QStringList& arguments);

} // namespace sonavis::cli
