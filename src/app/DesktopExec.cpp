/*
 * Turns a program path into the text of a desktop entry's Exec key and back. Writing has two
 * layers: ExecArgument applies the quoting rules, then EscapeDesktopString the string escapes.
 * ExecProgram peels them off in reverse order, so the two directions must stay mirror images. No
 * state is kept between calls.
 */
#include "app/DesktopExec.h"

#include <QList>

namespace sonavis {
namespace {

bool IsReserved(QChar c) {
    return c.isSpace() || QStringLiteral("\"'\\><~|&;$*?#()`").contains(c);
}

// Undoes EscapeDesktopString; other backslashes are left for the quoting rules.
QString UnescapeDesktopString(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar next = i + 1 < value.size() ? value[i + 1] : QChar();
        if (value[i] != QLatin1Char('\\') || !QStringLiteral("sntr\\").contains(next)) {
            text += value[i];
            continue;
        }
        // Consuming both characters keeps a doubled backslash from starting another escape: \\n in
        // the file gives a backslash and the letter n, not a line break.
        ++i;
        text += next == QLatin1Char('s')   ? QChar(u' ')
                : next == QLatin1Char('n') ? QChar(u'\n')
                : next == QLatin1Char('t') ? QChar(u'\t')
                : next == QLatin1Char('r') ? QChar(u'\r')
                                           : QChar(u'\\');
    }
    return text;
}

} // namespace

// An empty argument is quoted too, since "" is the only way to show it is there.
QString ExecArgument(const QString& argument) {
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || IsReserved(c);
    QString written = quote ? QStringLiteral("\"") : QString();
    for (const QChar c : argument) {
        if (quote && QStringLiteral("\"`$\\").contains(c))
            written += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            written += QLatin1Char('%'); // "%%" is the field code of a literal percent
        written += c;
    }
    return quote ? written + QLatin1Char('"') : written;
}

// On top of ExecArgument this turns one backslash into four: a\b is quoted as "a\\b" there and
// leaves here as "a\\\\b".
QString EscapeDesktopString(const QString& value) {
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            escaped += QStringLiteral("\\\\");
            break;
        case '\n':
            escaped += QStringLiteral("\\n");
            break;
        case '\t':
            escaped += QStringLiteral("\\t");
            break;
        case '\r':
            escaped += QStringLiteral("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString ExecProgram(const QByteArray& entry) {
    QString value;
    bool found = false;
    for (const QByteArray& line : entry.split('\n')) {
        if (!line.startsWith("Exec=")) continue;
        value = UnescapeDesktopString(QString::fromUtf8(line.mid(5)));
        found = true;
        break;
    }
    if (!found) return {};
    QString program;
    qsizetype i = 0;
    while (i < value.size() && value[i] == QLatin1Char(' '))
        ++i;
    const bool quoted = i < value.size() && value[i] == QLatin1Char('"');
    // Quoted text ends at the first unescaped double quote, unquoted text at the first space:
    // "/opt/my app/run" %f gives /opt/my app/run. Outside quotes a backslash is an ordinary
    // character, and a percent sign that is not doubled is kept.
    for (i += quoted ? 1 : 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (quoted && c == QLatin1Char('\\') && i + 1 < value.size() &&
            QStringLiteral("\"`$\\").contains(value[i + 1])) {
            program += value[++i];
        } else if (quoted ? c == QLatin1Char('"') : c == QLatin1Char(' ')) {
            break;
        } else if (c == QLatin1Char('%') && i + 1 < value.size() && value[i + 1] == QLatin1Char('%')) {
            program += value[++i];
        } else {
            program += c;
        }
    }
    return program;
}

} // namespace sonavis
