#include "ProgramSnapshot.h"

#include <atomic>

namespace sonavis {
namespace {

std::atomic<std::shared_ptr<const ProgramSnapshot>>& Published() {
    static std::atomic<std::shared_ptr<const ProgramSnapshot>> published{std::make_shared<const ProgramSnapshot>()};
    return published;
}

} // namespace

void PublishProgram() {
    Published().store(std::make_shared<const ProgramSnapshot>(ProgramSnapshot{CurrentProgram, Parameters}),
                      std::memory_order_release);
}

std::shared_ptr<const ProgramSnapshot> TakeProgramSnapshot() { return Published().load(std::memory_order_acquire); }

} // namespace sonavis
