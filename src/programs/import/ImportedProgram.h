#pragma once
// Sessions of other binaural-beat programs (SBaGen's .sbg sequences, Gnaural's
// .gnaural schedules) turned into a stimulation program. What a program cannot hold is
// listed in the report (UTF-8 Russian lines, shown beside the imported program and
// printed by sonavis-cli) rather than dropped silently. A file that cannot be imported
// gives an ImportError naming the line or element, and nothing of it is kept.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "programs/ProgramModel.h"

namespace sonavis {

struct ImportedProgram {
    ProgramHeader Header; // Windows-1251 texts, as the model keeps them; no file name
    std::vector<ProgramParameter> Parameters;
    std::vector<std::string> Report;
};

// what() is a Russian UTF-8 sentence that names the file's line or element.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No session file of either program comes near this; a larger one is refused unread.
inline constexpr uint64_t kLargestSessionFile = 4ull << 20;

// ".sbg" or ".gnaural" (any case).
bool IsImportableFile(const std::string& path);

// Reads and imports the file by its extension: a regular file of at most
// kLargestSessionFile bytes, never waited on (ReadWholeFile).
ImportedProgram ImportSessionFile(const std::string& path);

// Lays an imported program into the model with no file name. Main thread only.
void UseImportedProgram(ProgramModel& model, const ImportedProgram& program);

// One value of a parameter from `TimeMs` on; `SlideToNext` draws a straight line to the
// next one's value, otherwise the value holds until it and then steps.
struct CurveStep {
    uint32_t TimeMs = 0;
    int32_t Value = 0;
    bool SlideToNext = false;
};

// Sets `parameter`'s start, break points and end from `steps` (ascending times, the
// first at 0) over a program of `lengthMs`; a discrete parameter only steps. A step at
// or after the end gives the end value and stops.
void LayCurve(ProgramParameter& parameter, const std::vector<CurveStep>& steps, uint32_t lengthMs);

// The value held to [low, high]; `limited` is set when it was outside.
int32_t HoldValue(double value, int32_t low, int32_t high, bool& limited);

// "1:05:30" for the report.
std::string FormatSessionTime(uint32_t ms);

} // namespace sonavis

namespace sonavis {

// The header's texts from UTF-8 (characters Windows-1251 lacks become '?', texts
// beyond a program's bounds are cut; both are reported), the date today, length and
// repeat flag as given; the parameters start as a new program's.
ImportedProgram StartImportedProgram(const std::string& name, const std::string& description, const std::string& author,
                                     uint32_t lengthSec, bool repeating);

} // namespace sonavis

namespace sonavis {

// A program's length (10–99999 s) from a session's `seconds`, with a report line when
// it had to be limited.
uint32_t SessionLength(double seconds, std::vector<std::string>& report);

} // namespace sonavis
