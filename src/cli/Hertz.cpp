/*
 * Reads a frequency digit by digit into whole hundredths of a hertz, so no floating-point rounding
 * can creep in.
 */
#include "cli/Hertz.h"

namespace sonavis::cli {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<int> ParseHertz(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || whole.size() > 2 || decimals.size() > 2) return std::nullopt;
    if (point != std::string_view::npos && decimals.empty()) return std::nullopt;
    int hundredths = 0;
    for (char c : whole) {
        if (!IsDigit(c)) return std::nullopt;
        hundredths = hundredths * 10 + (c - '0');
    }
    hundredths *= 100;
    // The first decimal counts tens of hundredths and the second counts ones: "7.8" is 700 + 8 *
    // 10 = 780, and "7.85" adds 5 * 1 for 785.
    int scale = 10;
    for (char c : decimals) {
        if (!IsDigit(c)) return std::nullopt;
        hundredths += (c - '0') * scale;
        scale /= 10;
    }
    if (hundredths < 1) return std::nullopt;
    return hundredths;
}

} // namespace sonavis::cli
