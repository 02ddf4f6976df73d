// The fast synthesis must give exactly the bytes of the plain extended formulas, for
// every effect, format and time, near the 32-bit wrap of the sample clock too.
#include <gtest/gtest.h>

#include <vector>

#include "OwnedState.h"
#include "audio/SynthInputFromSettings.h"
#include "audio/synthesis/AudioEffects.h"
#include "audio/synthesis/FastEffects.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

using namespace sonavis;

namespace {

// One run to compare: the effect number, the sample format, the frame the clock starts at, and how
// many buffers to render one after another.
struct Case {
    int kind;
    PcmFormat format;
    uint32_t start;
    int buffers;
};

class FastSynthesis : public ::testing::TestWithParam<Case>, protected OwnedState {
protected:
    void SetUp() override {
        // Settings are shared by all the steps of a test and changed between buffers, so each case
        // starts from the defaults and puts them back.
        ResetSettings();
        ResetStatus();
    }
    void TearDown() override { ResetSettings(); }
};

TEST_P(FastSynthesis, MatchesThePlainFormulasBitForBit) {
    const Case& c = GetParam();
    Settings.AudioEffect = static_cast<uint8_t>(c.kind);
    Settings.Freq = 1234;
    Settings.BinauralBeatsSettings.CarriedFrequency = 437;
    Settings.AmplitudeModulationSettings.CarriedFrequency = 999;
    Settings.FreqModulationSettings.FrequencyOffset = 37;
    SynthState fast, plain;
    fast.Format = plain.Format = c.format;
    fast.SamplePosition = plain.SamplePosition = c.start;
    // Both roads need the same seed, or the noise effect would differ from its first frame.
    fast.NoiseSeed = plain.NoiseSeed = 12345;
    std::vector<uint8_t> a(AudioBufferSize), b(AudioBufferSize);
    for (int n = 0; n < c.buffers; ++n) {
        // FillEffect and FillEffectFast are called directly here, so the test does the work around
        // them itself: it loads the values, sets the number of frames and, after the comparison,
        // moves the clock.
        fast.Values = plain.Values = SoundValuesFromSettings(app.Settings);
        fast.BufferSamples = plain.BufferSamples = BufferFrames(c.format);
        if (!FastSynthesisAvailable()) GTEST_SKIP() << "the fast path does not apply on this processor";
        // FillEffectFast returns false for a buffer it doesn't handle, and the plain formulas then
        // fill it from the same state. This works only if a refusal leaves the state as it was: a
        // seed moved before returning false would change the noise that FillEffect writes.
        if (!FillEffectFast(fast, c.kind, a.data())) FillEffect(fast, c.kind, a.data());
        FillEffect(plain, c.kind, b.data());
        ASSERT_EQ(a, b) << "buffer " << n << " from frame " << fast.SamplePosition;
        fast.SamplePosition += fast.BufferSamples;
        plain.SamplePosition += plain.BufferSamples;
        // Vary the settings between buffers, as a user at the controls would.
        Settings.Volume = static_cast<uint8_t>(100 - (n * 7) % 60);
        // Stays within 1 to 9999 and so is never 0; the volume above stays within 41 to 100.
        // Values are loaded at the top of the loop, so buffer 0 plays at 1234 and buffer 1 at 1,
        // from n = 0.
        Settings.Freq = 1 + (n * 997) % 9999;
    }
    // Equal seeds mean that both roads have made the same draws, which the bytes of the last
    // buffer alone would not prove for the draws to come.
    EXPECT_EQ(fast.NoiseSeed, plain.NoiseSeed);
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    const PcmFormat formats[] = {{2, 44100, 16}, {1, 8000, 8}, {2, 96000, 24}, {2, 44100, 32}, {1, 11025, 32}};
    // 158760000 is 3600 x 44100, so it is one hour at 44100 Hz only; at 8000 Hz it is about five
    // and a half. The last start lies 20001 frames before the clock returns to 0. Even the
    // smallest buffer here, 3072 frames, passes that point within the 12 buffers of a case.
    const uint32_t starts[] = {0, 158760000u /* one hour */, 4294967295u - 20000 /* the wrap */};
    for (int kind = 1; kind <= 5; ++kind)
        for (const PcmFormat& format : formats)
            for (uint32_t start : starts)
                cases.push_back(Case{kind, format, start, 12});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryEffectAndFormat, FastSynthesis, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             const Case& c = param.param;
                             // GoogleTest needs a unique name for each case, made of letters,
                             // digits and underscores. Two of the formats share the rate 44100, so
                             // the rate alone would not tell them apart; the bits do.
                             return "kind" + std::to_string(c.kind) + "_" + std::to_string(c.format.SamplesPerSec) +
                                    "Hz_" + std::to_string(c.format.BitsPerSample) + "bit_" +
                                    std::to_string(c.format.Channels) + "ch_at" + std::to_string(c.start);
                         });

