/*
 * Writes programs to files from two sources: the built-in library and session files of other
 * programs. Both commands parse their arguments, check them, fill a fresh ProgramModel and hand it
 * to SaveTo. Errors of the import and save steps are caught here and rethrown as CliError, so that
 * main can report them like the failures of other commands.
 */
#include "cli/LibraryCommands.h"

#include <cstdio>
#include <string>

#include "cli/CliSupport.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "programs/import/ImportedProgram.h"
#include "programs/library/ProgramLibrary.h"

namespace sonavis::cli {
namespace {

void SaveTo(ProgramModel& model, const std::string& path) {
    // SaveProgram is given no path of its own, so the target has to be put in the header before
    // the call.
    model.Header.FileName = path;
    try {
        SaveProgram(model);
    } catch (const ProgramFileError& error) {
        throw CliError(error.what());
    }
}

} // namespace

int LibraryCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("A library program, by its id or name."),
                                 QStringLiteral("[NAME]"));
    parser.addOption(QCommandLineOption(QStringLiteral("o"), QStringLiteral("Where to write the program."),
                                        QStringLiteral("FILE.snv")));
    if (!ParseCommand(parser, arguments,
                      "Lists the programs that come with Sonavis (id, length, name, purpose), or writes one out."))
        return 0;
    const std::vector<LibraryProgram> programs = LibraryPrograms();
    if (parser.positionalArguments().isEmpty()) {
        // Without a NAME the command only lists, so an -o here is refused rather than silently
        // ignored.
        if (parser.isSet(QStringLiteral("o"))) throw CliError("-o needs the NAME of the program to write");
        // The length is widened to 64 bits before it is turned from seconds into milliseconds, so
        // the product cannot overflow: 300 becomes 300000 and prints as "5:00".
        for (const LibraryProgram& program : programs)
            std::printf("%-12s %6s  %s — %s\n", program.Id.c_str(),
                        MinutesSeconds(int64_t{program.Long} * 1000).c_str(), program.Name.c_str(),
                        program.Purpose.c_str());
        return 0;
    }
    const std::string key = RequirePositional(parser, 0, "the program's name");
    const LibraryProgram* program = FindLibraryProgram(programs, key);
    if (!program) {
        // Suggestions are drawn from the ids alone, although the help lets a program be asked for
        // by name too.
        std::vector<std::string> ids;
        for (const LibraryProgram& each : programs)
            ids.push_back(each.Id);
        const std::string nearest = NearestName(key, ids);
        throw CliError("no library program is called '" + key + "'" +
                       (nearest.empty() ? "; 'sonavis-cli library' lists them" : "; did you mean '" + nearest + "'?"));
    }
    // Asked for only once the program is found, so a mistyped NAME is reported before a missing
    // -o.
    const std::string path = RequireOption(parser, "o", "the output file");
    ProgramModel model;
    // Loads by the id of the entry found, not by the key as typed, which may have been a name.
    if (!LoadLibraryProgram(model, program->Id)) throw CliError("the library program '" + key + "' cannot be read");
    SaveTo(model, path);
    return 0;
}

int ImportCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("An SBaGen .sbg or a Gnaural .gnaural file."));
    parser.addOption(QCommandLineOption(QStringLiteral("o"), QStringLiteral("Where to write the program."),
                                        QStringLiteral("OUT.snv")));
    if (!ParseCommand(parser, arguments,
                      "Turns an SBaGen sequence or a Gnaural schedule into a program. What the program cannot "
                      "hold is listed on standard error."))
        return 0;
    const std::string in = RequirePositional(parser, 0, "the session file");
    const std::string out = RequireOption(parser, "o", "the output file");
    // The kind of file is checked before it is read, and the message names the file.
    if (!IsImportableFile(in)) throw CliError(in + ": import reads .sbg and .gnaural files");
    ImportedProgram program;
    try {
        program = ImportSessionFile(in);
    } catch (const ImportError& error) {
        throw CliError(in + ": " + error.what());
    }
    // The report is printed before saving, so the user sees what was left out even if the save
    // then fails.
    for (const std::string& line : program.Report)
        std::fprintf(stderr, "%s: %s\n", in.c_str(), line.c_str());
    ProgramModel model;
    UseImportedProgram(model, program);
    SaveTo(model, out);
    return 0;
}

} // namespace sonavis::cli
