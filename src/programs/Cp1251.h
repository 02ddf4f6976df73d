#pragma once
// Texts of stimulation programs are single-byte Windows-1251 strings; the model keeps
// the bytes as they are, and these convert at the edges (windows, JSON, terminals).
#include <string>
#include <string_view>

namespace sonavis {

// Every byte maps to one code point, so the conversion is lossless both ways: the one
// byte that Windows-1251 leaves undefined (0x98) maps to U+0098.
std::string Utf8FromCp1251(std::string_view cp1251);

// Characters outside Windows-1251 and malformed UTF-8 sequences become '?'; `lossless`
// (when given) tells whether that happened.
std::string Cp1251FromUtf8(std::string_view utf8, bool* lossless = nullptr);

} // namespace sonavis
