#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/SettingsValues.h"

using namespace sonavis;

namespace {

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ::setenv("XDG_CONFIG_HOME", dir_.path().toUtf8().constData(), 1);
        ResetSettings();
    }
    void TearDown() override { ResetSettings(); }

    void WriteFile(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(SettingsFilePath()).parent_path());
        std::ofstream(SettingsFilePath()) << text;
    }

    QTemporaryDir dir_;
};

TEST_F(SettingsStore, LivesInTheUsersConfigFolder) {
    EXPECT_EQ(SettingsFilePath(), dir_.path().toStdString() + "/Lorvant/Sonavis.conf");
}

TEST_F(SettingsStore, FirstStartReadsNothingAndCreatesNothing) {
    Settings.Freq = 55;
    EXPECT_FALSE(LoadSettings());
    EXPECT_EQ(Settings.Freq, 55);
    EXPECT_FALSE(std::filesystem::exists(SettingsFilePath()));
}

TEST_F(SettingsStore, SaveAndLoadGiveBackEveryField) {
    // Values at the edges of each field's width.
    Settings.Freq = -5;
    Settings.Long = 4294967295u;
    Settings.AudioEffect = 255;
    Settings.nSamplesPerSec = 96000;
    Settings.BinauralBeatsSettings.CarriedFrequency = 65535;
    Settings.DiscretStroboscopeSettings.Color1 = static_cast<int32_t>(0x80FF00FF);
    Settings.MovingCirclesSettings.Width = 30;
    Settings.FreqModulationSettings.FrequencyOffset = 500;
    Settings.BackSoundVolume = 0;
    Settings.BS_WAV_FileName.Set("/home/user/Звуки/rain, heavy=1.wav");
    std::vector<uint32_t> saved;
    for (const PersistedNumber& value : PersistedNumbers())
        saved.push_back(value.get(Settings));
    SaveSettings();

    ResetSettings();
    EXPECT_TRUE(LoadSettings());
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(PersistedNumbers()[i].get(Settings), saved[i]) << PersistedNumbers()[i].name;
    EXPECT_EQ(Settings.BS_WAV_FileName.Get(), "/home/user/Звуки/rain, heavy=1.wav");
}

TEST_F(SettingsStore, LoadCutsToWidthAndSkipsWhatIsMissingOrWrong) {
    WriteFile("[General]\n"
              "Freq=1234\n"
              "AudioEffect=258\n"
              "Long=4294967295\n"
              "Volume=seventy\n"            // wrong type: keeps 100
              "nSamplesPerSec=4294967296\n" // beyond 32 bits: keeps 44100
              "BS_WAV_FileName=\n");
    EXPECT_TRUE(LoadSettings());
    EXPECT_EQ(Settings.Freq, 1234);
    EXPECT_EQ(Settings.AudioEffect, 2);
    EXPECT_EQ(Settings.Long, 4294967295u);
    EXPECT_EQ(Settings.Volume, 100);
    EXPECT_EQ(Settings.nSamplesPerSec, 44100u);
    EXPECT_EQ(Settings.VideoEffect, 1);
    EXPECT_EQ(Settings.BackSoundVolume, 60);
    EXPECT_EQ(Settings.BS_WAV_FileName.Get(), "");
}

TEST_F(SettingsStore, ADamagedFileStillCountsAsPresent) {
    WriteFile(std::string("\0\xFF\x01garbage[[[=\n", 14));
    EXPECT_TRUE(LoadSettings());
    EXPECT_EQ(Settings.Freq, 780);
}

TEST_F(SettingsStore, SaveReplacesTheFileWhole) {
    WriteFile("[General]\nFreq=1\n");
    struct stat before {};
    ASSERT_EQ(::stat(SettingsFilePath().c_str(), &before), 0);
    Settings.Freq = 999;
    SaveSettings();
    // A new file renamed over the old one: a crash during the write leaves the old file.
    struct stat after {};
    ASSERT_EQ(::stat(SettingsFilePath().c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    ResetSettings();
    EXPECT_TRUE(LoadSettings());
    EXPECT_EQ(Settings.Freq, 999);
}

} // namespace
