#pragma once
// The Exec key of a desktop entry, written and read by the Desktop Entry rules.
#include <QByteArray>
#include <QString>

namespace sonavis {

// One argument of an Exec key. A plain path stands as it is, since some launchers
// (xdg-open outside a desktop environment) take the first word literally and keep
// quotes; an argument holding a reserved character (blanks, quotes, '\', '$', '`',
// '<', '>', '~', '|', '&', ';', '*', '?', '#', '(', ')') is put in double quotes with
// '"', '`', '$' and '\' escaped by a backslash. A '%' is doubled either way.
// The result still needs EscapeDesktopString before it is written to a file.
QString ExecArgument(const QString& argument);

// A value of type string as a desktop entry file holds it: '\' doubled, line breaks,
// tabs and carriage returns as \n, \t, \r.
QString EscapeDesktopString(const QString& value);

// The program an entry's Exec key starts (its first argument, unquoted), or empty
// when the entry has no Exec key.
QString ExecProgram(const QByteArray& entry);

} // namespace sonavis
