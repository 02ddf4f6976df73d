#pragma once
// The program model as JSON (UTF-8), for sonavis-cli's convert command:
//   {"name", "date", "author", "description": texts, "long": seconds,
//    "repeating": bool, "parameters": [{"name", "start", "end",
//    "breakpoints": [{"time": ms, "value": v}, ...]}, ...]}
// Keys are written in that order, parameters in the model's order.
#include <stdexcept>
#include <string>

namespace sonavis {

class ProgramModel;

class ProgramJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// CurrentProgram and Parameters as JSON text.
std::string ProgramToJson(const ProgramModel& model);

// Resets the model with NewProgram, then fills it from the JSON text. Every key of a
// program is required; parameters are matched by name and may come in any order.
// Throws ProgramJsonError naming what is wrong; texts that Windows-1251 cannot hold are
// refused rather than changed, and so are texts beyond a program file's bounds
// (ProgramFile.h). Every value is held to its parameter's range; `outOfRange`, when
// given, receives how many were outside.
void ProgramFromJson(ProgramModel& model, const std::string& json, int* outOfRange = nullptr);

} // namespace sonavis
