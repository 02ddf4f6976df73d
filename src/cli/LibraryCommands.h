#pragma once
// sonavis-cli commands on the program library and on other programs' sessions.
#include <QStringList>

namespace sonavis::cli {

// library: lists the built-in programs; library NAME -o FILE.snv writes one out.
int LibraryCommand(const QStringList& arguments);
// import FILE.sbg|FILE.gnaural -o OUT.snv, its report on standard error.
int ImportCommand(const QStringList& arguments);

} // namespace sonavis::cli
