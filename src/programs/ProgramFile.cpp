/*
 * Turns a program model into the bytes of a .snv file and back. Saving encodes the whole model
 * into one string before SaveWholeFile is called. Loading takes the whole file into memory, then
 * LoadProgramBytes walks it once from front to back with a FileReader, whose position only moves
 * forward. What is read lands in copies of the model's header and parameters; takeIn then limits
 * the values, moves the copies into the model and publishes it. Failures travel as
 * ProgramFileError, and its Problem decides whether the part already read is kept.
 */
#include "programs/ProgramFile.h"

#include <cstring>
#include <vector>

#include "programs/ProgramModel.h"
#include "programs/WholeFile.h"

namespace sonavis {
namespace {

// Builds the number byte by byte, so the host's byte order does not matter: 0C 03 00 00 gives 12 +
// 3 * 256 = 780. The caller must have made sure that four bytes are there. Going through unsigned
// char keeps bytes from 0x80 up from turning negative.
uint32_t LittleEndianUInt32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

// Reads primitives from the file's bytes and refuses any length that runs past their
// end, or a text longer than a program holds.
class FileReader {
public:
    FileReader(const std::string& bytes, std::string path) : bytes_(bytes), path_(std::move(path)) {}

    uint32_t ReadUInt32(const char* what) {
        EnsureRemaining(4, what);
        const uint32_t value = LittleEndianUInt32(bytes_.data() + at_);
        at_ += 4;
        return value;
    }

    int32_t ReadInt32(const char* what) { return static_cast<int32_t>(ReadUInt32(what)); }

    // The length prefix is compared with the bound before the bytes are asked for, so an overlong
    // text is reported as TooLarge even when the file also ends too early. LoadProgramBytes treats
    // the two cases differently.
    std::string ReadString(const char* what, std::size_t largest = kLargestProgramText) {
        const uint32_t length = ReadUInt32(what);
        if (length > largest)
            throw ProgramFileError(path_ + ": " + what + " is " + std::to_string(length) +
                                       " bytes long; a program file holds at most " + std::to_string(largest),
                                   ProgramFileError::Problem::TooLarge);
        return ReadBytes(length, what);
    }

    // The length is checked against the file before anything is allocated.
    std::string ReadBytes(uint64_t length, const char* what) {
        EnsureRemaining(length, what);
        std::string bytes = bytes_.substr(at_, length);
        at_ += length;
        return bytes;
    }

private:
    void EnsureRemaining(uint64_t bytes, const char* what) const {
        // Cannot wrap below zero, since at_ grows only by lengths that have passed this check.
        const uint64_t remaining = bytes_.size() - at_;
        if (bytes > remaining)
            throw ProgramFileError(path_ + ": the file ends before " + what + " (" + std::to_string(bytes) +
                                       " bytes needed, " + std::to_string(remaining) + " left)",
                                   ProgramFileError::Problem::Damaged);
    }

    // Only a reference, so the string given to the constructor must outlive the reader.
    const std::string& bytes_;
    std::string path_;
    std::size_t at_ = 0;
};

ProgramFileError::Problem ProblemOf(ReadProblem problem) {
    switch (problem) {
    case ReadProblem::NotRegularFile:
        return ProgramFileError::Problem::NotRegularFile;
    case ReadProblem::TooLarge:
        return ProgramFileError::Problem::TooLarge;
    default:
        return ProgramFileError::Problem::CannotOpen;
    }
}

void AppendUInt32(std::string& out, uint32_t value) {
    // Lowest byte first, the order LittleEndianUInt32 expects: 780 (0x30C) goes out as 0C 03 00
    // 00.
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendString(std::string& out, const std::string& text) {
    AppendUInt32(out, static_cast<uint32_t>(text.size()));
    out += text;
}

// Header values are stored as text, even the length: 600 seconds become the three characters 600
// behind their own length prefix. The counts and the curve values are binary. DynamicBlock has to
// follow the last header pair, because the loader stops taking pairs there and reads the parameter
// count next.
std::string EncodeProgram(const ProgramModel& model) {
    std::string out;
    AppendString(out, kProgramSignature);
    AppendString(out, "Name");
    AppendString(out, model.Header.Name.Bytes());
    AppendString(out, "Date");
    AppendString(out, model.Header.Date.Bytes());
    AppendString(out, "Author");
    AppendString(out, model.Header.Author.Bytes());
    AppendString(out, "Description");
    AppendString(out, model.Header.Description.Bytes());
    AppendString(out, "Long");
    AppendString(out, std::to_string(model.Header.Long));
    AppendString(out, "Repeating");
    AppendString(out, model.Header.Repeating ? "True" : "False");
    AppendString(out, "DynamicBlock");
    AppendUInt32(out, static_cast<uint32_t>(model.Parameters.size()));
    for (const ProgramParameter& parameter : model.Parameters) {
        AppendString(out, parameter.Name.Bytes());
        // The cast keeps the bit pattern, so a negative value comes back unchanged through
        // ReadInt32.
        AppendUInt32(out, static_cast<uint32_t>(parameter.StartValue));
        AppendUInt32(out, static_cast<uint32_t>(parameter.EndValue));
        AppendUInt32(out, static_cast<uint32_t>(parameter.BreakPoints.size()));
        for (const BreakPoint& point : parameter.BreakPoints) {
            AppendUInt32(out, point.Time);
            AppendUInt32(out, static_cast<uint32_t>(point.Value));
        }
    }
    return out;
}

int DigitValue(char c, int base) {
    int digit = -1;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    // Also turns down a digit too large for the base, so 'a' ends a decimal number but counts as
    // 10 in a hexadecimal one.
    return digit < base ? digit : -1;
}

} // namespace

// Never fails: a text without digits gives 0. "  42 s" gives 42, and "$1F", "x1F" and "0x1F" all
// give 31.
uint32_t ParseLongText(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    uint64_t value = 0; // wraps like the 64-bit accumulator it stands for
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0) break;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    }
    // Negation in unsigned arithmetic is well defined; "-1" becomes 4294967295 once cut to 32
    // bits.
    if (negative) value = ~value + 1;
    return static_cast<uint32_t>(value);
}