// A long stretch of the most common case, far into a run.
class FastSynthesisLong : public OwnedStateTest {};

TEST_F(FastSynthesisLong, OneMillionFramesOfEachEffectAtFullScale) {
    ResetSettings();
    for (int kind = 1; kind <= 5; ++kind) {
        Settings.AudioEffect = static_cast<uint8_t>(kind);
        SynthState fast, plain;
        // Samples of 32 bits keep more of each result than the shorter formats, so a smaller
        // difference between the two roads shows.
        fast.Format = plain.Format = PcmFormat{2, 44100, 32};
        // Above 2^31, where a clock taken for a signed number would turn negative. The run adds
        // about a million frames and stays below the wrap at 2^32.
        fast.SamplePosition = plain.SamplePosition = 3000000000u;
        std::vector<uint8_t> a(AudioBufferSize), b(AudioBufferSize);
        // 330 buffers of 3072 frames make 1013760 frames for each effect.
        for (int n = 0; n < 330; ++n) {
            fast.Values = plain.Values = SoundValuesFromSettings(app.Settings);
            fast.BufferSamples = plain.BufferSamples = BufferFrames(fast.Format);
            if (!FastSynthesisAvailable()) GTEST_SKIP();
            // No falling back to FillEffect here: the fast road has to answer for every buffer, so
            // the comparison can't pass by comparing the plain formulas with themselves.
            ASSERT_TRUE(FillEffectFast(fast, kind, a.data()));
            FillEffect(plain, kind, b.data());
            ASSERT_EQ(a, b) << "kind " << kind << " buffer " << n;
            fast.SamplePosition += fast.BufferSamples;
            plain.SamplePosition += plain.BufferSamples;
        }
    }
}

} // namespace

