#pragma once
// The programs that come with Sonavis: .snv files built into the executable as Qt
// resources (made at build time from data/programs/*.json). A library program put in
// use has no file name, so it stays as shipped: a save asks where to write it. Each
// program also has an English name and description (data/programs/en), shown in place of
// the Russian ones when the windows speak English; the .snv files stay Russian.
#include <cstdint>
#include <string>
#include <vector>

#include "programs/ProgramModel.h"

namespace sonavis {

struct LibraryProgram {
    std::string Id;          // the source's file name without its number and extension: "sleep"
    std::string Name;        // UTF-8, as the program names itself
    std::string Purpose;     // UTF-8: the description's first line, without "Назначение: " ("Purpose: ")
    std::string Description; // UTF-8, '\n' between lines
    uint32_t Long = 0;       // seconds
    std::string RussianName; // UTF-8, the name the .snv file holds (Name too under Russian)
};

// Whether the library speaks English (told by the one who installs the windows' language,
// as this layer knows nothing of it); Russian until told.
void SetLibraryLanguage(bool english);

// In the library's order (the sources' numbers).
std::vector<LibraryProgram> LibraryPrograms();

// The program whose Id or Name (the one shown or the Russian one) is `key` (exactly), or null.
const LibraryProgram* FindLibraryProgram(const std::vector<LibraryProgram>& programs, const std::string& key);

// The program's .snv bytes; empty when there is no such Id.
std::string LibraryProgramBytes(const std::string& id);

// The program's parameters, read without touching the model (for a picture of its
// curves); empty when there is no such Id.
std::vector<ProgramParameter> LibraryProgramParameters(const std::string& id);

// Lays the program `id` into the model (NewProgram, then its file) with no file name, and
// under English with its English name and description; false when there is no such
// program. Main thread only.
bool LoadLibraryProgram(ProgramModel& model, const std::string& id);

} // namespace sonavis
