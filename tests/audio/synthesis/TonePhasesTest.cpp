// Every tone takes its phase from the sum of its frequency since the run began. The
// synthesis is checked against a plain model of that definition, summed frame by frame
// in quadruple precision, and as a listener meets it: spectra, beats and steps of the
// rendered sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "OwnedState.h"
#include "SoundMeasures.h"
#include "audio/SynthInputFromSettings.h"
#include "audio/synthesis/AudioEffects.h"
#include "audio/synthesis/FastEffects.h"
#include "core/PhaseTrack.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

using namespace sonavis;

namespace {

using Quad = __float128;
// The L suffix keeps digits that a double would drop; with M_PI, pi's own rounding would enter
// each sinl of the model.
constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Brings a phase back to one period, counted from 0. The cast truncates toward zero, so a negative
// phase leaves a negative remainder and needs the period added: Wrap(-0.25, 1) takes off 0 whole
// periods and returns 0.75, while Wrap(2.5, 2) takes off one and returns 0.5. The quotient must
// fit an int64_t.
Quad Wrap(Quad cycles, int period) {
    const auto whole = static_cast<int64_t>(cycles / period);
    cycles -= static_cast<Quad>(whole) * period;
    return cycles < 0 ? cycles + period : cycles;
}

// Whole turns come off in quadruple precision before the narrowing, so the long double's digits
// all go to the fraction of a turn that sets the sine.
long double SinOfCycles(Quad cycles) {
    return sinl(2 * kPi * static_cast<long double>(Wrap(cycles, 1)));
}

// The isochronic pulse as defined, at c_F reduced to [0, 1): the tone sounds within half
// the duty either side of a quarter cycle, rising and falling over raised-cosine edges
// of max(edge share, 2 ms x F) cycles, at most half the pulse.
long double IsochronicPulse(long double cF, long double freqHz, long double dutyPercent, long double edgePercent) {
    // Percent of a period to half a pulse in cycles: a duty of 50 gives 0.25, so the pulse runs
    // from 0 to 0.5 around its centre at 0.25.
    const long double half = dutyPercent / 200;
    long double fromCentre = cF - 0.25L;
    // Distance is taken the short way round the period, because a wide pulse reaches across 0.
    // With a duty of 90 the half is 0.45; cF = 0.95 lies 0.7 after the centre, becomes -0.3 and
    // sounds, as it should.
    if (fromCentre >= 0.5L) fromCentre -= 1;
    if (fromCentre < -0.5L) fromCentre += 1;
    if (fabsl(fromCentre) > half) return 0;
    // The edge is a share of the period, but at least 2 ms long, and the cap at half lets the two
    // edges meet in the centre without overlapping. At 7.80 Hz with an edge of 0 %, 0.002 x 7.8
    // gives 0.0156 cycles.
    const long double edge = std::min(std::max(edgePercent / 100, 0.002L * freqHz), half);
    const long double inside = half - fabsl(fromCentre); // from the nearer end of the pulse
    // An edge of zero takes the first branch, since inside is not negative here, so the division
    // is reached only with a positive edge. Halfway up an edge the cosine is 0 and the gain 0.5.
    return inside >= edge ? 1 : 0.5L - 0.5L * cosl(kPi * inside / edge);
}

// The definition, frame by frame: values as the synthesis reads them (settings once a
// buffer, a program's curves every frame), each phase the running sum of its frequency.
class DefinitionModel {
public:
    // The reference to app is kept, so changes made between two Render calls reach the next
    // buffer; app has to outlive the model. The clock and the run's first frame start equal, and
    // only the clock moves.
    DefinitionModel(const AppState& app, PcmFormat format, uint32_t firstFrame, uint32_t seed)
        : app_(app), format_(format), clock_(firstFrame), runFirst_(firstFrame), seed_(seed) {}

