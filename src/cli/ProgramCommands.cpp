/*
 * Shows, creates and converts stimulation program files, and provides the loader that the plot and
 * sound options use too. Each command fills a ProgramModel, from a file, from JSON or by default
 * construction, and then prints it or saves it. Errors from the file and JSON code are rethrown as
 * CliError, so callers have one kind to handle. Values out of range are no error: they are
 * counted, reported on standard error, and the command goes on.
 */
#include "cli/ProgramCommands.h"

#include <cstdio>
#include <string>

#include "cli/CliSupport.h"
#include "programs/Cp1251.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramJson.h"
#include "programs/ProgramModel.h"

namespace sonavis::cli {

void LoadProgramFile(ProgramModel& model, const std::string& path) {
    NewProgram(model);
    int outOfRange = 0;
    try {
        // There are two ways to fail: false means the format was not recognised and gets a message
        // built here, while a ProgramFileError already carries its own text, which is passed on
        // unchanged.
        if (!LoadProgram(model, path, &outOfRange))
            throw CliError(path + ": not a Sonavis program file (" + kUnknownFormatMessage + ")");
    } catch (const ProgramFileError& error) {
        throw CliError(error.what());
    }
    // Reached only after a successful load, so a failed one gives its error without a count.
    ReportOutOfRange(path, outOfRange);
}

void ReportOutOfRange(const std::string& path, int count) {
    if (count > 0)
        std::fprintf(stderr, "%s: %d value%s out of range; each is held to its parameter's range\n", path.c_str(),
                     count, count == 1 ? " was" : "s were");
}

namespace {

void SaveProgramFile(ProgramModel& model, const std::string& path) {
    // SaveProgram takes no path of its own, so the target has to be in the header before the call.
    model.Header.FileName = path;
    try {
        SaveProgram(model);
    } catch (const ProgramFileError& error) {
        throw CliError(error.what());
    }
}

std::string ShownValue(const ProgramParameter& parameter, int32_t value) {
    // A divider of 100 means the value is stored in hundredths: 780 is shown as 7.80. With another
    // divider the stored whole number is shown as it is.
    if (parameter.Divider == 100) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value / 100.0);
        return text;
    }
    return std::to_string(value);
}

// A text as a terminal can show it whole: a NUL byte or another control character
// (but a line break or a tab) is written as an escape instead of ending or garbling
// the line.
std::string Shown(const std::string& utf8) {
    std::string out;
    for (const char ch : utf8) {
        // Where char is signed, the bytes of a non-ASCII UTF-8 letter are negative and would pass
        // the test for c < 0x20. As unsigned values they are 0x80 or more and are copied
        // unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0) {
            out += "\\0";
        } else if ((c < 0x20 && c != '\r' && c != '\n' && c != '\t') || c == 0x7F) {
            char escaped[8];
            // An escape such as \x1b takes four characters and the ending NUL, which fits the
            // eight bytes.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out;
}

// "300000 ms (5:00)": the stored milliseconds and the minutes:seconds a user reads.
std::string ShownTime(uint32_t ms) {
    return std::to_string(ms) + " ms (" + MinutesSeconds(ms) + ")";
}

// The header texts and parameter names are stored in code page 1251, so they are converted to
// UTF-8 first and passed through Shown second. The order matters because Shown expects UTF-8, and
// printing by c_str() would stop at a NUL that was not escaped.
void PrintTable(const ProgramModel& model) {
    const auto line = [](const char* label, const std::string& value) {
        // The label column is 13 wide plus one space, so values start after 14 characters; the
        // indent of the description's further lines must match.
        std::printf("%-13s %s\n", label, value.c_str());
    };
    line("File:", Shown(model.Header.FileName));
    line("Name:", Shown(Utf8FromCp1251(model.Header.Name)));
    line("Date:", Shown(Utf8FromCp1251(model.Header.Date)));
    line("Author:", Shown(Utf8FromCp1251(model.Header.Author)));
    std::string description = Shown(Utf8FromCp1251(model.Header.Description));
    // Shown keeps line breaks, so they are still there to be found. The replacement holds no
    // "\r\n", so searching again from the same place moves on to the next break and the loop ends.
    for (std::size_t at = 0; (at = description.find("\r\n", at)) != std::string::npos;)
        description.replace(at, 2, "\n              ");
    line("Description:", description);
    // The ll suffix makes the product at least 64 bits wide, so a long program's milliseconds do
    // not wrap.
    line("Length:", std::to_string(model.Header.Long) + " s (" + MinutesSeconds(model.Header.Long * 1000ll) + ")");
    line("Repeating:", model.Header.Repeating ? "yes" : "no");
    std::printf("\n");
    for (const ProgramParameter& parameter : model.Parameters) {
        const std::string units = parameter.Units.Empty() ? "" : " " + Utf8FromCp1251(parameter.Units);
        std::printf("%s\n  start %s%s, end %s%s, %zu break point%s\n", Shown(Utf8FromCp1251(parameter.Name)).c_str(),
                    ShownValue(parameter, parameter.StartValue).c_str(), units.c_str(),
                    ShownValue(parameter, parameter.EndValue).c_str(), units.c_str(), parameter.BreakPoints.size(),
                    parameter.BreakPoints.size() == 1 ? "" : "s");
        for (const BreakPoint& point : parameter.BreakPoints)
            std::printf("    at %s  %s%s\n", ShownTime(point.Time).c_str(), ShownValue(parameter, point.Value).c_str(),
                        units.c_str());
    }
}

} // namespace

int InfoCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE.snv"), QStringLiteral("The program file to show."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print the program as JSON."));
    parser.addOption(json);
    if (!ParseCommand(parser, arguments, "Shows a stimulation program's header and parameter curves.")) return 0;
    ProgramModel model;
    LoadProgramFile(model, RequirePositional(parser, 0, "the program file"));
    // The JSON goes to standard output alone, while the out-of-range notice goes to standard
    // error, so redirected output stays valid JSON.
    if (parser.isSet(json))
        std::fputs(ProgramToJson(model).c_str(), stdout);
    else
        PrintTable(model);
    return 0;
}

int NewCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringLiteral("o"), QStringLiteral("Where to write the program."),
                                        QStringLiteral("FILE.snv")));
    if (!ParseCommand(parser, arguments, "Writes the default stimulation program.")) return 0;
    const std::string path = RequireOption(parser, "o", "the output file");
    // A newly constructed model is itself the default program; saving changes nothing in it but
    // the file name.
    ProgramModel model;
    SaveProgramFile(model, path);
    return 0;
}

int ConvertCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("A .snv or .json file."));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("A .json or .snv file."));
    if (!ParseCommand(parser, arguments,
                      "Converts a program file to JSON (IN.snv OUT.json) or back (IN.json OUT.snv)."))
        return 0;
    const std::string in = RequirePositional(parser, 0, "the input file");
    const std::string out = RequirePositional(parser, 1, "the output file");
    ProgramModel model;
    // The two extensions together choose the direction. A pair of the same kind, such as two .snv
    // files, falls through to the error, so this command does not copy.
    if (EndsWith(in, ".snv") && EndsWith(out, ".json")) {
        LoadProgramFile(model, in);
        WriteWholeFile(out, ProgramToJson(model));
    } else if (EndsWith(in, ".json") && EndsWith(out, ".snv")) {
        const std::string text = ReadWholeFile(in);
        int outOfRange = 0;
        try {
            ProgramFromJson(model, text, &outOfRange);
        } catch (const ProgramJsonError& error) {
            // The JSON error's text is prefixed with the input's name, so the user sees which file
            // it concerns.
            throw CliError(in + ": " + error.what());
        }
        // Reported before saving, so the user learns of the changed values even if the write then
        // fails.
        ReportOutOfRange(in, outOfRange);
        SaveProgramFile(model, out);
    } else {
        throw CliError("convert takes a .snv and a .json file, one of each (got " + in + " and " + out + ")");
    }
    return 0;
}

} // namespace sonavis::cli
