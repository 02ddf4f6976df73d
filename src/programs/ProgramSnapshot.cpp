#include "programs/ProgramSnapshot.h"

#include <mutex>

namespace sonavis {
namespace {

// The published copy, under a lock held only to swap or copy the pointer.
struct Publication {
    std::mutex lock;
    std::shared_ptr<const ProgramSnapshot> snapshot = std::make_shared<const ProgramSnapshot>();
};

Publication& Published() {
    static Publication publication;
    return publication;
}

} // namespace

void PublishProgram() {
    auto fresh = std::make_shared<const ProgramSnapshot>(ProgramSnapshot{CurrentProgram, Parameters});
    Publication& published = Published();
    std::lock_guard guard(published.lock);
    published.snapshot.swap(fresh);
}

std::shared_ptr<const ProgramSnapshot> TakeProgramSnapshot() {
    Publication& published = Published();
    std::lock_guard guard(published.lock);
    return published.snapshot;
}

} // namespace sonavis