    // Returns one whole buffer and moves the clock and phases past it, so buffers must be asked
    // for in order, with the settings for each in place before the call.
    std::vector<uint8_t> Render() {
        const int kind = app_.Settings.AudioEffect;
        const uint32_t n = BufferFrames(format_);
        // Silence is 0x80 in unsigned 8-bit samples and 0 in the signed formats. An effect outside
        // 1 to 6 writes no samples and leaves this fill as its sound.
        std::vector<uint8_t> out(AudioBufferSize, format_.BitsPerSample == 8 ? 0x80 : 0);
        // One snapshot is held for the whole buffer, so all its frames read the same program. A
        // null pointer selects the settings instead.
        const std::shared_ptr<const ProgramSnapshot> program =
            app_.Run.ProgramInUse ? app_.Program.Snapshot() : nullptr;
        if (!program) {
            // Freq is in hundredths of a hertz, the carriers, base and offset in whole hertz. That
            // is why freq_ alone is divided by 100 below.
            freq_ = app_.Settings.Freq;
            volume_ = app_.Settings.Volume;
            binaural_ = app_.Settings.BinauralBeatsSettings.CarriedFrequency;
            am_ = app_.Settings.AmplitudeModulationSettings.CarriedFrequency;
            base_ = app_.Settings.FreqModulationSettings.BaseFrequency;
            offset_ = app_.Settings.FreqModulationSettings.FrequencyOffset;
            iso_ = app_.Settings.IsochronicTonesSettings.CarriedFrequency;
        }
        // Duty and edge come from the settings even while a program runs; TakeProgramValues has no
        // curve for them.
        const long double duty = app_.Settings.IsochronicTonesSettings.Duty,
                          edge = app_.Settings.IsochronicTonesSettings.Edge;
        const Quad sr = format_.SamplesPerSec;
        const long double a = static_cast<long double>(format_.FullScale());
        for (uint32_t i = 0; i < n; ++i) {
            // Two counts of time: frame is the absolute position, at which program curves are
            // read, and t counts from the run's first frame, which the noise needs. They differ
            // when a run starts at a position.
            const uint32_t frame = clock_ + i;
            if (program) TakeProgramValues(*program, frame);
            const uint32_t t = frame - runFirst_;
            const long double gain = a * (volume_ / 100);
            long double left = 0, right = 0;
            switch (kind) {
            // The right ear's phase is the left's plus the summed stimulation frequency, so the
            // ears differ by exactly that frequency: 300 Hz against 307.8 Hz at 7.80 Hz.
            case 1:
                left = SinOfCycles(binauralCycles_) * gain;
                right = SinOfCycles(binauralCycles_ + freqCycles_) * gain;
                break;
            // The envelope sin(pi c) repeats only after two cycles, hence the wrap at 2. At c =
            // 1.5 it is -1; wrapped at 1 it would be +1, and the carrier would flip its sign at
            // each whole cycle.
            case 2:
                left = right =
                    SinOfCycles(amCycles_) * sinl(kPi * static_cast<long double>(Wrap(freqCycles_, 2))) * gain;
                break;
            case 3:
                left = right = SinOfCycles(sweepCycles_) * gain;
                break;
            case 4:
            case 5: {
                // The seed steps once a frame, in 32-bit arithmetic that wraps, and only while
                // effect 4 or 5 plays. The step comes before the use, so the order decides which
                // value belongs to which frame.
                seed_ = seed_ * 134775813u + 1u;
                // Both factors are below 2^32, so the 64-bit product cannot overflow. The
                // remainder modulo 2^33, divided by 2^33, is a phase in [0, 1); at t = 0 it is 0
                // whatever the seed.
                const uint64_t turns = (uint64_t{seed_} * t) % (uint64_t{1} << 33);
                const Quad noise = static_cast<Quad>(turns) / 8589934592.0;
                left = SinOfCycles(noise) * gain;
                right = SinOfCycles(noise + freqCycles_) * gain;
                // Effect 5 is the left noise under the effect 2 envelope, on both channels; the
                // right value computed just above is replaced.
                if (kind == 5) left = right = left * sinl(kPi * static_cast<long double>(Wrap(freqCycles_, 2)));
                break;
            }
            case 6: {
                // The pulse repeats every cycle, so the phase kept modulo 2 is reduced to 1 here.
                const long double cF = static_cast<long double>(Wrap(freqCycles_, 1));
                left = right = SinOfCycles(isoCycles_) * IsochronicPulse(cF, freq_ / 100, duty, edge) * gain;
                break;
            }
            default:
                break;
            }
            if (kind >= 1 && kind <= 6) {
                PutSample(format_, out.data(), i, RoundToInt(left), 0);
                PutSample(format_, out.data(), i, RoundToInt(right), 1);
            }
            // Every phase moves on, whatever plays.
            const double sweep = static_cast<double>(SinOfCycles(freqCycles_) * (offset_ / 2) + (base_ + offset_ / 2));
            // The phases advance after the samples are taken, so a run's first frame has phase 0.
            // The sweep was read from freqCycles_ before that moves too: base 400 and offset 8
            // swing 4 Hz either side of 404. Wrapping at each step keeps the sums small and their
            // fractions exact to nearly full quadruple precision.
            binauralCycles_ = Wrap(binauralCycles_ + static_cast<Quad>(binaural_) / sr, 1);
            amCycles_ = Wrap(amCycles_ + static_cast<Quad>(am_) / sr, 1);
            isoCycles_ = Wrap(isoCycles_ + static_cast<Quad>(iso_) / sr, 1);
            // Kept modulo 2, not 1, for the half-rate envelope of effects 2 and 5.
            freqCycles_ = Wrap(freqCycles_ + static_cast<Quad>(freq_) / 100 / sr, 2);
            sweepCycles_ = Wrap(sweepCycles_ + static_cast<Quad>(sweep) / sr, 1);
        }
        clock_ += n;
        return out;
    }

private:
    // Overwrites the values that the program has a parameter for. A negative index means none, and
    // the field then keeps what it held before.
    void TakeProgramValues(const ProgramSnapshot& program, uint32_t frame) {
        const ProgramBinding b = ProgramBinding::For(program);
        const auto take = [&](int index, long double& field) {
            if (index >= 0)
                field = ProgramValueAtSample(program.Parameters[static_cast<size_t>(index)], program.Header.Long,
                                             format_.SamplesPerSec, frame);
        };
        take(b.Freq, freq_);
        take(b.Volume, volume_);
        take(b.BinauralCarrier, binaural_);
        take(b.AMCarrier, am_);
        take(b.AMCarrier, iso_); // programs give isochronic tones this carrier
        take(b.FMBase, base_);
        take(b.FMOffset, offset_);
    }

