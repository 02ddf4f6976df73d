#pragma once
// Whole small files (program files, JSON, settings): written so that a failure of any
// kind leaves the old file whole, and read with a bound so that a device or a huge file
// given by mistake is refused at once.
#include <cstdint>
#include <string>

namespace sonavis {

// No program, JSON text or settings file comes near this.
inline constexpr uint64_t kLargestWholeFile = 64ull << 20;

// Writes `bytes` to a temporary file beside `path`, syncs it to the disk and renames it
// over `path`; a symbolic link is kept and its target written. False, with `error`
// saying why (naming the file), when anything fails: the old file is then untouched.
bool SaveWholeFile(const std::string& path, const std::string& bytes, std::string& error);

// Why a file could not be read whole.
enum class ReadProblem { None, CannotOpen, NotRegularFile, TooLarge, CannotRead };

// Reads a regular file of at most kLargestWholeFile bytes, opened without blocking (a
// FIFO is refused, never waited on) and measured before it is read. False, with `error`
// naming the file and `problem` saying which, for anything else (a device, a pipe, a
// folder, a larger file).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error, ReadProblem* problem = nullptr);

} // namespace sonavis
