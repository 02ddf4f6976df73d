#pragma once
// sonavis-cli commands on stimulation program files.
#include <QStringList>

#include <string>

#include "programs/ProgramModel.h"

namespace sonavis::cli {

int InfoCommand(const QStringList& arguments);
int NewCommand(const QStringList& arguments);
int ConvertCommand(const QStringList& arguments);

// Loads a program file into the model; a CliError naming the file when it cannot.
// Values out of their parameter's range are held to it and said on standard error.
void LoadProgramFile(ProgramModel& model, const std::string& path);
// "FILE: 3 values were out of range ..." on standard error, when `count` > 0.
void ReportOutOfRange(const std::string& path, int count);

} // namespace sonavis::cli
