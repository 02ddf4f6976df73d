#pragma once
// What the windows say, in Russian, when a program file cannot be read or written:
// the file's name and what is wrong with it in plain words (sonavis-cli keeps the
// English details).
#include <string>

#include "programs/ProgramFile.h"

namespace sonavis {

// For a read that failed: the file missing, unreadable, a folder, or damaged.
std::string ProgramReadMessage(const std::string& path, const ProgramFileError& error);

} // namespace sonavis
