/*
 * Renders whole buffers of the sound effects and checks the bytes, the sample clock and the noise
 * seed. A test changes the settings or the program, turns them into an input with
 * SynthInputFromSettings and passes that to RenderBuffer along with a SynthState. RenderBuffer
 * writes one buffer and moves SamplePosition on by the frames written, so calls with the same
 * state continue one sound. A change of settings reaches the sound through the next input, while a
 * change of the program has to be published first. Smaller tests check the frame counts, the
 * sample encodings and the program curves on their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "OwnedState.h"
#include "audio/SynthInputFromSettings.h"
#include "audio/synthesis/AudioEffects.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"

using namespace sonavis;

namespace {

class Synthesis : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        ResetSettings();
        ResetStatus();
        NewProgram(app.Program);
        // 0xAA is neither of the silence bytes, 0 and 0x80, so any byte that RenderBuffer failed
        // to write would spoil the counts of silent bytes.
        buffer_.assign(AudioBufferSize, 0xAA);
    }
    void TearDown() override {
        ResetSettings();
        ResetStatus();
    }

    SynthState State(uint16_t channels = 2, uint32_t rate = 44100, uint16_t bits = 16) {
        SynthState state;
        state.Format = PcmFormat{channels, rate, bits};
        return state;
    }
    int32_t Sample16(uint32_t frame, int channel, int channels = 2) const {
        // Samples are interleaved and take two bytes each: frame 1, channel 1 of a stereo buffer
        // starts at (1 x 2 + 1) x 2 = 6. The cast to int16_t below brings the sign back after the
        // two bytes are joined.
        const std::size_t at = (frame * channels + channel) * 2;
        return static_cast<int16_t>(buffer_[at] | buffer_[at + 1] << 8);
    }

    std::vector<uint8_t> buffer_;
};

TEST_F(Synthesis, BinauralBeatsMatchTheWorkedExample) {
    SynthState state = State();
    RenderBuffer(state, SynthInputFromSettings(app), buffer_.data());
    EXPECT_EQ(state.BufferSamples, 6144u);
    EXPECT_EQ(state.SamplePosition, 6144u);
    // The numbers fit sines at full scale 32767 that start at zero: 300 Hz on the left gives 32767
    // sin(2 pi 300 / 44100) = 1400 for frame 1, and 307.8 Hz on the right gives 1437.
    const int32_t expected[3][2] = {{0, 0}, {1400, 1437}, {2798, 2870}};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Sample16(i, 0), expected[i][0]) << i;
        EXPECT_EQ(Sample16(i, 1), expected[i][1]) << i;
    }
}

TEST_F(Synthesis, BufferFramesFillTheBufferForEveryFormat) {
    // The buffer has a fixed size of 24576 bytes, and the frames are that size divided by the
    // bytes of one frame: stereo at 24 bits has 6 bytes a frame, so 4096 frames. All eight formats
    // divide without a remainder, so no tail of the buffer stays unfilled.
    const struct {
        uint16_t channels, bits;
        uint32_t frames;
    } cases[] = {{1, 8, 24576}, {1, 16, 12288}, {1, 24, 8192}, {1, 32, 6144},
                 {2, 8, 12288}, {2, 16, 6144},  {2, 24, 4096}, {2, 32, 3072}};
    for (const auto& c : cases)
        EXPECT_EQ(BufferFrames(PcmFormat{c.channels, 44100, c.bits}), c.frames);
}

TEST_F(Synthesis, SilenceAndSampleEncodings) {
    SynthState eight = State(2, 44100, 8);
    // Effect 0 is silence. Samples of 8 bits are unsigned in WAV, with their middle at 0x80, so
    // silence is not a buffer of zeros here.
    Settings.AudioEffect = 0;
    RenderBuffer(eight, SynthInputFromSettings(app), buffer_.data());
    EXPECT_EQ(std::count(buffer_.begin(), buffer_.end(), 0x80), static_cast<long>(AudioBufferSize));

    // The value is moved up by 128 on the way into an 8-bit buffer: 127 becomes 255 and -127
    // becomes 1.
    PutSample(eight.Format, buffer_.data(), 0, 127, 0);
    PutSample(eight.Format, buffer_.data(), 0, -127, 1);
    EXPECT_EQ(buffer_[0], 255);
    EXPECT_EQ(buffer_[1], 1);

    const PcmFormat s24{2, 44100, 24};
    // Frame 1 of a stereo 24-bit buffer starts at byte 6, after one frame of 2 x 3 bytes. The low
    // byte comes first, so 0x123456 is stored as 56 34 12.
    PutSample(s24, buffer_.data(), 1, -1, 0);
    PutSample(s24, buffer_.data(), 1, 0x123456, 1);
    EXPECT_EQ(std::vector<uint8_t>(buffer_.begin() + 6, buffer_.begin() + 12),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x56, 0x34, 0x12}));

    const PcmFormat mono{1, 44100, 16};
    // Frame 3 of 16-bit mono covers bytes 6 and 7. It lands on the 24-bit sample written above,
    // whose third byte then shows whether the write stayed within its two bytes.
    PutSample(mono, buffer_.data(), 3, 0x0102, 0);
    PutSample(mono, buffer_.data(), 3, 0x7777, 1); // dropped
    EXPECT_EQ(buffer_[6], 0x02);
    EXPECT_EQ(buffer_[7], 0x01);
    EXPECT_EQ(buffer_[8], 0xFF); // the rest of the 24-bit sample, untouched
}

TEST_F(Synthesis, VolumeZeroIsSilentForEveryEffect) {
    Settings.Volume = 0;
    // The effects are numbered 1 to 5; 0 is left out because it is silent at any volume.
    for (int kind = 1; kind <= 5; ++kind) {
        Settings.AudioEffect = static_cast<uint8_t>(kind);
        for (uint16_t bits : {8, 16}) {
            SynthState state = State(2, 44100, bits);
            state.SamplePosition = 1000;
            RenderBuffer(state, SynthInputFromSettings(app), buffer_.data());
            // Counting single bytes works for both widths, since a 16-bit zero is two zero bytes.
            const int zero = bits == 8 ? 0x80 : 0;
            EXPECT_EQ(std::count(buffer_.begin(), buffer_.end(), zero), static_cast<long>(AudioBufferSize))
                << "kind " << kind << " bits " << bits;
        }
    }
}

TEST_F(Synthesis, MonoCarriesTheLeftChannel) {
    for (int kind = 1; kind <= 3; ++kind) {
        Settings.AudioEffect = static_cast<uint8_t>(kind);
        // Both states start at frame 0, so equal frame numbers are equal times. The mono buffer
        // holds 12288 frames and the stereo one 6144, and the comparison stops at the shorter.
        SynthState stereo = State(2), mono = State(1);
        std::vector<uint8_t> left(AudioBufferSize);
        RenderBuffer(stereo, SynthInputFromSettings(app), buffer_.data());
        RenderBuffer(mono, SynthInputFromSettings(app), left.data());
        for (uint32_t i = 0; i < 6144; ++i) {
            const int32_t m = static_cast<int16_t>(left[2 * i] | left[2 * i + 1] << 8);
            ASSERT_EQ(m, Sample16(i, 0)) << "kind " << kind << " frame " << i;
        }
    }
}

TEST_F(Synthesis, AmplitudeModulationEnvelopeAndChannels) {
    Settings.AudioEffect = 2;
    SynthState state = State();
    // The buffer starts at frame 5554, which puts the zero at 5653.8 - 5554 = 99.8 in the buffer,
    // inside the frames 81 to 119 searched below.
    state.SamplePosition = 5654 - 100; // the envelope's zero at 44100 / 7.8 = 5653.8 frames
    RenderBuffer(state, SynthInputFromSettings(app), buffer_.data());
    int32_t smallest = INT32_MAX;
    for (uint32_t i = 0; i < 6144; ++i) {
        // Amplitude modulation gives both ears the same samples, unlike binaural beats.
        ASSERT_EQ(Sample16(i, 0), Sample16(i, 1));
        if (i > 80 && i < 120) smallest = std::min(smallest, std::abs(Sample16(i, 0)));
    }
    EXPECT_LT(smallest, 40);
}

TEST_F(Synthesis, FrequencyModulationWithoutSweepIsThePlainCarrier) {
    // With no offset the sweep stays at its base: the same samples as the left ear of
    // binaural beats on that carrier. With an offset it departs from them.
    Settings.FreqModulationSettings.BaseFrequency = 400;
    Settings.FreqModulationSettings.FrequencyOffset = 0;
    Settings.BinauralBeatsSettings.CarriedFrequency = 400;
    SynthState fm = State(), binaural = State();
    // Both must start at the same frame, or the two carriers would differ in phase even at the
    // same frequency.
    fm.SamplePosition = binaural.SamplePosition = 123456;
    std::vector<uint8_t> left(AudioBufferSize);
    Settings.AudioEffect = 3;
    RenderBuffer(fm, SynthInputFromSettings(app), buffer_.data());
    Settings.AudioEffect = 1;
    RenderBuffer(binaural, SynthInputFromSettings(app), left.data());
    for (uint32_t i = 0; i < 6144; ++i) {
        // The binaural buffer is stereo at 16 bits, so the left sample of frame i is at byte 4 i.
        ASSERT_EQ(Sample16(i, 0), static_cast<int16_t>(left[4 * i] | left[4 * i + 1] << 8)) << i;
        ASSERT_EQ(Sample16(i, 1), Sample16(i, 0));
    }
    Settings.FreqModulationSettings.FrequencyOffset = 8;
    Settings.AudioEffect = 3;
    // The first render moved the clock on by 6144 frames. It is set back so that the new samples
    // line up with the binaural ones still held in left.
    fm.SamplePosition = 123456;
    RenderBuffer(fm, SynthInputFromSettings(app), buffer_.data());
    EXPECT_NE(buffer_, std::vector<uint8_t>(buffer_.size(), 0));
    int differing = 0;
    for (uint32_t i = 0; i < 6144; ++i)
        differing += Sample16(i, 0) != static_cast<int16_t>(left[4 * i] | left[4 * i + 1] << 8);
    EXPECT_GT(differing, 1000);
}

TEST_F(Synthesis, WhiteNoiseUsesOneDrawPerFrameOnBothEars) {
    Settings.AudioEffect = 4;
    SynthState state = State();
    state.NoiseSeed = 0;
    // Compared exactly, as 1 / 2^32 has an exact value in floating point. The next two draws are
    // rounded decimals and need a tolerance.
    EXPECT_EQ(NoiseRandom(state), 1.0L / 4294967296.0L);
    EXPECT_NEAR(static_cast<double>(NoiseRandom(state)), 0.0313799395, 1e-10);
    EXPECT_NEAR(static_cast<double>(NoiseRandom(state)), 0.8610484672, 1e-10);
    // The three draws above moved the seed, so it is put back before rendering. The counter below
    // keeps the seed of a new SynthState, and the comparison needs that to be 0 as well.
    state.NoiseSeed = 0;
    RenderBuffer(state, SynthInputFromSettings(app), buffer_.data());
    // Three draws a frame would move the seed three times as far.
    SynthState counter = State();
    for (int i = 0; i < 6144; ++i)
        NoiseRandom(counter);
    EXPECT_EQ(state.NoiseSeed, counter.NoiseSeed);
}

TEST_F(Synthesis, EffectChangesAtBufferBoundariesAndTheClockRunsOn) {
    Settings.AudioEffect = 1;
    SynthState state = State();
    RenderBuffer(state, SynthInputFromSettings(app), buffer_.data());
    Settings.AudioEffect = 2;
    RenderBuffer(state, SynthInputFromSettings(app), buffer_.data());
    EXPECT_EQ(state.SamplePosition, 12288u);
    // A new state set to frame 6144 must give the same second buffer as the one that played effect
    // 1 first: the new effect takes nothing from the old one but the clock.
    SynthState fresh = State();
    fresh.SamplePosition = 6144;
    std::vector<uint8_t> expected(AudioBufferSize);
    RenderBuffer(fresh, SynthInputFromSettings(app), expected.data());
    EXPECT_EQ(buffer_, expected);
}

TEST_F(Synthesis, SampleClockStartsAtTheProgramPosition) {
    SynthState state = State();
    // The position is in milliseconds: 120000 x 44.1 = 5292000 frames.
    ResetSampleClock(state, 120000);
    EXPECT_EQ(state.SamplePosition, 5292000u);
    ResetSampleClock(state, 1); // 44.1 frames rounds to 44
    EXPECT_EQ(state.SamplePosition, 44u);
}

TEST_F(Synthesis, ProgramCurvesAtSampleResolution) {
    // The arguments after the parameter are the program's length in seconds, the sample rate and
    // the frame. With 10 s at 1000 Hz one frame is one millisecond and the program has 10000
    // frames. Frame 2500 is a quarter of the way from 100 to 3000, so 825.
    ProgramParameter frequency = DefaultParameters()[kParamFreq];
    frequency.StartValue = 100;
    frequency.EndValue = 3000;
    // Linear over the whole program, wrapping at Long x SR frames.
    EXPECT_EQ(ProgramValueAtSample(frequency, 10, 1000, 0), 100.0L);
    EXPECT_EQ(ProgramValueAtSample(frequency, 10, 1000, 5000), 1550.0L);
    EXPECT_EQ(ProgramValueAtSample(frequency, 10, 1000, 10000), 100.0L);
    EXPECT_EQ(ProgramValueAtSample(frequency, 10, 1000, 2500), 825.0L);
    frequency.BreakPoints = {{5000, 200}};
    // The break point splits the line in two: 100 to 200 over the first 5000 ms and 200 to 3000
    // over the rest. Half way through each part gives 150 and 1600.
    EXPECT_EQ(ProgramValueAtSample(frequency, 10, 1000, 2500), 150.0L);
    EXPECT_EQ(ProgramValueAtSample(frequency, 10, 1000, 5000), 200.0L);
    EXPECT_EQ(ProgramValueAtSample(frequency, 10, 1000, 7500), 1600.0L);
    frequency.BreakPoints = {{0, 500}}; // replaced by the end point at ms 0
    EXPECT_EQ(ProgramValueAtSample(frequency, 10, 1000, 0), 500.0L);
    // With no length there is no position to work out, and the result is StartValue, even though
    // the point with 500 at ms 0 is still in place.
    EXPECT_EQ(ProgramValueAtSample(frequency, 0, 1000, 77), 100.0L); // a program of length 0
}

TEST_F(Synthesis, ProgramModeFollowsTheSnapshot) {
    Parameters[kParamVolume].StartValue = 0;
    Parameters[kParamVolume].EndValue = 0;
    // RenderBuffer gets the published copy of the parameters, so the zero volume has to be
    // published before the first render.
    PublishProgram();
    ProgramInUse = true;
    SynthState state = State();
    RenderBuffer(state, SynthInputFromSettings(app), buffer_.data());
    EXPECT_EQ(std::count(buffer_.begin(), buffer_.end(), 0), static_cast<long>(AudioBufferSize));
    // The settings are not what the sound follows in program mode.
    EXPECT_EQ(Settings.Volume, 100);
    // A change reaches the sound only through a new snapshot.
    Parameters[kParamVolume].StartValue = 100;
    RenderBuffer(state, SynthInputFromSettings(app), buffer_.data());
    EXPECT_EQ(std::count(buffer_.begin(), buffer_.end(), 0), static_cast<long>(AudioBufferSize));
    PublishProgram();
    // The volume now runs from 100 down to 0 over the program, so near its start the buffer must
    // hold bytes other than zero.
    RenderBuffer(state, SynthInputFromSettings(app), buffer_.data());
    EXPECT_LT(std::count(buffer_.begin(), buffer_.end(), 0), static_cast<long>(AudioBufferSize));
}

} // namespace
