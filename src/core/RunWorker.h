#pragma once
// A worker thread of one run, as the run controller sees it: it starts when made, works
// while its own run goes on (RunGoesOn) and ends by itself; destroying it joins its
// thread.
namespace sonavis {

class RunWorker {
public:
    virtual ~RunWorker() = default;
    // True once the thread has returned (so destroying the object will not wait).
    virtual bool Finished() const = 0;
};

} // namespace sonavis
