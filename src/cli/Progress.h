#pragma once
// A progress bar on standard error, shown only when it is a terminal.
#include <cstdint>
#include <string>

namespace sonavis::cli {

class ProgressBar {
public:
    ProgressBar(std::string label, uint64_t total);
    ~ProgressBar();
    void Update(uint64_t done);

private:
    std::string label_;
    uint64_t total_;
    bool shown_;
    int lastPercent_ = -1;
};

bool StderrIsTerminal();

} // namespace sonavis::cli
