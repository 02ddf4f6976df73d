#pragma once
// sonavis-cli commands on stimulation program files.
#include <QStringList>

#include <string>

namespace sonavis::cli {

int InfoCommand(const QStringList& arguments);
int NewCommand(const QStringList& arguments);
int ConvertCommand(const QStringList& arguments);

// Loads a program file into the model; a CliError naming the file when it cannot.
void LoadProgramFile(const std::string& path);

} // namespace sonavis::cli
