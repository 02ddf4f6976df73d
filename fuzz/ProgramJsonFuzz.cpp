// The JSON importer: a failed import leaves the model as it was; an import that succeeds
// gives a model whose JSON imports to the same model again.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "programs/Cp1251.h"
#include "programs/ProgramJson.h"
#include "programs/ProgramModel.h"

using namespace sonavis;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProgramModel program;
    // A model unlike the default, so that a half-done import would show.
    NewProgram(program);
    program.Header.Name = Cp1251FromUtf8("Вечер");
    program.Header.Long = 1234;
    program.Parameters[0].StartValue = 555;
    program.Parameters[0].BreakPoints = {BreakPoint{1000, 600}};
    program.Publish();
    const std::string before = ProgramToJson(program);
    try {
        ProgramFromJson(program, std::string(reinterpret_cast<const char*>(data), size));
    } catch (const ProgramJsonError&) {
        fuzz::Require(ProgramToJson(program) == before, "a failed import leaves the model untouched");
        return 0;
    }
    const std::string imported = ProgramToJson(program);
    ProgramFromJson(program, imported); // must not throw: the program's own JSON
    fuzz::Require(ProgramToJson(program) == imported, "an imported program's JSON imports to the same program");
    return 0;
}
