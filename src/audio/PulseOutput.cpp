// WaveOutput on a PulseAudio server (PipeWire desktops serve the same protocol). Each
// output has its own connection and threaded main loop; libpulse's callbacks run on
// that loop's thread and only wake the owner, which asks the stream under the loop's
// lock.
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "audio/WaveOutput.h"
#include "core/SessionClock.h"
#include "core/Status.h"

namespace sonavis {
namespace {

// The channels by the speakers of WAVE's channel mask, in the order of its bits; without
// one, in WAVE's default order (front left, front right, front centre, LFE, back left,
// back right, ...), the order of a WAV file's samples and of what the decoders give.
// The server's own default for more than two channels is another order.
pa_channel_map WaveChannelMap(uint8_t count, uint32_t mask) {
    static const pa_channel_position_t kBits[] = {PA_CHANNEL_POSITION_FRONT_LEFT,
                                                  PA_CHANNEL_POSITION_FRONT_RIGHT,
                                                  PA_CHANNEL_POSITION_FRONT_CENTER,
                                                  PA_CHANNEL_POSITION_LFE,
                                                  PA_CHANNEL_POSITION_REAR_LEFT,
                                                  PA_CHANNEL_POSITION_REAR_RIGHT,
                                                  PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER,
                                                  PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER,
                                                  PA_CHANNEL_POSITION_REAR_CENTER,
                                                  PA_CHANNEL_POSITION_SIDE_LEFT,
                                                  PA_CHANNEL_POSITION_SIDE_RIGHT,
                                                  PA_CHANNEL_POSITION_TOP_CENTER,
                                                  PA_CHANNEL_POSITION_TOP_FRONT_LEFT,
                                                  PA_CHANNEL_POSITION_TOP_FRONT_CENTER,
                                                  PA_CHANNEL_POSITION_TOP_FRONT_RIGHT,
                                                  PA_CHANNEL_POSITION_TOP_REAR_LEFT,
                                                  PA_CHANNEL_POSITION_TOP_REAR_CENTER,
                                                  PA_CHANNEL_POSITION_TOP_REAR_RIGHT};
    pa_channel_map map{};
    if (count > 1 && std::popcount(mask) == count && mask < (1u << 18)) {
        map.channels = count;
        uint8_t channel = 0;
        for (int bit = 0; bit < 18; ++bit)
            if (mask & (1u << bit)) map.map[channel++] = kBits[bit];
        return map;
    }
    if (!pa_channel_map_init_extend(&map, count, PA_CHANNEL_MAP_WAVEEX))
        pa_channel_map_init_extend(&map, count, PA_CHANNEL_MAP_AUX);
    return map;
}

using namespace std::chrono_literals;
constexpr auto kConnectTimeout = 3s;
// How long a stop waits for each answer of the server: one that has frozen must not hold
// the stop (and the program's end) for longer than a second in all.
constexpr auto kStopAnswerTimeout = 200ms;
// A stop: the fade starts this far ahead of where the server reads (so it is in place
// before the server gets there) and lasts this long.
constexpr auto kFadeLead = 5ms;
constexpr auto kFadeLength = 8ms;
// The longest the server's own latency may hold a stop back.
constexpr auto kLongestSinkLatency = 100ms;
// The longest a stop waits on top of that for a server that a busy machine holds back
// to play the fade through.
constexpr auto kLongestFadeCatchUp = 250ms;
// A server that neither asks for sound nor tells its timing for this long while a stream
// plays has stopped answering (it froze): the stream fails as lost. After most of it the
// stream asks for the timing, which a server that is alive but takes no sound for a while
// (an idle sink taking a new stream up) answers at once.
constexpr auto kSilentServerLimit = 2s;
constexpr auto kTimingAskedAfter = 1500ms;
// A queue of two of the caller's buffers keeps a change prompt; a machine too busy to
// refill it in time makes the server run dry. Each time it does, the queue grows by a
// buffer, up to this many: an audible gap once, then a little more delay.
constexpr uint32_t kLongestQueueBuffers = 4;

int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A connection with its loop; the owner thread waits on `changed` for any callback.
class Connection {
public:
    ~Connection() { Disconnect(); }

