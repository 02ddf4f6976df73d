/*
 * Converts between calendar dates and the day.month.year text of a program's header, and reads
 * today's date from the system clock. ParseProgramDate reports each failure as a
 * DateConversionError that quotes the text.
 */
#include "programs/ProgramDate.h"

#include <ctime>
#include <vector>

namespace sonavis {

std::string FormatProgramDate(std::chrono::year_month_day date) {
    return std::to_string(static_cast<unsigned>(date.day())) + '.' +
           std::to_string(static_cast<unsigned>(date.month())) + '.' + std::to_string(static_cast<int>(date.year()));
}

std::chrono::year_month_day LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::chrono::year_month_day ParseProgramDate(const std::string& text) {
    const auto fail = [&text](const char* why) {
        return DateConversionError("'" + text + "' is not a valid date: " + why);
    };
    std::vector<unsigned> numbers;
    std::size_t i = 0;
    while (true) {
        const std::size_t begin = i;
        unsigned long number = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            number = number * 10 + static_cast<unsigned>(text[i] - '0');
            // Checked after each digit, so a long run of digits is refused before the number can
            // overflow.
            if (number > 0xFFFF) throw fail("a number is too large");
            ++i;
        }
        // Catches empty text as well as a leading, doubled or trailing separator, as in "1..2024"
        // or "1.2.".
        if (i == begin) throw fail("a number is missing");
        if (numbers.size() == 3) throw fail("more than three numbers");
        numbers.push_back(static_cast<unsigned>(number));
        if (i == text.size()) break;
        ++i; // any single non-digit separates two numbers
    }
    if (numbers.size() != 3) throw fail("day, month and year are needed");
    const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(numbers[2])},
                                           std::chrono::month{numbers[1]}, std::chrono::day{numbers[0]}};
    // The year is taken literally, so "5.3.24" means the year 24. ok() refuses days such as
    // 29.2.2023.
    if (!date.ok() || numbers[2] < 1 || numbers[2] > 9999) throw fail("no such day");
    return date;
}

} // namespace sonavis
