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

std::string Saved(ProgramModel& program, const std::string& path) {
    program.Header.FileName = path;
    SaveProgram(program);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProgramModel program;
    const std::string input = fuzz::WriteScratch("input.snv", data, size);
    NewProgram(program);
    try {
        if (!LoadProgram(program, input)) return 0;
    } catch (const ProgramFileError&) {
        return 0; // cut short: what was read stays, as it should; nothing to compare
    }
    const std::string model = ProgramToJson(program);
    const std::string first = Saved(program, fuzz::ScratchFolder() + "/first.snv");
    NewProgram(program);
    fuzz::Require(LoadProgram(program, fuzz::ScratchFolder() + "/first.snv"), "a written program reads back");
    fuzz::Require(ProgramToJson(program) == model, "a program read back is the program written");
    fuzz::Require(Saved(program, fuzz::ScratchFolder() + "/second.snv") == first,
                  "writing a program again gives the same bytes");
    return 0;
}
