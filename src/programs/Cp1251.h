#pragma once
// Texts of stimulation programs are single-byte Windows-1251 strings; the model keeps
// the bytes as they are, in a type of their own, and these convert at the edges
// (windows, JSON, terminals). Every other std::string of the program is UTF-8.
#include <iosfwd>
#include <string>
#include <string_view>

namespace sonavis {

// A program's text in Windows-1251, one byte per character, as program files hold it.
// It is no std::string, so that it cannot be shown, compared or stored as UTF-8 by
// mistake: Utf8FromCp1251 and Cp1251FromUtf8 are the ways between the two.
class Cp1251Text {
public:
    Cp1251Text() = default;
    // The bytes as a program file holds them.
    static Cp1251Text FromBytes(std::string bytes) {
        Cp1251Text text;
        text.bytes_ = std::move(bytes);
        return text;
    }
    const std::string& Bytes() const { return bytes_; }
    bool Empty() const { return bytes_.empty(); }
    std::size_t Size() const { return bytes_.size(); }

    friend bool operator==(const Cp1251Text&, const Cp1251Text&) = default;

private:
    std::string bytes_;
};

// Every byte maps to one code point, so the conversion is lossless both ways: the one
// byte that Windows-1251 leaves undefined (0x98) maps to U+0098.
std::string Utf8FromCp1251(const Cp1251Text& text);
// The same for bytes read before they are a program's text (the library's index).
std::string Utf8FromCp1251Bytes(std::string_view cp1251);

// Characters outside Windows-1251 and malformed UTF-8 sequences become '?'; `lossless`
// (when given) tells whether that happened.
Cp1251Text Cp1251FromUtf8(std::string_view utf8, bool* lossless = nullptr);

// Test failures print the text in UTF-8.
void PrintTo(const Cp1251Text& text, std::ostream* out);

} // namespace sonavis