namespace {

// Programs to follow: many break points, short lengths that wrap inside a buffer,
// unsorted points, a point at 0, a parameter missing.
ProgramSnapshot BusyProgram(int variant) {
    // The snapshot of a new model is copied and then changed, so the program is the same on each
    // call with the same variant. Variant 0 lasts an hour, variant 1 one second, and variant 2 is
    // an hour long with its points out of order and one parameter renamed.
    const ProgramModel fresh;
    ProgramSnapshot program = *fresh.Snapshot();
    // In seconds. At 8000 Hz, 8 bits and mono a buffer has 24576 frames, so a program of one
    // second wraps at least three times inside each buffer.
    program.Header.Long = variant == 1 ? 1 : 3600;
    for (int p : {kParamFreq, kParamVolume, kParamBinauralCarrier, kParamAMCarrier, kParamFMBase, kParamFMOffset}) {
        ProgramParameter& parameter = program.Parameters[p];
        // All the values below are built from this range, so they stay between MinValue and
        // MaxValue whatever the parameter is.
        const int32_t low = parameter.MinValue, span = parameter.MaxValue - parameter.MinValue;
        parameter.StartValue = low + span / 3;
        parameter.EndValue = low + span / 2;
        // Break points are timed in milliseconds. The largest product in the loop, 50 x 3600000,
        // still fits in 32 bits.
        const uint32_t length = program.Header.Long * 1000u;
        // The 50 points divide the program into 51 equal parts, with none at 0 or at the end.
        // Since 37 and 50 have no common factor, (j * 37 + p) % 50 takes each value from 0 to 49
        // once, so the curve jumps up and down. For p = 0 it goes 0, 37, 24, 11.
        for (uint32_t j = 0; j < 50; ++j)
            parameter.BreakPoints.push_back(
                BreakPoint{(j + 1) * length / 51, low + static_cast<int32_t>((j * 37 + p) % 50) * span / 50});
        if (variant == 2) {
            // Whole points change places, times included, so the list is no longer in order of
            // time. Index 3 then holds the point at 41/51 of the program.
            std::swap(parameter.BreakPoints[3], parameter.BreakPoints[40]);
            // A point at ms 0 competes with StartValue for the first frame. It holds the top of
            // the range, while StartValue is a third of the way up, so a wrong choice shows in the
            // sound.
            parameter.BreakPoints[0] = BreakPoint{0, low + span};
        }
    }
    // Under another name the parameter counts as missing, so the offset is not driven by the
    // program and stays at what the state held before.
    if (variant == 2) program.Parameters[kParamFMOffset].Name = Cp1251FromUtf8("renamed");
    return program;
}

// Like Case, but the sound follows a program: variant is the argument for BusyProgram.
struct ProgramCase {
    int kind;
    PcmFormat format;
    uint32_t start;
    int variant;
};

class FastProgramSynthesis : public ::testing::TestWithParam<ProgramCase>, protected OwnedState {};

TEST_P(FastProgramSynthesis, MatchesThePlainFormulasBitForBit) {
    if (!FastSynthesisAvailable()) GTEST_SKIP() << "the fast path does not apply on this processor";
    const ProgramCase& c = GetParam();
    // This fixture has no SetUp that resets the settings, so the test does it. The reset at the
    // end is not reached when an ASSERT fails, which makes this one necessary.
    ResetSettings();
    // Both states share one constant snapshot, so neither road can alter what the other reads.
    const auto program = std::make_shared<const ProgramSnapshot>(BusyProgram(c.variant));
    SynthState fast, plain;
    for (SynthState* s : {&fast, &plain}) {
        s->Format = c.format;
        s->SamplePosition = c.start;
        s->NoiseSeed = 777;
        s->Program = program;
        // The binding belongs to this very program. In variant 2 it has no parameter for the FM
        // offset, which is what brings the value 3 below into play.
        s->Binding = ProgramBinding::For(*program);
        s->FMOffset = 3; // what a missing parameter keeps
    }
    std::vector<uint8_t> a(AudioBufferSize), b(AudioBufferSize);
    for (int n = 0; n < 8; ++n) {
        fast.Values = plain.Values = SoundValuesFromSettings(app.Settings);
        fast.BufferSamples = plain.BufferSamples = BufferFrames(c.format);
        if (!FillEffectFast(fast, c.kind, a.data())) FillEffect(fast, c.kind, a.data());
        FillEffect(plain, c.kind, b.data());
        ASSERT_EQ(a, b) << "buffer " << n << " from frame " << fast.SamplePosition;
        // Freq is part of the state that a program changes, so the fast road must leave the same
        // value behind and not only write the same bytes.
        EXPECT_EQ(fast.Freq, plain.Freq);
        fast.SamplePosition += fast.BufferSamples;
        plain.SamplePosition += plain.BufferSamples;
    }
    ResetSettings();
}

std::vector<ProgramCase> ProgramCases() {
    std::vector<ProgramCase> cases;
    const PcmFormat formats[] = {{2, 44100, 16}, {1, 8000, 8}, {2, 48000, 32}};
    for (int kind = 1; kind <= 5; ++kind)
        for (const PcmFormat& format : formats)
            for (int variant = 0; variant < 3; ++variant) {
                // 5292000 frames are two minutes at 44100 Hz, well inside the hour of variants 0
                // and 2.
                cases.push_back(ProgramCase{kind, format, 5292000u, variant});
                // The hour ends 20000 frames after this start. Eight buffers cover at least 8 x
                // 3072 = 24576 frames, so every format passes the end and goes back to the start
                // of the program.
                cases.push_back(ProgramCase{kind, format, 3600u * format.SamplesPerSec - 20000, variant}); // the end
                // At 44100 Hz this is a little over 25 hours, so a program of one hour has started
                // again 25 times.
                cases.push_back(ProgramCase{kind, format, 4000000000u, variant}); // far into a run
            }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryEffectAndProgram, FastProgramSynthesis, ::testing::ValuesIn(ProgramCases()),
                         [](const ::testing::TestParamInfo<ProgramCase>& param) {
                             const ProgramCase& c = param.param;
                             // The channels can be left out here because the three formats differ
                             // in their rates.
                             return "kind" + std::to_string(c.kind) + "_" + std::to_string(c.format.SamplesPerSec) +
                                    "Hz_" + std::to_string(c.format.BitsPerSample) + "bit_variant" +
                                    std::to_string(c.variant) + "_at" + std::to_string(c.start);
                         });

} // namespace

