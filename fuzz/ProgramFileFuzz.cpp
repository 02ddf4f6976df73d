// The program file reader: whatever the bytes, reading ends (no crash, no allocation
// beyond the file), and a program read whole is written back and read again unchanged.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramJson.h"
#include "programs/ProgramModel.h"

using namespace sonavis;

namespace {

std::string Saved(const std::string& path) {
    CurrentProgram.FileName = path;
    SaveProgram();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::WriteScratch("input.snv", data, size);
    NewProgram();
    try {
        if (!LoadProgram(input)) return 0;
    } catch (const ProgramFileError&) {
        return 0; // cut short: what was read stays, as it should; nothing to compare
    }
    const std::string model = ProgramToJson();
    const std::string first = Saved(fuzz::ScratchFolder() + "/first.snv");
    NewProgram();
    fuzz::Require(LoadProgram(fuzz::ScratchFolder() + "/first.snv"), "a written program reads back");
    fuzz::Require(ProgramToJson() == model, "a program read back is the program written");
    fuzz::Require(Saved(fuzz::ScratchFolder() + "/second.snv") == first,
                  "writing a program again gives the same bytes");
    return 0;
}
