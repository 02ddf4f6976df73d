/*
 * Finds when a run will end and turns run times into the text shown to the user, reading the
 * program through a snapshot rather than the live model.
 */
#include "core/RunTime.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

namespace sonavis {

int64_t RunEndMs(const AppState& state) {
    int64_t end = -1;
    if (const uint32_t length = state.Settings.Long.load(std::memory_order_relaxed); length != 0) end = length;
    if (state.Run.ProgramInUse.load(std::memory_order_relaxed)) {
        const auto program = state.Program.Snapshot();
        const int64_t programEnd = int64_t{program->Header.Long} * 1000;
        // A repeating program sets no end. With a limit of 90000 and a program of 60000 the result
        // is 60000; with neither, it stays -1.
        if (!program->Header.Repeating) end = end < 0 ? programEnd : std::min(end, programEnd);
    }
    return end;
}

std::string DurationText(int64_t ms) {
    // Negative times count as 0 and part seconds are dropped: 3725000 gives 1:02:05, 65999 gives
    // 1:05.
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
    const std::string elapsed = DurationText(time.elapsedMs);
    // A negative remainder means the run has no end. For a run of 60000 at 12300, 47700 is left,
    // shown as 0:48 beside 0:12.
    if (time.remainingMs < 0) return elapsed;
    // Rounded up, so that the two add up to the run's length.
    return QCoreApplication::translate("sonavis::RunTime", "%1 / осталось %2")
        .arg(QString::fromStdString(elapsed), QString::fromStdString(DurationText(time.remainingMs + 999)))
        .toStdString();
}

} // namespace sonavis
