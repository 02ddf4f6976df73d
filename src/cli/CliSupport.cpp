#include "cli/CliSupport.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace sonavis::cli {

bool ParseCommand(QCommandLineParser& parser, const QStringList& arguments, const char* summary) {
    parser.setApplicationDescription(QString::fromUtf8(summary));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    if (!parser.parse(arguments)) throw CliError(parser.errorText().toStdString());
    if (parser.isSet(help)) {
        std::fputs(parser.helpText().toStdString().c_str(), stdout);
        return false;
    }
    return true;
}

std::string RequireOption(const QCommandLineParser& parser, const char* option, const char* what) {
    const QString name = QString::fromLatin1(option);
    if (!parser.isSet(name)) throw CliError(std::string("missing ") + what + " (--" + option + ")");
    return parser.value(name).toStdString();
}

std::string RequirePositional(const QCommandLineParser& parser, int index, const char* what) {
    const QStringList positional = parser.positionalArguments();
    if (positional.size() <= index) throw CliError(std::string("missing ") + what);
    return positional.at(index).toStdString();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit())
        throw CliError(path + ": cannot write the file: " + file.errorString().toStdString());
}

std::string ReadWholeFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw CliError(path + ": cannot open the file: " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw CliError(path + ": cannot read the file: " + file.errorString().toStdString());
    return bytes.toStdString();
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace sonavis::cli
