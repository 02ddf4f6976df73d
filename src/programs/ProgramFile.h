#pragma once
// Stimulation program files (.snv). All integers are little-endian.
//
//   string      := uint32 length n, then n bytes of Windows-1251 text, no terminator
//   file        := string signature        "http://www.lorvant.example/snv/" (31 bytes;
//                                           read also without the final '/')
//                  { string key, string value } ...   header: Name, Date, Author,
//                                           Description, Long (decimal seconds),
//                                           Repeating ("True"/"False"); any order,
//                                           unknown keys skipped, last one wins
//                  string "DynamicBlock"   end of the header, no value
//                  uint32 parameter count
//                  parameter block ...
//   block       := string name, int32 StartValue, int32 EndValue, uint32 count m,
//                  m x { uint32 Time (ms), int32 Value }
//
// Nothing follows the last block; bytes after it are ignored. Blocks are matched to the
// built-in parameters by name; a block with an unknown name is read and dropped.
//
// Bounds (no program comes near them; a file beyond them is refused before it is
// read or taken in): the file 64 MB (kLargestWholeFile), the description 64 KiB, every
// other text (name, date, author, keys, parameter names) 1 KiB.
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace sonavis {

class ProgramModel;

inline constexpr const char* kProgramSignature = "http://www.lorvant.example/snv/";
inline constexpr const char* kMakerWebSite = "http://www.lorvant.example/";
// Shown by the windows (translated in this context) when LoadProgram gives false.
inline constexpr const char* kUnknownFormatMessage =
    QT_TRANSLATE_NOOP("sonavis::ProgramFile", "Файл имеет неизвестный формат");

// A file that cannot be opened, read or written, or that ends early. what() names the
// file and what was missing or failed (in English, for sonavis-cli); Problem() says which
// of these it was, for the windows to say it in the user's words.
class ProgramFileError : public std::runtime_error {
public:
    // NotRegularFile: a pipe, a device or a folder; TooLarge: beyond the bounds above.
    enum class Problem { CannotOpen, Damaged, CannotWrite, NotRegularFile, TooLarge };
    explicit ProgramFileError(const std::string& what, Problem problem = Problem::CannotWrite)
        : std::runtime_error(what), problem_(problem) {}
    Problem WhatWentWrong() const { return problem_; }

private:
    Problem problem_;
};

// Writes CurrentProgram and Parameters to CurrentProgram.FileName. The new contents go
// to a temporary file in the same folder that replaces the target only once complete,
// so a failed save leaves the old file as it was. Throws ProgramFileError.
void SaveProgram(const ProgramModel& model);

inline constexpr std::size_t kLargestDescription = 64u << 10;
inline constexpr std::size_t kLargestProgramText = 1u << 10;

// Reads the file at `path` on top of the model (callers run NewProgram first). Gives
// false, with the model unchanged, when the file does not start with the signature
// (also when it is too short to hold one).
// Throws ProgramFileError when the file cannot be read or ends early; what was read
// before that stays in the model. A file that is no regular file or is beyond the
// bounds is refused with the model unchanged. Every value is held to its parameter's
// range (ProgramModel.h); `outOfRange`, when given, receives how many were outside.
// Never allocates more than the file holds.
bool LoadProgram(ProgramModel& model, const std::string& path, int* outOfRange = nullptr);
// The same on a file's bytes already read (a program built into the executable);
// `path` becomes the model's FileName and names the file in errors.
bool LoadProgramBytes(ProgramModel& model, const std::string& bytes, const std::string& path,
                      int* outOfRange = nullptr);

// Reads the header's "Long" text as the file format always has: leading blanks, a sign,
// decimal digits or hexadecimal after '$', 'x' or '0x'; stops at the first character
// that does not fit and keeps the low 32 bits.
uint32_t ParseLongText(const std::string& text);

} // namespace sonavis