    bool Connect(const std::string& name, std::string& error, const std::function<bool()>& keepGoing = {}) {
        loop_ = pa_threaded_mainloop_new();
        if (!loop_) return Fail(error, "cannot create the sound server's event loop");
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Sonavis");
        pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "sonavis");
        pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "sonavis");
        context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), name.c_str(), props);
        pa_proplist_free(props);
        if (!context_) return Fail(error, "cannot create a sound server context");
        pa_context_set_state_callback(context_, &Connection::Wake, this);
        if (pa_threaded_mainloop_start(loop_) < 0) return Fail(error, "cannot start the sound server's event loop");
        Lock();
        const int connected = pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
        Unlock();
        // The call gives only a generic code; the context knows the reason ("Connection refused").
        if (connected < 0) return Fail(error, std::string("no sound server: ") + ContextError());
        const bool ready = WaitFor(
            kConnectTimeout,
            [this] {
                const pa_context_state_t state = pa_context_get_state(context_);
                return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
            },
            keepGoing);
        Lock();
        const pa_context_state_t state = pa_context_get_state(context_);
        const int code = pa_context_errno(context_);
        Unlock();
        if (!ready || state != PA_CONTEXT_READY)
            return Fail(error, std::string("no sound server: ") + (ready ? pa_strerror(code) : "it did not answer"));
        return true;
    }

    void Disconnect() {
        if (loop_) pa_threaded_mainloop_stop(loop_);
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
        if (loop_) {
            pa_threaded_mainloop_free(loop_);
            loop_ = nullptr;
        }
    }

    void Lock() { pa_threaded_mainloop_lock(loop_); }
    void Unlock() { pa_threaded_mainloop_unlock(loop_); }

    std::string ContextError() {
        Lock();
        const int code = pa_context_errno(context_);
        Unlock();
        return pa_strerror(code);
    }

    // Sleeps until `done` (asked under the loop's lock) holds, `timeout` passes, or
    // `keepGoing` says to stop; the server's callbacks and every change of the run (a
    // stop) wake it, nothing else.
    template <typename Done>
    bool WaitFor(std::chrono::steady_clock::duration timeout, Done done, const std::function<bool()>& keepGoing = {}) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        const RunChangeListener stop([this] { Notify(); });
        while (true) {
            Lock();
            const bool finished = done();
            Unlock();
            if (finished) return true;
            if (keepGoing && !keepGoing()) return false;
            std::unique_lock lock(mutex_);
            if (!changed_.wait_until(lock, deadline, [this] { return woken_; })) return false;
            woken_ = false;
        }
    }

    // Waits for an operation to finish, a bounded time; the operation is released.
    bool Await(pa_operation* operation, std::chrono::steady_clock::duration timeout = kStopAnswerTimeout) {
        if (!operation) return false;
        const bool done =
            WaitFor(timeout, [operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
        Lock();
        if (!done) pa_operation_cancel(operation);
        pa_operation_unref(operation);
        Unlock();
        return done;
    }

    pa_context* Context() const { return context_; }

    // Sleeps until `done` (asked without the loop's lock) holds, `keepGoing` says to
    // stop, or `deadline` (asked at every wake) passes; the server's callbacks and every
    // change of the run wake it. False when the deadline passed.
    bool Sleep(const std::function<bool()>& done, const std::function<bool()>& keepGoing,
               const std::function<std::chrono::steady_clock::time_point()>& deadline) {
        const RunChangeListener stop([this] { Notify(); });
        std::unique_lock lock(mutex_);
        while (!done() && keepGoing()) {
            const auto until = deadline();
            if (std::chrono::steady_clock::now() >= until) return false;
            changed_.wait_until(lock, until, [this] { return woken_; });
            woken_ = false;
        }
        return true;
    }

    // Any libpulse callback: wake the owner.
    static void Wake(pa_context*, void* self) { static_cast<Connection*>(self)->Notify(); }
    static void WakeSuccess(pa_stream*, int, void* self) { static_cast<Connection*>(self)->Notify(); }
    void Notify() {
        {
            std::lock_guard lock(mutex_);
            woken_ = true;
        }
        changed_.notify_one();
    }

private:
    static bool Fail(std::string& error, std::string what) {
        error = std::move(what);
        return false;
    }

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool woken_ = false;
};

struct SinkList {
    std::vector<std::string> names;
    std::vector<std::string> descriptions;
    bool done = false;
    std::string defaultName; // the desktop's default output
    bool serverDone = false;
    Connection* connection = nullptr;
};

void CollectServer(pa_context*, const pa_server_info* info, void* userdata) {
    auto* list = static_cast<SinkList*>(userdata);
    if (info && info->default_sink_name) list->defaultName = info->default_sink_name;
    list->serverDone = true;
    list->connection->Notify();
}

// The desktop's default output first, then the others in the server's order: device 0,
// the initial setting, plays where the desktop plays.
void DefaultFirst(SinkList& list) {
    for (std::size_t i = 1; i < list.names.size(); ++i)
        if (list.names[i] == list.defaultName) {
            std::rotate(list.names.begin(), list.names.begin() + static_cast<std::ptrdiff_t>(i),
                        list.names.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            std::rotate(list.descriptions.begin(), list.descriptions.begin() + static_cast<std::ptrdiff_t>(i),
                        list.descriptions.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return;
        }
}

void CollectSink(pa_context*, const pa_sink_info* info, int eol, void* userdata) {
    auto* list = static_cast<SinkList*>(userdata);
    if (eol != 0 || !info) {
        list->done = true;
        list->connection->Notify();
        return;
    }
    list->names.emplace_back(info->name ? info->name : "");
    list->descriptions.emplace_back(info->description ? info->description : list->names.back());
}

bool ListSinks(Connection& connection, SinkList& list, std::string& error,
               const std::function<bool()>& keepGoing = {}) {
    list.connection = &connection;
    connection.Lock();
    pa_operation* operation = pa_context_get_sink_info_list(connection.Context(), CollectSink, &list);
    connection.Unlock();
    if (!operation) {
        error = "the sound server did not list its outputs";
        return false;
    }
    const bool finished = connection.WaitFor(
        kConnectTimeout, [&list] { return list.done; }, keepGoing);
    connection.Lock();
    if (!finished) pa_operation_cancel(operation);
    pa_operation_unref(operation);
    connection.Unlock();
    if (!finished) {
        error = "the sound server did not list its outputs in time";
        return false;
    }
    // Without an answer about the default, the server's order stands.
    connection.Lock();
    pa_operation* server = pa_context_get_server_info(connection.Context(), CollectServer, &list);
    connection.Unlock();
    if (server) {
        const bool answered = connection.WaitFor(kConnectTimeout, [&list] { return list.serverDone; });
        connection.Lock();
        if (!answered) pa_operation_cancel(server);
        pa_operation_unref(server);
        connection.Unlock();
    }
    DefaultFirst(list);
    return true;
}

pa_sample_format_t SampleFormat(uint16_t bits) {
    switch (bits) {
    case 8:
        return PA_SAMPLE_U8;
    case 16:
        return PA_SAMPLE_S16LE;
    case 24:
        return PA_SAMPLE_S24LE;
    case 32:
        return PA_SAMPLE_S32LE;
    default:
        return PA_SAMPLE_INVALID;
    }
}

class PulseOutput final : public WaveOutput {
public:
    ~PulseOutput() override { Close(); }

    bool Open(unsigned device, const PcmFormat& format, const std::string& streamName, uint32_t bufferBytes,
              const std::function<bool()>& keepGoing) override {
        Close();
        error_.clear();
        lost_ = false;
        ready_ = true;
        writable_ = 0;
        silent_ = false;
        const pa_sample_spec spec{SampleFormat(format.BitsPerSample), format.SamplesPerSec,
                                  static_cast<uint8_t>(format.Channels)};
        if (!format.Playable() || !pa_sample_spec_valid(&spec)) {
            error_ = "the sound server cannot play " + std::to_string(format.BitsPerSample) + "-bit " +
                     std::to_string(format.Channels) + "-channel sound at " + std::to_string(format.SamplesPerSec) +
                     " Hz";
            return false;
        }
        connection_ = std::make_unique<Connection>();
        if (!connection_->Connect("Sonavis", error_, keepGoing)) return Abandon();
        SinkList sinks;
        if (!ListSinks(*connection_, sinks, error_, keepGoing)) return Abandon();
        if (device >= sinks.names.size()) {
            error_ = "there is no output device " + std::to_string(device) + " (the server has " +
                     std::to_string(sinks.names.size()) + ")";
            return Abandon();
        }

        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_MEDIA_NAME, streamName.c_str());
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "music");
        connection_->Lock();
        const pa_channel_map channels = WaveChannelMap(spec.channels, format.ChannelMask);
        stream_ = pa_stream_new_with_proplist(connection_->Context(), streamName.c_str(), &spec, &channels, props);
        pa_proplist_free(props);
        if (!stream_) {
            connection_->Unlock();
            error_ = std::string("the sound server refused the stream: ") +
                     pa_strerror(pa_context_errno(connection_->Context()));
            return Abandon();
        }
        pa_stream_set_state_callback(stream_, &PulseOutput::OnStateChange, this);
        pa_stream_set_write_callback(stream_, &PulseOutput::OnWritable, this);
        pa_stream_set_latency_update_callback(stream_, &PulseOutput::OnTimingUpdate, this);
        pa_stream_set_underflow_callback(stream_, &PulseOutput::OnUnderflow, this);
        bufferBytes_ = bufferBytes;
        // Two of the caller's buffers are the whole queue the server keeps for us (the
        // sink's own latency included); playback starts once both are in.
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = 2 * bufferBytes;
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = bufferBytes;
        attr.fragsize = static_cast<uint32_t>(-1);
        // The server's timing, interpolated between its reports, tells what is heard
        // when. Stream asks for the reports itself: libpulse's automatic updates start
        // again at 10 ms after every write, several wake-ups a write.
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING);
        const int connected =
            pa_stream_connect_playback(stream_, sinks.names[device].c_str(), &attr, flags, nullptr, nullptr);
        connection_->Unlock();
        if (connected < 0) {
            error_ = std::string("cannot play on the output device: ") + connection_->ContextError();
            return Abandon();
        }
        const bool ready = connection_->WaitFor(
            kConnectTimeout,
            [this] {
                const pa_stream_state_t state = pa_stream_get_state(stream_);
                return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
            },
            keepGoing);
        connection_->Lock();
        const bool good = ready && pa_stream_get_state(stream_) == PA_STREAM_READY;
        if (good) {
            tlengthBytes_ = pa_stream_get_buffer_attr(stream_)->tlength;
            writable_.store(Writable());
        }
        format_ = format;
        written_ = 0;
        lastAnswerNs_.store(MonotonicNs());
        lastTimingRequestNs_ = 0;
        playingReports_ = 0;
        // Enough of what was written to fade from wherever the server reads.
        history_.assign(std::max<std::size_t>(kLongestQueueBuffers * std::size_t{bufferBytes}, tlengthBytes_) * 2, 0);
        const int code = pa_context_errno(connection_->Context());
        connection_->Unlock();
        if (!good) {
            error_ = std::string("the output device did not open: ") + (ready ? pa_strerror(code) : "no answer");
            return Abandon();
        }
        return true;
    }

    bool Write(const uint8_t* data, uint32_t bytes) override {
        if (!stream_) return false;
        if (silent_) return StoppedAnswering();
        connection_->Lock();
        const bool ready = pa_stream_get_state(stream_) == PA_STREAM_READY;
        const int written = ready ? pa_stream_write(stream_, data, bytes, nullptr, 0, PA_SEEK_RELATIVE) : -1;
        const int code = pa_context_errno(connection_->Context());
        if (written == 0) writable_.store(Writable());
        connection_->Unlock();
        if (written == 0) {
            Remember(data, bytes);
            return true;
        }
        // A stream that is no longer ready has lost its server (it died or dropped us);
        // a refused write is a fault of ours, reported as it is.
        lost_ = !ready;
        error_ = ready ? std::string("the sound server refused the sound: ") + pa_strerror(written)
                       : std::string("the sound server was lost: ") + pa_strerror(code);
        return false;
    }

    bool Lost() const override { return lost_; }

    void WaitUntilQueued(uint32_t buffers, uint32_t bufferBytes, const std::function<bool()>& keepGoing) override {
        if (!stream_) return;
        const std::size_t wanted = tlengthBytes_ > buffers * bufferBytes ? tlengthBytes_ - buffers * bufferBytes : 0;
        // Asked without the loop's lock, from what the callbacks left: the loop thread is
        // still in its callback when it wakes us, and taking its lock then would put this
        // thread to sleep a second time.
        wanted_.store(wanted);
        if (!SleepWhileAnswering([this, wanted] { return !ready_.load() || writable_.load() >= wanted; }, keepGoing))
            silent_ = true; // the next write fails
    }

    bool Stream(const SoundSource& source, uint32_t largestBytes, const std::function<bool()>& keepGoing,
                SessionClock* clock) override {
        if (!stream_) return false;
        const uint32_t block = format_.BlockAlign();
        piece_.assign(std::max(block, largestBytes - largestBytes % block), 0);
        // From here the loop's thread renders what the server asks for, in its write
        // callback; this thread only sleeps until the run changes, the stream fails or
        // the server stops answering.
        connection_->Lock();
        source_ = &source;
        clock_ = clock;
        streamFailed_ = false;
        lastAnswerNs_.store(MonotonicNs());
        Fill(Writable());
        connection_->Unlock();
        const bool answering =
            SleepWhileAnswering([this] { return !ready_.load() || streamFailed_.load(); }, keepGoing);
        connection_->Lock();
        source_ = nullptr;
        clock_ = nullptr;
        const bool ready = pa_stream_get_state(stream_) == PA_STREAM_READY;
        const int code = pa_context_errno(connection_->Context());
        connection_->Unlock();
        if (!answering) return StoppedAnswering();
        if (streamFailed_.load()) return false; // error_ says why
        if (!ready) {
            lost_ = true;
            error_ = std::string("the sound server was lost: ") + pa_strerror(code);
            return false;
        }
        return true;
    }

    void Reset() override {
        if (!stream_) return;
        // Corking pauses at once (the server rewinds what the device had not played yet);
        // flushing drops our queue.
        connection_->Lock();
        pa_operation* cork = pa_stream_cork(stream_, 1, &Connection::WakeSuccess, connection_.get());
        pa_operation* flush = pa_stream_flush(stream_, &Connection::WakeSuccess, connection_.get());
        connection_->Unlock();
        connection_->Await(cork);
        connection_->Await(flush);
    }

    void FadeOut() override {
        if (!stream_) return;
        FadeQueuedSound();
        Reset();
    }

    void Close() override {
        if (stream_) {
            connection_->Lock();
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            pa_stream_set_latency_update_callback(stream_, nullptr, nullptr);
            pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
            stream_ = nullptr;
            connection_->Unlock();
        }
        connection_.reset();
    }

    std::string LastError() const override { return error_; }

private:
    // Under the loop's lock.
    std::size_t Writable() const {
        const std::size_t writable = pa_stream_writable_size(stream_);
        return writable == static_cast<std::size_t>(-1) ? 0 : writable;
    }

    // libpulse's callbacks, on the loop's thread with its lock held: they leave what the
    // worker waits for and wake it.
    static void OnStateChange(pa_stream* stream, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        const pa_stream_state_t state = pa_stream_get_state(stream);
        output->ready_.store(state == PA_STREAM_READY || state == PA_STREAM_CREATING);
        output->connection_->Notify();
    }
    static void OnWritable(pa_stream*, size_t bytes, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        output->lastAnswerNs_.store(MonotonicNs());
        if (output->source_) {
            output->Fill(bytes);
            return;
        }
        output->writable_.store(bytes);
        // The server asks in pieces; the worker wakes only for the room it waits for.
        if (bytes >= output->wanted_.load()) output->connection_->Notify();
    }
    static void OnTimingUpdate(pa_stream* stream, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        output->lastAnswerNs_.store(MonotonicNs());
        const pa_timing_info* timing = pa_stream_get_timing_info(stream);
        if (timing && timing->playing) ++output->playingReports_;
        output->TellClock();
    }

    // The server ran dry while the worker renders as it asks (Stream): a longer queue
    // from now on, up to kLongestQueueBuffers of the caller's buffers.
    static void OnUnderflow(pa_stream* stream, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        if (!output->source_) return;
        const pa_buffer_attr* now = pa_stream_get_buffer_attr(stream);
        const uint32_t longest = kLongestQueueBuffers * output->bufferBytes_;
        if (!now || now->tlength >= longest) return;
        pa_buffer_attr longer = *now;
        longer.tlength = std::min(longest, now->tlength + output->bufferBytes_);
        output->tlengthBytes_ = longer.tlength;
        if (pa_operation* set = pa_stream_set_buffer_attr(stream, &longer, nullptr, nullptr)) pa_operation_unref(set);
    }

    // On the loop's thread, under its lock: renders what the server asked for in whole
    // frames, in pieces no larger than the caller's, and queues it.
    void Fill(std::size_t bytes) {
        const uint32_t block = format_.BlockAlign();
        std::size_t left = bytes - bytes % block;
        while (left > 0 && !streamFailed_.load()) {
            const auto piece = static_cast<uint32_t>(std::min(left, piece_.size()));
            (*source_)(piece_.data(), piece);
            const int written = pa_stream_write(stream_, piece_.data(), piece, nullptr, 0, PA_SEEK_RELATIVE);
            if (written != 0) {
                error_ = std::string("the sound server refused the sound: ") + pa_strerror(written);
                streamFailed_.store(true);
                connection_->Notify();
                return;
            }
            Remember(piece_.data(), piece);
            left -= piece;
        }
        TellClock();
        AskForTiming();
    }

    // On the loop's thread, under its lock: the server's timing report after every write
    // until it says twice that the stream plays (the session's clock holds till then),
    // then once a second, which the interpolation carries between.
    void AskForTiming() {
        if (!clock_) return;
        const int64_t now = MonotonicNs();
        if (playingReports_ >= 2 && now - lastTimingRequestNs_ < 1000000000) return;
        lastTimingRequestNs_ = now;
        if (pa_operation* update = pa_stream_update_timing_info(stream_, nullptr, nullptr))
            pa_operation_unref(update); // its answer arrives through OnTimingUpdate
    }

    // On the loop's thread, under its lock: what is heard now, for the session's clock.
    void TellClock() {
        if (!clock_) return;
        pa_usec_t heard = 0;
        if (pa_stream_get_time(stream_, &heard) != 0) return;
        const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
        clock_->Hear(std::chrono::steady_clock::now(), static_cast<double>(heard) * 1e-6, timing && timing->playing);
    }

    // Connection::Sleep while the server answers; false once it has stopped answering.
    bool SleepWhileAnswering(const std::function<bool()>& done, const std::function<bool()>& keepGoing) {
        using std::chrono::steady_clock;
        int64_t askedAt = 0; // when the timing was last asked for, in want of any answer
        while (true) {
            const bool finished = connection_->Sleep(done, keepGoing, [this, &askedAt] {
                const int64_t last = lastAnswerNs_.load();
                return steady_clock::time_point(std::chrono::nanoseconds(last)) +
                       (askedAt > last ? kSilentServerLimit : kTimingAskedAfter);
            });
            if (finished) return true;
            const int64_t last = lastAnswerNs_.load();
            if (askedAt > last) return false; // asked, and no answer since
            askedAt = MonotonicNs();
            connection_->Lock();
            if (pa_operation* update = pa_stream_update_timing_info(stream_, nullptr, nullptr))
                pa_operation_unref(update); // an answer arrives through OnTimingUpdate
            connection_->Unlock();
        }
    }

    bool StoppedAnswering() {
        silent_ = true;
        lost_ = true;
        error_ = "the sound server stopped answering";
        return false;
    }

    bool Abandon() {
        Close();
        return false;
    }

    void Remember(const uint8_t* data, uint32_t bytes) {
        const std::size_t size = history_.size();
        for (uint32_t k = 0; k < bytes;) {
            const std::size_t at = (written_ + k) % size;
            const std::size_t run = std::min<std::size_t>(bytes - k, size - at);
            std::copy_n(data + k, run, history_.begin() + static_cast<std::ptrdiff_t>(at));
            k += static_cast<uint32_t>(run);
        }
        written_ += bytes;
    }

    std::size_t BytesFor(std::chrono::microseconds time) const {
        return static_cast<std::size_t>(time.count()) * format_.SamplesPerSec / 1000000 * format_.BlockAlign();
    }

    // Rewrites the queue from just ahead of where the server reads: the sound as it
    // was, faded to silence over kFadeLength, then silence; and waits until that has
    // played. The samples are placed at their absolute position in the stream, so the
    // fade continues the waveform exactly wherever the server has got to meanwhile.
    void FadeQueuedSound() {
        const auto asked = std::chrono::steady_clock::now();
        std::chrono::microseconds sinkLatency{0};
        const std::optional<int64_t> read = ServerReadIndex(&sinkLatency);
        // The fade must reach the server before it reads there: as far ahead as the
        // answer took to come back, which a busy machine stretches.
        const auto roundTrip = std::min<std::chrono::microseconds>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - asked), 100ms);
        const auto block = static_cast<int64_t>(format_.BlockAlign());
        const auto lead = kFadeLead + roundTrip;
        if (!read) return;
        int64_t start = *read + static_cast<int64_t>(BytesFor(lead));
        start -= start % block;
        const auto end = static_cast<int64_t>(written_);
        if (start >= end || end - start > static_cast<int64_t>(history_.size())) return;

        std::vector<uint8_t> tail(static_cast<std::size_t>(end - start), format_.BitsPerSample == 8 ? 0x80 : 0);
        const int64_t fadeFrames = std::min<int64_t>(static_cast<int64_t>(BytesFor(kFadeLength)), end - start) / block;
        const uint32_t bytes = format_.BytesPerSample();
        for (int64_t frame = 0; frame < fadeFrames; ++frame) {
            // A raised cosine from 1 down to 0: no corner at either end.
            const double gain =
                0.5 * (1 + std::cos(M_PI * static_cast<double>(frame + 1) / static_cast<double>(fadeFrames + 1)));
            for (uint32_t channel = 0; channel < format_.Channels; ++channel) {
                const auto offset = static_cast<std::size_t>(frame * block + channel * bytes);
                const std::size_t at = (static_cast<std::size_t>(start) + offset) % history_.size();
                std::size_t from = at;
                uint32_t raw = 0;
                for (uint32_t k = 0; k < bytes; ++k, from = (from + 1) % history_.size())
                    raw |= uint32_t{history_[from]} << (8 * k);
                int64_t value = 0;
                if (bytes == 1) {
                    value = static_cast<int64_t>(raw) - 128;
                } else {
                    const uint32_t shift = 32 - 8 * bytes;
                    value = static_cast<int32_t>(raw << shift) >> shift;
                }
                auto faded = static_cast<int64_t>(std::nearbyint(static_cast<double>(value) * gain));
                if (bytes == 1) faded += 128;
                for (uint32_t k = 0; k < bytes; ++k)
                    tail[offset + k] = static_cast<uint8_t>(static_cast<uint64_t>(faded) >> (8 * k));
            }
        }
        connection_->Lock();
        const bool placed = pa_stream_get_state(stream_) == PA_STREAM_READY &&
                            pa_stream_write(stream_, tail.data(), tail.size(), nullptr, start, PA_SEEK_ABSOLUTE) == 0;
        connection_->Unlock();
        if (!placed) return;
        // Until the fade has been heard: its start, its length, and the server's own delay.
        const auto heard = std::min<std::chrono::microseconds>(sinkLatency, kLongestSinkLatency);
        std::this_thread::sleep_for(lead + kFadeLength + heard + 2ms);
        // A server that a busy machine held back has not got there yet, and a cork now
        // would cut the sound where it stands: until what it has played (what it read,
        // less what the sink still holds) passes the fade's end, asked again every few
        // milliseconds, a while at most. One that stopped reading (it ran dry, or froze)
        // has nothing more of ours to play.
        const int64_t fadeEnd = start + fadeFrames * block;
        const auto giveUp = std::chrono::steady_clock::now() + kLongestFadeCatchUp;
        while (std::chrono::steady_clock::now() < giveUp) {
            std::chrono::microseconds latency{0};
            const std::optional<int64_t> now = ServerReadIndex(&latency, true);
            if (!now || *now - static_cast<int64_t>(BytesFor(std::min(latency, heard))) >= fadeEnd) break;
            std::this_thread::sleep_for(3ms);
        }
    }

    // Where the server reads in our stream now, from a fresh timing report: where it read
    // when it answered, and on from there while it plays. Nothing when the server did not
    // answer or (with `onlyWhilePlaying`) has stopped reading. `sinkLatency` receives the
    // sink's own delay.
    std::optional<int64_t> ServerReadIndex(std::chrono::microseconds* sinkLatency, bool onlyWhilePlaying = false) {
        connection_->Lock();
        pa_operation* update = pa_stream_update_timing_info(stream_, &Connection::WakeSuccess, connection_.get());
        connection_->Unlock();
        connection_->Await(update, 100ms);
        connection_->Lock();
        const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
        const bool known = pa_stream_get_state(stream_) == PA_STREAM_READY && timing && !timing->read_index_corrupt &&
                           (timing->playing || !onlyWhilePlaying);
        std::optional<int64_t> read;
        if (known) {
            read = timing->read_index;
            if (timing->playing) {
                // The server reads on after its report (more so when it was slow to
                // answer, or did not): where it reads now. One that froze long ago is past
                // all that was written.
                timeval now{};
                pa_gettimeofday(&now);
                *read += static_cast<int64_t>(
                    BytesFor(std::chrono::microseconds(pa_timeval_diff(&now, &timing->timestamp))));
            }
            *sinkLatency = std::chrono::microseconds(timing->sink_usec);
        }
        connection_->Unlock();
        return read;
    }

    std::unique_ptr<Connection> connection_;
    pa_stream* stream_ = nullptr;
    uint32_t tlengthBytes_ = 0;
    uint32_t bufferBytes_ = 0; // the caller's buffer: the server's smallest request
    std::atomic<bool> ready_{true};
    std::atomic<std::size_t> writable_{0};
    std::atomic<std::size_t> wanted_{0}; // the room WaitUntilQueued waits for
    // When the server last asked for sound or told its timing (monotonic ns).
    std::atomic<int64_t> lastAnswerNs_{0};
    bool silent_ = false; // it stopped answering: nothing more will play
    // While Stream runs: what renders the sound, where the heard time goes, and whether
    // a write failed (all used on the loop's thread under its lock).
    const SoundSource* source_ = nullptr;
    SessionClock* clock_ = nullptr;
    std::vector<uint8_t> piece_;
    std::atomic<bool> streamFailed_{false};
    int64_t lastTimingRequestNs_ = 0;
    int playingReports_ = 0; // timing reports since Open that said the stream plays
    std::string error_;
    bool lost_ = false;
    // The stream's format, and the last bytes written with their total, for a fade.
    PcmFormat format_;
    std::vector<uint8_t> history_;
    uint64_t written_ = 0;
};

} // namespace

std::vector<std::string> ListOutputDevices(std::string* error) {
    std::string why;
    Connection connection;
    SinkList sinks;
    if (!connection.Connect("Sonavis", why) || !ListSinks(connection, sinks, why)) {
        if (error) *error = why;
        return {};
    }
    return sinks.descriptions;
}

std::unique_ptr<WaveOutput> MakeServerOutput() {
    return std::make_unique<PulseOutput>();
}

} // namespace sonavis
