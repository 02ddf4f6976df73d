#pragma once
// What the windows say, in their language, when a program file cannot be read or written:
// the file's name and what is wrong with it in plain words (sonavis-cli keeps the
// English details).
#include <string>

#include "programs/ProgramFile.h"

namespace sonavis {

// For a read that failed: the file missing, unreadable, a folder, or damaged. Of a
// damaged file, the part read before the damage is said to be loaded only when
// `readPartInUse` (it is the program in use now); else the program is said not to be.
std::string ProgramReadMessage(const std::string& path, const ProgramFileError& error, bool readPartInUse);

// For a file that does not start with the signature (LoadProgram gave false): the
// design's "Файл имеет неизвестный формат", then that the file is no program file.
std::string NotAProgramMessage(const std::string& path);

} // namespace sonavis
