#pragma once
// One PCM output stream, as the audio threads use it: open on a numbered device in a
// format, queue buffers behind each other (two in flight), wait until the older one has
// played, and on a stop fall silent at once.
//
// An output belongs to the worker thread that made it: every call comes from that
// thread. Waits sleep until the stream wants data, the stream fails, or the run changes
// (WakeRunWaits), when they ask the caller whether to go on: a stop is heard at once,
// and a stream that died never hangs its thread. Every wait on the server is bounded.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/PcmFormat.h"

namespace sonavis {

class WaveOutput {
public:
    virtual ~WaveOutput() = default;

    // `streamName` is what the desktop's volume control shows; `bufferBytes` the size of
    // the buffers that will be written. False, with LastError(), when there is no
    // server, no such device, or the format is refused, or when `keepGoing` (asked when
    // the run changes) says to give up waiting for the server.
    virtual bool Open(unsigned device, const PcmFormat& format, const std::string& streamName, uint32_t bufferBytes,
                      const std::function<bool()>& keepGoing = {}) = 0;
    // Queues a copy of one buffer (whole frames) behind those already queued. False,
    // with LastError(), when the stream cannot take it: nothing more will play.
    virtual bool Write(const uint8_t* data, uint32_t bytes) = 0;
    // Whether the last failure was the sound server going away (it died, or dropped us).
    virtual bool Lost() const { return false; }
    // Waits until no more than `buffers` buffers of `bufferBytes` remain queued, the
    // stream fails, or `keepGoing` (asked whenever the run changes) says to stop.
    virtual void WaitUntilQueued(uint32_t buffers, uint32_t bufferBytes, const std::function<bool()>& keepGoing) = 0;
    // Stops at once and drops what is queued.
    virtual void Reset() = 0;
    // Stops without a click: what is playing fades out over a few milliseconds, the rest
    // of the queue falls silent, and the stream stops (as Reset) once that has played.
    // Returns within about 50 ms on a sound server; an output without one just resets.
    virtual void FadeOut() { Reset(); }
    virtual void Close() = 0;
    virtual std::string LastError() const = 0;
};

using WaveOutputFactory = std::function<std::unique_ptr<WaveOutput>()>;

// The sound server's outputs by description: the desktop's default first, then the
// others in the server's order (the numbers Open takes); empty with `error` set when
// there is no server.
std::vector<std::string> ListOutputDevices(std::string* error = nullptr);

// Outputs to the desktop's sound server (PulseAudio, or PipeWire speaking its protocol).
std::unique_ptr<WaveOutput> MakeServerOutput();

} // namespace sonavis
