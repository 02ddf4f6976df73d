/*
 * Redraws a progress bar in place on standard error, and stays silent when that is no terminal.
 * The constructor tests this once; Update draws when the whole percentage changes, and the
 * destructor ends the line if a bar was drawn.
 */
#include "cli/Progress.h"

#include <cstdio>
#include <unistd.h>

namespace sonavis::cli {

bool StderrIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

ProgressBar::ProgressBar(std::string label, uint64_t total)
    : label_(std::move(label)), total_(total == 0 ? 1 : total), shown_(StderrIsTerminal()) {}

ProgressBar::~ProgressBar() {
    if (shown_ && lastPercent_ >= 0) std::fputs("\n", stderr);
}

void ProgressBar::Update(uint64_t done) {
    if (!shown_) return;
    const int percent = static_cast<int>(done * 100 / total_);
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    // The precision cuts the row of hashes and the width pads the rest: 50% gives 20 hashes and 20
    // blanks. This needs done to be at most the total.
    std::fprintf(stderr, "\r%s [%.*s%*s] %3d%%", label_.c_str(), filled, "########################################",
                 kWidth - filled, "", percent);
    std::fflush(stderr);
}

} // namespace sonavis::cli
