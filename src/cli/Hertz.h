#pragma once
// Frequencies as a user writes them on the command line.
#include <optional>
#include <string_view>

namespace sonavis::cli {

// "7.8", "7.80" and "12" as hundredths of a hertz (780, 780, 1200): one or two whole
// digits, then at most two decimals, from 0.01 to 99.99 Hz. Anything else (signs,
// exponents, spaces, a third decimal, a bare point) is nullopt.
std::optional<int> ParseHertz(std::string_view text);

} // namespace sonavis::cli
