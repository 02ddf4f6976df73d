#pragma once
// A worker thread of one run, as the run controller sees it: it starts when made, works
// while its own run goes on (RunGoesOn) and ends by itself; destroying it joins its
// thread.
#include <string>

namespace sonavis {

// What went wrong in a worker, for the user; any thread may ask.
struct WorkerFailure {
    enum Kind { None, SoundUnavailable, SoundLost, BackgroundUnreadable };
    Kind kind = None;
    std::string detail; // the system's own words
};

class RunWorker {
public:
    virtual ~RunWorker() = default;
    // True once the thread has returned (so destroying the object will not wait).
    virtual bool Finished() const = 0;
    virtual WorkerFailure Trouble() const { return {}; }
};

} // namespace sonavis
