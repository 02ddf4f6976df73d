#pragma once
// The free-text date of a program's header: written as day.month.year without
// leading zeros, read back from any three numbers between single separators.
#include <chrono>
#include <stdexcept>
#include <string>

namespace sonavis {

class DateConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string FormatProgramDate(std::chrono::year_month_day date);
// Today's date in local time.
std::chrono::year_month_day LocalToday();
// Throws DateConversionError for an empty number, more than three numbers, a number
// beyond 16 bits or a date that does not exist.
std::chrono::year_month_day ParseProgramDate(const std::string& text);

} // namespace sonavis
