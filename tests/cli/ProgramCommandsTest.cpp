/*
 * Drives the new, info and convert commands on files in a temporary folder that each test gets
 * afresh. The round trip compares the commands with each other instead of with stored files: the
 * JSON that info prints must equal the JSON that convert writes, and converting back must give the
 * original bytes. The error cases check the exit code, the text on the error output and that no
 * output file is left behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

#include "CliRunner.h"
#include "programs/ProgramFile.h"

namespace {

class ProgramCommands : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    // A file that cannot be opened reads as empty, the same as an empty one, so the exit code of
    // the command that writes it is asserted before any comparison.
    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Lists plain files only, without folders, in QDir's default order by name, which the
    // comparison at the end of the error test relies on.
    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files); }

    QTemporaryDir dir_;
};

// The name `new` gives a program: the model's default, as the English translation that
// sonavis-cli installs says it (the Russian original while the translation has none).
std::string DefaultProgramNameInEnglish() {
    const char* russian = "Моя программа воздействия";
    QTranslator english;
    // QTranslator::translate gives an empty string for a text it has no translation of, so a
    // missing catalogue and a missing entry both end in the Russian name.
    const QString name = english.load(QStringLiteral(":/i18n/app_en.qm"))
                             ? english.translate("sonavis::ProgramModel", russian)
                             : QString();
    return name.isEmpty() ? russian : name.toStdString();
}

TEST_F(ProgramCommands, NewInfoAndConvertRoundTrip) {
    const QString snv = Path("a.snv");
    ASSERT_EQ(RunCli({QStringLiteral("new"), QStringLiteral("-o"), snv}).exitCode, 0);

    const CliResult info = RunCli({QStringLiteral("info"), snv});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    const std::string name = DefaultProgramNameInEnglish();
    EXPECT_NE(info.out.find("Name:         " + name + "\n"), std::string::npos) << info.out;
    // Parameter names and units are expected in Russian even though the labels around them are
    // English.
    EXPECT_NE(info.out.find("Частота воздействия"), std::string::npos);
    EXPECT_NE(info.out.find("start 7.80 Гц"), std::string::npos) << info.out;

    const CliResult json = RunCli({QStringLiteral("info"), snv, QStringLiteral("--json")});
    ASSERT_EQ(json.exitCode, 0);
    // rfind with position 0 can match only at the very start, so this tests a prefix: the name has
    // to be the first key of the object.
    EXPECT_EQ(json.out.rfind("{\n  \"name\": \"" + name + "\"", 0), 0u) << json.out;

    const QString jsonFile = Path("a.json");
    const QString back = Path("b.snv");
    ASSERT_EQ(RunCli({QStringLiteral("convert"), snv, jsonFile}).exitCode, 0);
    EXPECT_EQ(Bytes(jsonFile).toStdString(), json.out);
    ASSERT_EQ(RunCli({QStringLiteral("convert"), jsonFile, back}).exitCode, 0);
    // Equal bytes show that the JSON form loses nothing the binary file of a new program holds.
    EXPECT_EQ(Bytes(back), Bytes(snv));
}

TEST_F(ProgramCommands, ErrorsNameTheFileAndWriteNothing) {
    QFile bad(Path("bad.snv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The length is given because the data contains zero bytes, at which a plain C string would
    // end.
    bad.write(QByteArray("\x05\x00\x00\x00hello", 9));
    bad.close();
    QFile badJson(Path("bad.json"));
    ASSERT_TRUE(badJson.open(QIODevice::WriteOnly));
    // Valid JSON whose name is a number instead of a string, so the failure comes from the content
    // and not from the syntax.
    badJson.write("{\"name\": 1}");
    badJson.close();

    const struct {
        const char* what;
        QStringList arguments;
        const char* mentions;
    } cases[] = {
        {"unknown format", {QStringLiteral("info"), Path("bad.snv")}, "bad.snv"},
        {"missing file", {QStringLiteral("info"), Path("none.snv")}, "none.snv"},
        {"convert from a bad file", {QStringLiteral("convert"), Path("bad.snv"), Path("out.json")}, "bad.snv"},
        {"bad JSON", {QStringLiteral("convert"), Path("bad.json"), Path("out.snv")}, "bad.json"},
        {"wrong extensions", {QStringLiteral("convert"), Path("bad.snv"), Path("out.txt")}, "out.txt"},
        {"no output folder", {QStringLiteral("new"), QStringLiteral("-o"), Path("x/y.snv")}, "y.snv"},
        {"no output option", {QStringLiteral("new")}, "-o"},
        {"unknown option", {QStringLiteral("info"), QStringLiteral("--colour")}, "colour"},
        {"unknown command", {QStringLiteral("frobnicate")}, "frobnicate"},
    };
    for (const auto& c : cases) {
        const CliResult result = RunCli(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_NE(result.err.find(c.mentions), std::string::npos) << c.what << ": " << result.err;
    }
    // Only the two inputs remain: a conversion that fails must not leave an empty or partial
    // out.json or out.snv.
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("bad.json"), QStringLiteral("bad.snv")}));
}

TEST_F(ProgramCommands, EveryCommandHasHelp) {
    for (const char* command : {"info", "new", "convert"}) {
        // Help takes precedence over missing arguments: new without -o is an error in the test
        // above, yet new --help succeeds.
        const CliResult result = RunCli({QString::fromLatin1(command), QStringLiteral("--help")});
        EXPECT_EQ(result.exitCode, 0) << command;
        EXPECT_NE(result.out.find("Usage"), std::string::npos) << command << result.out;
    }
    EXPECT_EQ(RunCli({QStringLiteral("--help")}).exitCode, 0);
}

} // namespace
