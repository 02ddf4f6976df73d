/*
 * Gives the commands their common steps: parse the arguments, fetch the values that must be there,
 * then read or write whole files. ParseCommand leaves the parsing to QCommandLineParser and, on an
 * unknown option, reads the parser's own help text back to find names to suggest. Failures leave
 * these helpers as a CliError, so callers have no error codes to test; the one result they must
 * heed is the false ParseCommand gives after printing help.
 */
#include "cli/CliSupport.h"

#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "programs/WholeFile.h"

namespace sonavis::cli {

namespace {

struct Synopsis {
    const char* command;
    const char* usage;
};

constexpr Synopsis kSynopses[] = {
    {"info", "info FILE.snv [--json]"},
    {"new", "new -o FILE.snv"},
    {"convert", "convert IN.snv OUT.json | IN.json OUT.snv"},
    {"render", "render -o OUT.wav|OUT.flac|OUT.ogg|OUT.opus|OUT.mp3 (--seconds S | --buffers N) [options]"},
    {"play", "play [--seconds S] [options]"},
    {"devices", "devices"},
    {"plot", "plot FILE.snv -o OUT.png|OUT.svg [--parameter N] [options]"},
    {"library", "library [NAME -o FILE.snv]"},
    {"import", "import FILE.sbg|FILE.gnaural -o OUT.snv"},
};

// QCommandLineParser keeps its options to itself; its help text lists every one.
std::vector<std::string> LongOptionNames(const QCommandLineParser& parser) {
    std::vector<std::string> names;
    // Takes the first long name on a help line, so "-h, --help  Show this help." gives "help". The
    // line must also start with a dash once trimmed, which passes over the usage line and running
    // text.
    static const QRegularExpression option(QStringLiteral("(?:^|[ ,])--([a-z][a-z0-9-]*)"));
    for (const QString& line : parser.helpText().split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = option.match(line);
        if (match.hasMatch() && line.trimmed().startsWith(QLatin1Char('-')))
            names.push_back(match.captured(1).toStdString());
    }
    return names;
}

// Edits (insertions, deletions, changes, swaps of neighbours) from `a` to `b`.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    // d[i][j] is the cost of turning the first i characters of `a` into the first j of `b`. Row 0
    // and column 0 stand for an empty string, where the cost is the length of the other side.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // A swap of neighbours costs one edit instead of two changes: "rneder" is 1 away from
            // "render".
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

std::string CommandSynopsis(const std::string& command) {
    for (const Synopsis& synopsis : kSynopses)
        if (command == synopsis.command) return synopsis.usage;
    return command + " [options]";
}

std::string NearestName(const std::string& typed, const std::vector<std::string>& names) {
    std::string best;
    // One more than the largest distance accepted, because the test below is strict: 6 letters
    // allow 2 edits, 12 letters allow 4. On a tie the earlier name stays.
    std::size_t bestDistance = std::max<std::size_t>(2, typed.size() / 3) + 1;
    for (const std::string& name : names) {
        const std::size_t distance = EditDistance(typed, name);
        if (distance < bestDistance) {
            best = name;
            bestDistance = distance;
        }
    }
    // The start of a long name is too many edits away for the first pass: "sec" is 4 from
    // "seconds", over its limit of 2. Such starts are matched here, from three letters on.
    if (!best.empty() || typed.size() < 3) return best;
    for (const std::string& name : names) {
        if (name.rfind(typed, 0) != 0) continue;
        if (!best.empty()) return {}; // the start of more than one
        best = name;
    }
    return best;
}

std::string MinutesSeconds(int64_t ms) {
    const char* sign = ms < 0 ? "-" : "";
    // The sign is printed apart from the number because the minutes may be 0 and could not carry
    // it: -1500 gives "-0:01.500".
    const uint64_t magnitude = static_cast<uint64_t>(ms < 0 ? -ms : ms);
    char text[48];
    if (magnitude % 1000 == 0)
        std::snprintf(text, sizeof text, "%s%llu:%02llu", sign, static_cast<unsigned long long>(magnitude / 60000),
                      static_cast<unsigned long long>(magnitude / 1000 % 60));
    else
        std::snprintf(
            text, sizeof text, "%s%llu:%02llu.%03llu", sign, static_cast<unsigned long long>(magnitude / 60000),
            static_cast<unsigned long long>(magnitude / 1000 % 60), static_cast<unsigned long long>(magnitude % 1000));
    return text;
}

// Callers add their own options before this call, since the parsing happens here. Qt skips the
// first argument as the program's name; here that is the command name, so positional 0 is the
// argument after it.
bool ParseCommand(QCommandLineParser& parser, const QStringList& arguments, const char* summary) {
    parser.setApplicationDescription(QString::fromUtf8(summary));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    // Errors come before help: an unknown option beside --help still throws. Only the first
    // unknown option gets a suggestion.
    if (!parser.parse(arguments)) {
        std::string message = parser.errorText().toStdString();
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const std::string nearest = NearestName(unknown.first().toStdString(), LongOptionNames(parser));
            if (!nearest.empty()) message += " Did you mean --" + nearest + "?";
        }
        throw CliError(message);
    }
    if (parser.isSet(help)) {
        // Qt names the executable's path; a user wants the command as they type it.
        QString text = parser.helpText();
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
        const std::string command = arguments.isEmpty() ? std::string() : arguments.first().toStdString();
        text.replace(0, lineEnd,
                     QStringLiteral("Usage: sonavis-cli ") + QString::fromStdString(CommandSynopsis(command)));
        std::fputs(text.toStdString().c_str(), stdout);
        return false;
    }
    return true;
}

std::string RequireOption(const QCommandLineParser& parser, const char* option, const char* what) {
    const QString name = QString::fromLatin1(option);
    // Being set is the whole test, and an option given twice yields its last value.
    if (!parser.isSet(name)) throw CliError(std::string("missing ") + what + " (--" + option + ")");
    return parser.value(name).toStdString();
}

std::string RequirePositional(const QCommandLineParser& parser, int index, const char* what) {
    const QStringList positional = parser.positionalArguments();
    if (positional.size() <= index) throw CliError(std::string("missing ") + what);
    return positional.at(index).toStdString();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::string error;
    if (!SaveWholeFile(path, bytes, error)) throw CliError(error);
}

std::string ReadWholeFile(const std::string& path) {
    std::string bytes, error;
    // The qualified name reaches the three-argument function of the outer namespace; unqualified,
    // the lookup would stop at this one.
    if (!sonavis::ReadWholeFile(path, bytes, error)) throw CliError(error);
    return bytes;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // std::equal below reads as many characters of `text` as `suffix` has, so a shorter text must
    // be turned away first.
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        // Case is ignored, so "OUT.PNG" ends with ".png". The casts are needed because
        // std::tolower is undefined for negative char values, which UTF-8 bytes can be.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace sonavis::cli
