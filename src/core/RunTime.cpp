#include "core/RunTime.h"

#include <algorithm>
#include <cstdio>

namespace sonavis {

std::string DurationText(int64_t ms) {
    const int64_t seconds = std::max<int64_t>(0, ms) / 1000;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    return text;
}

std::string RunTimeText(const RunTime& time) {
    if (!time.running) return {};
    std::string text = DurationText(time.elapsedMs);
    // Rounded up, so that the two add up to the run's length.
    if (time.remainingMs >= 0) text += " / осталось " + DurationText(time.remainingMs + 999);
    return text;
}

} // namespace sonavis
