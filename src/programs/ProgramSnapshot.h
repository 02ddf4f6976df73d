#pragma once
// Consistent views of the program for threads other than the main one. The main
// thread publishes a fresh immutable copy after every change of the model; a reader
// takes the current copy once (for example once per audio buffer) and keeps it as
// long as it likes, so it never sees a half-changed parameter array.
#include <memory>
#include <vector>

#include "programs/ProgramModel.h"

namespace sonavis {

struct ProgramSnapshot {
    ProgramHeader Header;
    std::vector<ProgramParameter> Parameters;
};

// Main thread: the model operations call this themselves; code that writes the
// model's fields directly calls it when it is done.
void PublishProgram();

// Any thread; never null once the process has started.
std::shared_ptr<const ProgramSnapshot> TakeProgramSnapshot();

} // namespace sonavis
