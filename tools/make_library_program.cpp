// Turns one of the program library's JSON sources into the .snv file that is built
// into Sonavis and installed beside it. A value outside its parameter's range fails
// the build rather than being quietly held to it.
//
// Usage: make_library_program IN.json OUT.snv
#include <cstdio>
#include <exception>
#include <string>

#include "programs/ProgramFile.h"
#include "programs/ProgramJson.h"
#include "programs/ProgramModel.h"
#include "programs/WholeFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_library_program IN.json OUT.snv\n", stderr);
        return 2;
    }
    try {
        std::string text, error;
        if (!sonavis::ReadWholeFile(argv[1], text, error)) throw std::runtime_error(error);
        int outOfRange = 0;
        sonavis::ProgramModel program;
        sonavis::ProgramFromJson(program, text, &outOfRange);
        if (outOfRange > 0)
            throw std::runtime_error(std::to_string(outOfRange) + " values are outside their parameter's range");
        program.Header.FileName = argv[2];
        sonavis::SaveProgram(program);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", argv[1], failure.what());
        return 1;
    }
    return 0;
}