namespace {

// The common settings repeat with short periods; the period tables must give the plain
// formulas' bytes too, far into a run and for every format.
struct PeriodicCase {
    // Only effects 1 and 2 are run this way. The carrier is set for both of them in the test, and
    // kind decides which of the two is heard.
    int kind;
    PcmFormat format;
    uint32_t start;
    int freq;
    int carrier;
    int volume;
};

class PeriodicSynthesis : public ::testing::TestWithParam<PeriodicCase>, protected OwnedState {};

// A tone repeats as soon as whole cycles fill whole frames: 300 Hz at 44100 Hz after 147 frames,
// 400 Hz after 441, or 4 cycles. Such stretches can be looked up instead of computed, and the
// lookup must hold for any starting frame.
TEST_P(PeriodicSynthesis, MatchesThePlainFormulasBitForBit) {
    if (!FastSynthesisAvailable()) GTEST_SKIP() << "the fast path does not apply on this processor";
    const PeriodicCase& c = GetParam();
    ResetSettings();
    Settings.AudioEffect = static_cast<uint8_t>(c.kind);
    Settings.Freq = c.freq;
    Settings.BinauralBeatsSettings.CarriedFrequency = static_cast<uint16_t>(c.carrier);
    Settings.AmplitudeModulationSettings.CarriedFrequency = static_cast<uint16_t>(c.carrier);
    Settings.Volume = static_cast<uint8_t>(c.volume);
    SynthState fast, plain;
    fast.Format = plain.Format = c.format;
    fast.SamplePosition = plain.SamplePosition = c.start;
    std::vector<uint8_t> a(AudioBufferSize), b(AudioBufferSize);
    // The settings stay the same for all 24 buffers, unlike in FastSynthesis, where they change
    // after each one.
    for (int n = 0; n < 24; ++n) {
        fast.Values = plain.Values = SoundValuesFromSettings(app.Settings);
        fast.BufferSamples = plain.BufferSamples = BufferFrames(c.format);
        if (!FillEffectFast(fast, c.kind, a.data())) FillEffect(fast, c.kind, a.data());
        FillEffect(plain, c.kind, b.data());
        ASSERT_EQ(a, b) << "buffer " << n << " from frame " << fast.SamplePosition;
        fast.SamplePosition += fast.BufferSamples;
        plain.SamplePosition += plain.BufferSamples;
    }
    ResetSettings();
}

std::vector<PeriodicCase> PeriodicCases() {
    std::vector<PeriodicCase> cases;
    const PcmFormat formats[] = {{2, 44100, 16}, {1, 8000, 8}, {2, 48000, 24}, {2, 22050, 32}};
    const uint32_t starts[] = {0, 158760000u, 4000000000u};
    for (int kind = 1; kind <= 2; ++kind)
        for (const PcmFormat& format : formats)
            for (uint32_t start : starts) {
                // 333 Hz has a much longer period than 300 Hz: 4900 frames at 44100 Hz. The second
                // case below uses a volume of 37, so the samples are also compared below full
                // scale.
                cases.push_back(PeriodicCase{kind, format, start, 780, kind == 1 ? 300 : 333, 100});
                cases.push_back(PeriodicCase{kind, format, start, 1000, 400, 37});
            }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(CommonSettings, PeriodicSynthesis, ::testing::ValuesIn(PeriodicCases()),
                         [](const ::testing::TestParamInfo<PeriodicCase>& param) {
                             const PeriodicCase& c = param.param;
                             // Carrier and volume are not in the name. It is unique because each
                             // frequency goes with one carrier and one volume for a given kind; a
                             // second case with the same frequency would need another part in its
                             // name.
                             return "kind" + std::to_string(c.kind) + "_" + std::to_string(c.format.SamplesPerSec) +
                                    "Hz_" + std::to_string(c.format.BitsPerSample) + "bit_" +
                                    std::to_string(c.format.Channels) + "ch_freq" + std::to_string(c.freq) + "_at" +
                                    std::to_string(c.start);
                         });

} // namespace

namespace {

// Every copy of the fast road (one per family of processors) gives the same bytes: the
// suites above run the widest this processor has; here each narrower one runs too.
class FastSynthesisLevels : public OwnedStateTest {};

TEST_F(FastSynthesisLevels, EachLevelTheProcessorHasMatchesThePlainFormulas) {
    if (!FastSynthesisAvailable()) GTEST_SKIP() << "the fast path does not apply on this processor";
    const PcmFormat formats[] = {{2, 44100, 16}, {1, 8000, 8}, {2, 48000, 32}};
    // Variant 2 is the one with unsorted points, a point at 0 and a missing parameter. One
    // snapshot serves all the combinations, as it is constant.
    const auto program = std::make_shared<const ProgramSnapshot>(BusyProgram(2));
    for (auto level : {FastSynthesisLevel::Avx2, FastSynthesisLevel::Avx512}) {
        // The comparison relies on the levels being declared from narrow to wide. A level above
        // the best one is passed over, since this processor could not run its instructions.
        if (level > BestFastSynthesisLevel()) continue;
        LimitFastSynthesis(level);
        for (bool programMode : {false, true})
            for (int kind = 1; kind <= 5; ++kind)
                for (const PcmFormat& format : formats) {
                    ResetSettings();
                    Settings.AudioEffect = static_cast<uint8_t>(kind);
                    Settings.Freq = 1234;
                    SynthState fast, plain;
                    // New states for each combination, so no clock or seed carries over from the
                    // one before. Without programMode the Program stays unset and the sound
                    // follows the settings.
                    for (SynthState* s : {&fast, &plain}) {
                        s->Format = format;
                        s->SamplePosition = programMode ? 4000000000u : 158760000u;
                        s->NoiseSeed = 99;
                        if (programMode) {
                            s->Program = program;
                            s->Binding = ProgramBinding::For(*program);
                        }
                    }
                    std::vector<uint8_t> a(AudioBufferSize), b(AudioBufferSize);
                    for (int n = 0; n < 4; ++n) {
                        fast.Values = plain.Values = SoundValuesFromSettings(app.Settings);
                        fast.BufferSamples = plain.BufferSamples = BufferFrames(format);
                        // A refusal is a failure here; with a fallback to FillEffect a level that
                        // never ran would seem to match.
                        ASSERT_TRUE(FillEffectFast(fast, kind, a.data()));
                        FillEffect(plain, kind, b.data());
                        ASSERT_EQ(a, b) << "level " << static_cast<int>(level) << (programMode ? " program" : "")
                                        << " kind " << kind << " " << format.SamplesPerSec << " Hz buffer " << n;
                        fast.SamplePosition += fast.BufferSamples;
                        plain.SamplePosition += plain.BufferSamples;
                    }
                    EXPECT_EQ(fast.NoiseSeed, plain.NoiseSeed);
                }
    }
    // The limit is not tied to the fixture and outlives the test, so it is raised to the widest
    // level again for the tests that follow. It is an upper bound: a processor with less keeps to
    // its own best level.
    LimitFastSynthesis(FastSynthesisLevel::Avx512);
    ResetSettings();
}

} // namespace

namespace {

// A settings file edited by hand may hold a volume above 100; the fast road's margins
// are in units of full scale, so such a volume is left to the plain formulas.
class FastSynthesisVolume : public OwnedStateTest {};

TEST_F(FastSynthesisVolume, AVolumeAbove100IsLeftToThePlainFormulas) {
    if (!FastSynthesisAvailable()) GTEST_SKIP() << "the fast path does not apply on this processor";
    ResetSettings();
    // 255 is the most that the 8-bit setting can hold.
    Settings.Volume = 255;
    for (int kind = 1; kind <= 5; ++kind) {
        Settings.AudioEffect = static_cast<uint8_t>(kind);
        SynthState state;
        state.Format = PcmFormat{2, 44100, 16};
        state.SamplePosition = 158760000u;
        state.Values = SoundValuesFromSettings(app.Settings);
        state.BufferSamples = BufferFrames(state.Format);
        std::vector<uint8_t> buffer(AudioBufferSize);
        // The refusal is by return value, the same signal on which the other tests turn to
        // FillEffect. It must come for all five effects, the noise included.
        EXPECT_FALSE(FillEffectFast(state, kind, buffer.data())) << "kind " << kind;
    }
    ResetSettings();
}

} // namespace