void SaveProgram(const ProgramModel& model) {
    std::string error;
    // Leaves the Problem at its default, CannotWrite.
    if (!SaveWholeFile(model.Header.FileName, EncodeProgram(model), error)) throw ProgramFileError(error);
}

bool LoadProgram(ProgramModel& model, const std::string& path, int* outOfRange) {
    // Read whole, without blocking and within the bound, before anything is taken in.
    std::string bytes, error;
    ReadProblem problem = ReadProblem::None;
    if (!ReadWholeFile(path, bytes, error, &problem)) throw ProgramFileError(error, ProblemOf(problem));
    return LoadProgramBytes(model, bytes, path, outOfRange);
}

bool LoadProgramBytes(ProgramModel& model, const std::string& bytes, const std::string& path, int* outOfRange) {
    FileReader reader(bytes, path);

    // A file that does not begin with the signature, however short, is no program file
    // (not a damaged one): nothing of it was read into the model.
    const std::string full = kProgramSignature;
    std::string signature;
    try {
        const uint32_t length = reader.ReadUInt32("the signature");
        // Checking the length first means that a foreign file, whose first four bytes may form a
        // huge number, is turned away before any text is read.
        if (length != full.size() && length != full.size() - 1) return false;
        signature = reader.ReadBytes(length, "the signature");
    } catch (const ProgramFileError& failure) {
        // Running out of bytes here means a file too short for a signature, which counts as an
        // unknown format and not as a damaged program.
        if (failure.WhatWentWrong() == ProgramFileError::Problem::Damaged) return false;
        throw;
    }
    if (signature != full && signature != full.substr(0, full.size() - 1)) return false;

    // The program is read into copies: what a file cut short gave goes into the model,
    // a file beyond the bounds leaves it as it was.
    ProgramHeader header = model.Header;
    std::vector<ProgramParameter> parameters = model.Parameters;
    int outside = 0;
    // Runs at most once per load, since it moves the copies away: either from the handler below,
    // which then rethrows, or after the last block. The range check covers every parameter,
    // including those the file has no block for.
    const auto takeIn = [&] {
        for (ProgramParameter& parameter : parameters)
            outside += HoldToRange(parameter);
        model.Header = std::move(header);
        model.Parameters = std::move(parameters);
        if (outOfRange) *outOfRange = outside;
        // Readers on other threads see it once the load is over.
        model.Publish();
    };
    try {
        header.FileName = path;
        while (true) {
            // Only DynamicBlock ends this loop; a file without it leaves through an exception from
            // the reader.
            const std::string key = reader.ReadString("a header key");
            if (key == "DynamicBlock") break;
            std::string value = reader.ReadString(key == "Description" ? "the description" : "a header value",
                                                  key == "Description" ? kLargestDescription : kLargestProgramText);
            if (key == "Name")
                header.Name = Cp1251Text::FromBytes(std::move(value));
            else if (key == "Date")
                header.Date = Cp1251Text::FromBytes(std::move(value));
            else if (key == "Author")
                header.Author = Cp1251Text::FromBytes(std::move(value));
            else if (key == "Description")
                header.Description = Cp1251Text::FromBytes(std::move(value));
            else if (key == "Long")
                header.Long = ParseLongText(value);
            else if (key == "Repeating")
                header.Repeating = value == "True";
        }

        const uint32_t blocks = reader.ReadUInt32("the parameter count");
        for (uint32_t b = 0; b < blocks; ++b) {
            const Cp1251Text name = Cp1251Text::FromBytes(reader.ReadString("a parameter name"));
            const int p = FindParameter(parameters, name);
            // Values go straight into the parameter: a file cut short keeps what it gave.
            ProgramParameter dropped;
            // A block with an unknown name still has to be read to its end, or the next block
            // would start at the wrong byte. Its values go to a throwaway parameter.
            ProgramParameter& target = p >= 0 ? parameters[p] : dropped;
            target.StartValue = reader.ReadInt32("a parameter's start value");
            target.EndValue = reader.ReadInt32("a parameter's end value");
            const uint32_t count = reader.ReadUInt32("a break-point count");
            // Multiplied in 64 bits, because in 32 bits a count of 0x20000001 would wrap to 8
            // bytes and pass the length check. The points vector is sized only after these bytes
            // have been found, so a false count cannot cause a large allocation.
            const std::string raw = reader.ReadBytes(uint64_t{count} * 8, "the break points");
            if (p < 0) continue;
            std::vector<BreakPoint> points(count);
            for (uint32_t j = 0; j < count; ++j) {
                points[j].Time = LittleEndianUInt32(raw.data() + 8 * j);
                points[j].Value = static_cast<int32_t>(LittleEndianUInt32(raw.data() + 8 * j + 4));
            }
            // Replaces the list only when all its points were read. A file cut inside them keeps
            // the block's new start and end values together with the parameter's earlier break
            // points.
            parameters[p].BreakPoints = std::move(points);
        }
    } catch (const ProgramFileError& cut) {
        // Only a file that ends early hands over what it gave; for TooLarge the copies are
        // discarded and the model stays untouched. The caller gets the exception in both cases.
        if (cut.WhatWentWrong() == ProgramFileError::Problem::Damaged) takeIn();
        throw;
    }
    takeIn();
    return true;
}

} // namespace sonavis
