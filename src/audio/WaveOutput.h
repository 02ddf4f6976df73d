#pragma once
// One PCM output stream, as the audio threads use it: open on a numbered device in a
// format, queue buffers behind each other (two in flight), wait until the older one has
// played, or let the stream ask for its sound (Stream); on a stop fall silent at once.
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

class SessionClock;

// Fills `bytes` bytes (whole frames) with the next sound of the stream.
using SoundSource = std::function<void(uint8_t* data, uint32_t bytes)>;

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
    // Plays what `source` makes until `keepGoing` (asked whenever the run changes) says
    // to stop, or the stream fails (false, with LastError()). A sound server asks for
    // the sound as it needs it, in pieces of at most `largestBytes`, about the
    // `bufferBytes` given to Open at a time with two of them queued, and tells `clock`
    // (where given) what is heard when; other outputs take buffers of `largestBytes`,
    // two in flight, and tell no clock.
    virtual bool Stream(const SoundSource& source, uint32_t largestBytes, const std::function<bool()>& keepGoing,
                        SessionClock* clock = nullptr);
    // Whether the last failure was the sound server going away (it died, dropped us, or
    // stopped answering).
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