    const AppState& app_;
    PcmFormat format_;
    // clock_ is the absolute number of the next buffer's first frame; runFirst_ stays fixed as the
    // origin of t.
    uint32_t clock_, runFirst_, seed_;
    long double freq_ = 0, volume_ = 0, binaural_ = 0, am_ = 0, base_ = 0, offset_ = 0, iso_ = 0;
    // Phases in cycles, not radians, carried from buffer to buffer: freqCycles_ wraps at 2, the
    // others at 1.
    Quad binauralCycles_ = 0, amCycles_ = 0, freqCycles_ = 0, sweepCycles_ = 0, isoCycles_ = 0;
};

// A program with curves on every continuous parameter the sound follows.
void LoadMovingProgram(AppState& app, uint32_t seconds) {
    // Starts from a fresh program, so whatever is not set below keeps that program's defaults. The
    // length is in seconds but break points are in milliseconds: for 2 s the frequency climbs from
    // 10.00 Hz to 30.00 Hz at 666 ms, falls to 0.01 Hz at 1000 ms and ends at 2.50 Hz.
    NewProgram(app.Program);
    app.Program.Header.Long = seconds;
    const uint32_t ms = seconds * 1000;
    app.Program.Parameters[kParamFreq].StartValue = 1000;
    app.Program.Parameters[kParamFreq].EndValue = 250;
    AddBreakPoint(app.Program, kParamFreq, ms / 3, 3000);
    AddBreakPoint(app.Program, kParamFreq, ms / 2, 1);
    app.Program.Parameters[kParamVolume].StartValue = 60;
    AddBreakPoint(app.Program, kParamVolume, ms / 4, 100);
    app.Program.Parameters[kParamBinauralCarrier].EndValue = 1000;
    AddBreakPoint(app.Program, kParamBinauralCarrier, ms / 5, 50);
    app.Program.Parameters[kParamAMCarrier].EndValue = 50;
    AddBreakPoint(app.Program, kParamAMCarrier, ms / 6, 1000);
    app.Program.Parameters[kParamFMBase].EndValue = 1000;
    app.Program.Parameters[kParamFMOffset].StartValue = 500;
    AddBreakPoint(app.Program, kParamFMOffset, ms / 7, 1);
    // Published after the last edit, because the model reads the program through its snapshot.
    app.Program.Publish();
    app.Run.ProgramInUse = true;
}

// One course of a run. Either function may be null, and both are run again for the model and for
// each synthesis level, so they must depend only on their arguments and give the same settings
// each time.
struct Scenario {
    const char* name;
    uint32_t startMs = 0;
    int buffers = 8;
    std::function<void(AppState& app)> setUp;
    std::function<void(AppState& app, int buffer)> beforeBuffer; // settings a user changes during the run
};

// The 600 s program is entered at 120000 ms, exactly on its binaural carrier's break point at a
// fifth of the length. The first entry is also picked by index in PhaseCases, so the order
// matters.
std::vector<Scenario> Scenarios() {
    return {
        {"ProgramCurves", 0, 8, [](AppState& app) { LoadMovingProgram(app, 2); }, nullptr},
        // A one-second program repeats inside the eighth buffer at 44100 Hz.
        {"RepeatingProgram", 0, 10, [](AppState& app) { LoadMovingProgram(app, 1); }, nullptr},
        {"FromAPosition", 120000, 8, [](AppState& app) { LoadMovingProgram(app, 600); }, nullptr},
        {"SettingsChanged", 0, 8, nullptr,
         [](AppState& app, int n) {
             // The remainder binds before the sum, so the frequency jumps about between 7.80 Hz
             // and under 57.80 Hz: n = 5 gives 780 + 4985 = 5765, n = 6 gives 780 + 982 = 1762.
             app.Settings.Freq = static_cast<uint16_t>(780 + 997 * n % 5000);
             app.Settings.BinauralBeatsSettings.CarriedFrequency = static_cast<uint16_t>(300 + 37 * n);
             app.Settings.AmplitudeModulationSettings.CarriedFrequency = static_cast<uint16_t>(333 + 71 * n);
             app.Settings.FreqModulationSettings.BaseFrequency = static_cast<uint16_t>(400 + 13 * n);
             app.Settings.FreqModulationSettings.FrequencyOffset = static_cast<uint16_t>(8 + 50 * n);
             // Falls from 100 to 37 over the scenario's eight buffers; more than twelve buffers
             // would go below zero and wrap in the cast.
             app.Settings.Volume = static_cast<uint8_t>(100 - 9 * n);
         }},
    };
}

struct PhaseCase {
    // Becomes the test's name suffix, so it must be unique and made of letters, digits and
    // underscores.
    std::string name;
    Scenario scenario;
    int kind; // 0: the effect changes every buffer
    PcmFormat format;
};

// Builds 60 cases: four scenarios by six effects by two formats, two that switch effects, and two
// isochronic scenarios in five formats.
std::vector<PhaseCase> PhaseCases() {
    std::vector<PhaseCase> cases;
    const PcmFormat formats[] = {{2, 44100, 16}, {2, 48000, 32}};
    for (const Scenario& scenario : Scenarios())
        for (int kind = 1; kind <= 6; ++kind)
            for (const PcmFormat& format : formats)
                cases.push_back(PhaseCase{std::string(scenario.name) + "_kind" + std::to_string(kind) + "_" +
                                              std::to_string(format.BitsPerSample) + "bit",
                                          scenario, kind, format});
    Scenario switching{"EffectChanges", 0, 12, nullptr, [](AppState& app, int n) {
                           // Runs through effects 1 to 5 and then 0, twice. Buffer 5 is silent,
                           // and the frequency changes in it, so effect 1 in buffer 6 shows
                           // whether the phases kept moving through the silence.
                           app.Settings.AudioEffect = static_cast<uint8_t>((n + 1) % 6);
                           if (n == 5) app.Settings.Freq = 1999;
                       }};
    for (const PcmFormat& format : formats)
        cases.push_back(
            PhaseCase{"EffectChanges_" + std::to_string(format.BitsPerSample) + "bit", switching, 0, format});
    // Isochronic tones in every sample format, with their own settings moving: at
    // 99.99 Hz with a 10 % duty even half the pulse is under 2 ms.
    Scenario pulses{"PulseSettingsChanged", 0, 8, nullptr, [](AppState& app, int n) {
                        const uint16_t freqs[] = {780, 9999, 1, 4321};
                        app.Settings.Freq = freqs[n % 4];
                        app.Settings.IsochronicTonesSettings.CarriedFrequency = static_cast<uint16_t>(400 + 97 * n);
                        // Odd buffers take duties of 10, 32, 54 and 76, even ones 50. Buffer 1
                        // joins the duty of 10 with 99.99 Hz, where the edge is cut from 0.19998
                        // to 0.05 cycles.
                        app.Settings.IsochronicTonesSettings.Duty =
                            static_cast<uint8_t>(n % 2 ? 10 + 11 * (n - 1) : 50);
                        // Every third buffer has an edge of 0, which leaves the 2 ms minimum to
                        // set it: in buffer 3, at 43.21 Hz, 0.08642 cycles.
                        app.Settings.IsochronicTonesSettings.Edge = static_cast<uint8_t>(n % 3 ? 3 * n : 0);
                    }};
    // Channels and rate go into the name as well, since two of these formats have 8 bits. The mono
    // ones suit effect 6, whose left and right are equal.
    const PcmFormat allFormats[] = {{1, 8000, 8}, {2, 22050, 8}, {2, 44100, 16}, {1, 48000, 24}, {2, 96000, 32}};
    for (const Scenario& scenario : {pulses, Scenarios()[0]})
        for (const PcmFormat& format : allFormats)
            cases.push_back(PhaseCase{std::string(scenario.name) + "_isochronic_" + std::to_string(format.Channels) +
                                          "ch" + std::to_string(format.BitsPerSample) + "bit" +
                                          std::to_string(format.SamplesPerSec),
                                      scenario, 6, format});
    return cases;
}

// Each test starts and ends with the initial settings, the default program not in use
// and the fast road at the processor's best.
void ResetAll(AppState& app) {
    // The limit is set without an AppState, so resetting app alone would let a lower level carry
    // over into the next test.
    LimitFastSynthesis(FastSynthesisLevel::Avx512);
    ResetSettings(app.Settings);
    ResetStatus(app);
    NewProgram(app.Program);
}

class TonePhasesDefinition : public ::testing::TestWithParam<PhaseCase>, protected OwnedState {
protected:
    void SetUp() override { ResetAll(app); }
    // GoogleTest runs this after a failed ASSERT too, so a test that stops at a lower synthesis
    // level still has the limit lifted.
    void TearDown() override { ResetAll(app); }
};

// Plain is tested on every processor, the faster levels only where supported. The comparison
// relies on the enumerators standing in rising order.
std::vector<FastSynthesisLevel> Levels() {
    std::vector<FastSynthesisLevel> levels{FastSynthesisLevel::Plain};
    for (FastSynthesisLevel level : {FastSynthesisLevel::Avx2, FastSynthesisLevel::Avx512})
        if (level <= BestFastSynthesisLevel()) levels.push_back(level);
    return levels;
}

TEST_P(TonePhasesDefinition, EverySampleWithinOneUnitOfTheDefinition) {
    const PhaseCase& c = GetParam();
    // Shared by both passes, so the model and the synthesis see the same settings at the same
    // buffer. A kind of 0 leaves the effect to the scenario.
    const auto prepare = [&](int n) {
        if (c.kind != 0) Settings.AudioEffect = static_cast<uint8_t>(c.kind);
        if (c.scenario.beforeBuffer) c.scenario.beforeBuffer(app, n);
    };
    // The model's buffers first, with the settings as they will be for each buffer.
    ResetSettings();
    if (c.scenario.setUp) c.scenario.setUp(app);
    // Serves only to turn the start in milliseconds into a frame number, so the model starts on
    // the same frame as the synthesis.
    SynthState first;
    first.Format = c.format;
    ResetSampleClock(first, c.scenario.startMs);
    // The seed must equal the NoiseSeed given to the synthesis below, or effects 4 and 5 would
    // draw different noise.
    DefinitionModel model(app, c.format, first.SamplePosition, 4242);
    std::vector<std::vector<uint8_t>> expected;
    for (int n = 0; n < c.scenario.buffers; ++n) {
        prepare(n);
        expected.push_back(model.Render());
    }
    for (FastSynthesisLevel level : Levels()) {
        LimitFastSynthesis(level);
        // The pass before left its last buffer's settings behind, so each level starts over from
        // the same beginning.
        ResetSettings();
        if (c.scenario.setUp) c.scenario.setUp(app);
        SynthState state;
        state.Format = c.format;
        ResetSampleClock(state, c.scenario.startMs);
        state.NoiseSeed = 4242;
        std::vector<uint8_t> buffer(AudioBufferSize);
        for (int n = 0; n < c.scenario.buffers; ++n) {
            prepare(n);
            RenderBuffer(state, SynthInputFromSettings(app), buffer.data());
            for (int channel = 0; channel < c.format.Channels; ++channel) {
                const auto got = measures::Channel(buffer, c.format, channel);
                const auto want = measures::Channel(expected[static_cast<size_t>(n)], c.format, channel);
                // The subtraction is done in 64 bits, because two 32-bit samples of opposite sign
                // can differ by more than an int32_t holds.
                for (size_t i = 0; i < got.size(); ++i)
                    ASSERT_LE(std::llabs(int64_t{got[i]} - want[i]), 1)
                        << "level " << static_cast<int>(level) << ", buffer " << n << ", frame " << i << ", channel "
                        << channel;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, TonePhasesDefinition, ::testing::ValuesIn(PhaseCases()),
                         [](const ::testing::TestParamInfo<PhaseCase>& param) { return param.param.name; });

class TonePhases : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override { ResetAll(app); }
    void TearDown() override { ResetAll(app); }

    // Renders `seconds` of sound from the run's start and keeps the frames from `keepFrom`
    // seconds on, one channel as doubles.
    std::vector<double> Render(SynthState& state, double seconds, double keepFrom, int channel,
                               const std::function<void(uint32_t frame)>& beforeBuffer = nullptr) {
        std::vector<uint8_t> buffer(AudioBufferSize);
        std::vector<double> kept;
        const double rate = state.Format.SamplesPerSec;
        // The loop ends by the state's own clock, which RenderBuffer moves on. A state that has
        // already played continues from where it stands.
        while (state.SamplePosition < seconds * rate) {
            if (beforeBuffer) beforeBuffer(state.SamplePosition);
            // Read before rendering, which moves the position to the next buffer.
            const uint32_t at = state.SamplePosition;
            RenderBuffer(state, SynthInputFromSettings(app), buffer.data());
            const auto samples = measures::Channel(buffer, state.Format, channel);
            for (size_t i = 0; i < samples.size(); ++i) {
                // Sound comes in whole buffers, so the frames before keepFrom and those past the
                // end are dropped one by one.
                const double time = (at + i) / rate;
                if (time >= keepFrom && time < seconds) kept.push_back(samples[i]);
            }
        }
        return kept;
    }
};

TEST_F(TonePhases, FrequencyModulationStaysNearItsBaseLateInARun) {
    Settings.AudioEffect = 3; // base 400 Hz, offset 8 Hz
    SynthState state;
    state.Format = PcmFormat{2, 44100, 16};
    // Only a late second can show the fault this guards against: with the phase taken as momentary
    // frequency times elapsed time, the swing would grow with time, at 60 s to 4 x 2 pi x 7.8 x
    // 60, about 11800 Hz.
    const std::vector<double> late = Render(state, 61, 60, 0);
    EXPECT_GE(measures::EnergyShare(late, 44100, 390, 420), 0.9);
}

TEST_F(TonePhases, BeatFollowsAProgrammedDescent) {
    NewProgram(app.Program);
    CurrentProgram.Long = 600;
    Parameters[kParamFreq].StartValue = 1000; // 10.00 Hz down to 4.00 Hz
    Parameters[kParamFreq].EndValue = 400;
    Parameters[kParamVolume].StartValue = Parameters[kParamVolume].EndValue = 100;
    PublishProgram();
    ProgramInUse = true;
    Settings.AudioEffect = 1;
    for (const double centre : {0.5, 300.0, 599.5}) {
        SynthState state;
        state.Format = PcmFormat{2, 44100, 16};
        // Starts half a second before the centre, at 0, 299500 and 599000 ms, so the second
        // measured lies evenly around it and the last one ends with the program.
        ResetSampleClock(state, static_cast<uint32_t>((centre - 0.5) * 1000));
        // A run from the position: the phases start there, the curve is read there.
        std::vector<uint8_t> buffer(AudioBufferSize);
        std::vector<double> left, right;
        while (left.size() < 44100) {
            RenderBuffer(state, SynthInputFromSettings(app), buffer.data());
            for (int32_t v : measures::Channel(buffer, state.Format, 0))
                left.push_back(v);
            for (int32_t v : measures::Channel(buffer, state.Format, 1))
                right.push_back(v);
        }
        left.resize(44100);
        right.resize(44100);
        // The straight descent's average over the second is its value at the centre: 9.995, 7 and
        // 4.005 Hz. The curve moves only 0.01 Hz within that second, well inside the tolerance.
        const double programmed = (1000 - 600 * centre / 600) / 100;
        const double beat =
            measures::ZeroCrossingFrequency(right, 44100) - measures::ZeroCrossingFrequency(left, 44100);
        EXPECT_NEAR(beat, programmed, 0.05) << "at " << centre << " s";
    }
}

// A click on the frequency arrow during a run changes the tone without a jump: no step
// from one sample to the next is larger than the fastest tone's own largest step.
TEST_F(TonePhases, FrequencyChangesDuringARunLeaveNoJump) {
    struct Change {
        int kind;
        // Effect 2's envelope runs at half the stimulation frequency, so 7.9 Hz adds 3.95; effect
        // 3 peaks at base plus offset, 400 + 8.
        double largestHz; // the fastest sine's frequency (both factors for a product)
    } changes[] = {{1, 300 + 7.9}, {2, 333 + 3.95}, {3, 408}};
    for (const Change& c : changes) {
        ResetSettings();
        Settings.AudioEffect = static_cast<uint8_t>(c.kind);
        SynthState state;
        state.Format = PcmFormat{2, 44100, 16};
        // Channel 1 is the right one, the only one that carries the stimulation frequency in
        // effect 1.
        const std::vector<double> sound = Render(state, 7, 0, 1, [this](uint32_t frame) {
            // Taken up at the first buffer starting at or after 3 s. A phase of frequency times
            // time would jump there by 0.1 Hz x 3 s = 0.3 of a cycle. From 6 s the next line
            // overrides this one.
            if (frame >= 3 * 44100) Settings.Freq = 790;
            if (frame >= 6 * 44100) Settings.Freq = 780;
        });
        double largest = 0;
        for (size_t i = 1; i < sound.size(); ++i)
            largest = std::max(largest, std::fabs(sound[i] - sound[i - 1]));
        // A full-scale sine's steepest slope per frame, with one unit for rounding both samples:
        // about 1906 for 408 Hz.
        const double sineStep = 32767 * 2 * M_PI * c.largestHz / 44100 + 1;
        EXPECT_LE(largest, sineStep) << "effect " << c.kind;
    }
}

// Tones whose frequencies never moved keep the absolute formulas to the bit, counted
// from the run's first frame, in a run from a position and with the volume moving.
TEST_F(TonePhases, SteadyTonesKeepTheAbsoluteFormulas) {
    for (int kind : {1, 2, 4, 5}) {
        ResetSettings();
        Settings.AudioEffect = static_cast<uint8_t>(kind);
        Settings.Freq = 1234;
        SynthState run, absolute;
        run.Format = absolute.Format = PcmFormat{2, 44100, 16};
        // Only run is moved to a position; absolute keeps its initial sample position, so equal
        // bytes show that the phases count from the run's first frame.
        ResetSampleClock(run, 120000);
        run.NoiseSeed = absolute.NoiseSeed = 99;
        std::vector<uint8_t> a(AudioBufferSize), b(AudioBufferSize);
        for (int n = 0; n < 6; ++n) {
            Settings.Volume = static_cast<uint8_t>(100 - 13 * n);
            RenderBuffer(run, SynthInputFromSettings(app), a.data());
            // FillEffect is called directly, so the values, buffer length and sample position are
            // set here by hand; the position moves on only after the fill.
            absolute.Values = SoundValuesFromSettings(app.Settings);
            absolute.BufferSamples = BufferFrames(absolute.Format);
            FillEffect(absolute, kind, b.data());
            absolute.SamplePosition += absolute.BufferSamples;
            ASSERT_EQ(a, b) << "effect " << kind << ", buffer " << n;
        }
    }
}

// The light takes its phase from the track the synthesis leaves: c_F of every frame
// rendered, the running sum of the stimulation frequency, within 0.001 of a cycle of
// the sum, while the amplitude modulation's envelope |sin(pi c_F)| holds the sound.
// Rendered in 50 ms pieces, as a sound server asks for it.
TEST_F(TonePhases, TheLightsTrackIsTheSoundsSummedFrequency) {
    // 400 frames at 8000 Hz are 50 ms. The change at 1.5 s, frame 12000, falls exactly on a
    // piece's start, so the sum and the sound change at the same frame.
    const uint32_t rate = 8000, piece = 400;
    const struct {
        const char* what;
        bool program;
        double seconds;
    } sessions[] = {{"a program from 1 to 3 Hz over 60 s", true, 60}, {"5 Hz, then 12 Hz from 1.5 s", false, 3}};
    for (const auto& c : sessions) {
        ResetSettings();
        NewProgram(app.Program);
        Settings.AudioEffect = 2;
        Settings.Freq = 500;
        if (c.program) {
            CurrentProgram.Long = 60;
            Parameters[kParamFreq].StartValue = 100;
            Parameters[kParamFreq].EndValue = 300;
            Parameters[kParamAudioEffect].StartValue = Parameters[kParamAudioEffect].EndValue = 2;
            Parameters[kParamVolume].StartValue = Parameters[kParamVolume].EndValue = 100;
            PublishProgram();
        }
        ProgramInUse = c.program;
        SynthState state;
        state.Format = PcmFormat{2, rate, 16};
        ResetSampleClock(state, 0);
        PhaseTrack track;
        track.Begin(rate);
        std::vector<uint8_t> buffer(AudioBufferSize);
        long double sum = 0; // c_F of the next frame, summed frame by frame
        const long double n = 60.0L * rate;
        for (uint32_t first = 0; first < c.seconds * rate; first += piece) {
            if (!c.program && first >= 1.5 * rate) Settings.Freq = 1200;
            RenderFrames(state, SynthInputFromSettings(app), buffer.data(), piece);
            // Must follow each rendered piece, before the track is asked about that piece's
            // frames.
            TellPhases(state, track);
            const auto left = measures::Channel(buffer, state.Format, 0);
            for (uint32_t i = 0; i < piece; ++i) {
                const uint32_t frame = first + i;
                const std::optional<double> cycles = track.CyclesAt(frame);
                ASSERT_TRUE(cycles) << c.what << " frame " << frame;
                const double wrapped = static_cast<double>(sum - floorl(sum));
                // Distance round the circle, so values either side of a whole cycle count as
                // close: 0.9995 against 0.0002 differ by 0.9993 directly but by 0.0007 this way.
                const double distance = std::min(std::fabs(*cycles - wrapped), 1 - std::fabs(*cycles - wrapped));
                ASSERT_LT(distance, 0.001) << c.what << " frame " << frame;
                // The absolute value makes the envelope repeat every cycle, so a phase known only
                // within one cycle is enough to bound the sample.
                ASSERT_LE(std::fabs(left[i]), 32767 * std::fabs(std::sin(M_PI * *cycles)) + 1)
                    << c.what << " frame " << frame;
                // The programmed line from 1 to 3 Hz, 2 Hz at frame 240000 of 480000. It is added
                // after the checks, so frame 0 is compared with a sum of 0.
                const long double hertz = c.program ? 1 + 2 * frame / n : Settings.Freq / 100.0L;
                sum += hertz / rate;
            }
        }
    }
    ProgramInUse = false;
}

} // namespace
