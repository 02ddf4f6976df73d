/*
 * Checks that settings survive the trip from memory to an INI file and back, and what happens when
 * that file is absent, damaged, unwritable or not a file. A test usually sets fields, saves,
 * resets the live settings to their initial values and loads, so that a value found afterwards
 * must have come from disk. The fixture points XDG_CONFIG_HOME at a temporary folder before
 * anything is saved, and the code under test finds its file through that variable. One test starts
 * this same binary twice to run the saving and the loading half in separate processes, then reads
 * the file with QSettings as an independent witness.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "../support/FullDisk.h"
#include "OwnedState.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/SettingsValues.h"

using namespace sonavis;

namespace {

// GoogleTest builds a new fixture object for each test, so files do not carry over from one to the
// next. The tests depend on SettingsFilePath() following XDG_CONFIG_HOME as it changes, not on a
// path remembered from the first call.
class SettingsStore : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        // Checked before the path is used: a folder that could not be created would leave the
        // variable pointing nowhere useful.
        ASSERT_TRUE(dir_.isValid());
        ::setenv("XDG_CONFIG_HOME", dir_.path().toUtf8().constData(), 1);
        // The initial values are the baseline that later checks such as Freq 780 or Volume 100
        // count on.
        ResetSettings();
    }
    void TearDown() override { ResetSettings(); }

    // An output stream does not create folders, hence the first step. The unnamed stream closes at
    // the end of its statement, so the text is on file before the caller loads it. The string is
    // written by its length, so zero bytes inside it survive.
    void WriteFile(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(SettingsFilePath()).parent_path());
        std::ofstream(SettingsFilePath()) << text;
    }

    // Deletes its folder and all that was written there when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(SettingsStore, LivesInTheUsersConfigFolder) {
    EXPECT_EQ(SettingsFilePath(), dir_.path().toStdString() + "/Lorvant/Sonavis.conf");
}

// 55 differs from the initial 780, so the check tells "left alone" from "reset to the defaults". A
// missing file gives false and must not be created by the mere attempt to read it.
TEST_F(SettingsStore, FirstStartReadsNothingAndCreatesNothing) {
    Settings.Freq = 55;
    EXPECT_FALSE(LoadSettings(app.Settings));
    EXPECT_EQ(Settings.Freq, 55);
    EXPECT_FALSE(std::filesystem::exists(SettingsFilePath()));
}

TEST_F(SettingsStore, SaveAndLoadGiveBackEveryField) {
    // Values at the edges of each field's width.
    Settings.Freq = -5;
    // The largest 32-bit unsigned value; passing through a signed 32-bit number would turn it into
    // -1.
    Settings.Long = 4294967295u;
    Settings.AudioEffect = 255;
    Settings.nSamplesPerSec = 96000;
    Settings.BinauralBeatsSettings.CarriedFrequency = 65535;
    // The top bit is set, so the field holds a negative number that must come back with the same
    // bits.
    Settings.DiscretStroboscopeSettings.Color1 = static_cast<int32_t>(0x80FF00FF);
    Settings.MovingCirclesSettings.Width = 30;
    Settings.FreqModulationSettings.FrequencyOffset = 500;
    Settings.BackSoundVolume = 0;
    // Non-Latin letters, a space, a comma and an equals sign: in an INI file an unquoted comma
    // makes a list and '=' parts key from value, so the name needs quoting to stay one text.
    Settings.BS_WAV_FileName.Set("/home/user/Звуки/rain, heavy=1.wav");
    // The snapshot covers the store's whole list of numbers, including those not set above, which
    // travel with the values they already had.
    std::vector<uint32_t> saved;
    for (const PersistedNumber& value : PersistedNumbers())
        saved.push_back(value.get(Settings));
    SaveSettings(app.Settings);

    // Without this the comparison would pass even if the load did nothing.
    ResetSettings();
    EXPECT_TRUE(LoadSettings(app.Settings));
    for (std::size_t i = 0; i < saved.size(); ++i)
        EXPECT_EQ(PersistedNumbers()[i].get(Settings), saved[i]) << PersistedNumbers()[i].name;
    EXPECT_EQ(Settings.BS_WAV_FileName.Get(), "/home/user/Звуки/rain, heavy=1.wav");
}

// A number that fits 32 bits is cut to its field: 258 in an 8-bit field leaves 258 - 256 = 2. One
// beyond 32 bits is skipped instead; 4294967296 cut to width would have given a rate of 0.
TEST_F(SettingsStore, LoadCutsToWidthAndSkipsWhatIsMissingOrWrong) {
    WriteFile("[General]\n"
              "Freq=1234\n"
              "AudioEffect=258\n"
              "Long=4294967295\n"
              "Volume=seventy\n"            // wrong type: keeps 100
              "nSamplesPerSec=4294967296\n" // beyond 32 bits: keeps 44100
              "BS_WAV_FileName=\n");
    // True reports that a file was there, although some of its entries were skipped.
    EXPECT_TRUE(LoadSettings(app.Settings));
    EXPECT_EQ(Settings.Freq, 1234);
    EXPECT_EQ(Settings.AudioEffect, 2);
    EXPECT_EQ(Settings.Long, 4294967295u);
    EXPECT_EQ(Settings.Volume, 100);
    EXPECT_EQ(Settings.nSamplesPerSec, 44100u);
    // This and the next value are absent from the file, so the initial ones stay.
    EXPECT_EQ(Settings.VideoEffect, 1);
    EXPECT_EQ(Settings.BackSoundVolume, 60);
    EXPECT_EQ(Settings.BS_WAV_FileName.Get(), "");
}

TEST_F(SettingsStore, ADamagedFileStillCountsAsPresent) {
    // The length is given because the text starts with a zero byte: without it the string would
    // end there and be empty. The 14 bytes run up to the '='.
    WriteFile(std::string("\0\xFF\x01garbage[[[=\n", 14));
    EXPECT_TRUE(LoadSettings(app.Settings));
    EXPECT_EQ(Settings.Freq, 780);
}

TEST_F(SettingsStore, SaveReplacesTheFileWhole) {
    WriteFile("[General]\nFreq=1\n");
    struct stat before {};
    // The inode number has to be taken before the save. Writing into the existing file would keep
    // it, whereas a new file made while the old one still exists must get another.
    ASSERT_EQ(::stat(SettingsFilePath().c_str(), &before), 0);
    Settings.Freq = 999;
    SaveSettings(app.Settings);
    // A new file renamed over the old one: a crash during the write leaves the old file.
    struct stat after {};
    ASSERT_EQ(::stat(SettingsFilePath().c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    ResetSettings();
    EXPECT_TRUE(LoadSettings(app.Settings));
    EXPECT_EQ(Settings.Freq, 999);
}

// Every stored setting with a literal value off its default, written by one process and
// read by another, as between two sessions of the program. The table is this test's own:
// a setting dropped from the store's list is caught.
struct StoredSetting {
    // The name under which the value stands in the file, also printed when a check fails.
    const char* key;
    // Lambdas without captures convert to plain function pointers, so a row needs no state and
    // works on whichever record it is given.
    void (*set)(SettingsRecord&);
    // Widens the field to 32 bits, so that fields of different widths compare against one type.
    uint32_t (*get)(const SettingsRecord&);
    // Must equal what `set` writes and differ from the initial value; otherwise a setting that was
    // never stored would still read back as expected.
    uint32_t value;
};
// A new setting needs a row here: the key count in EverySettingOutlivesTheProcess fails when the
// store writes a key that this table lacks.
const StoredSetting kStoredSettings[] = {
    {"Freq", [](SettingsRecord& s) { s.Freq = 4321; },
     [](const SettingsRecord& s) { return static_cast<uint32_t>(s.Freq.load()); }, 4321},
    {"Long", [](SettingsRecord& s) { s.Long = 5400000; }, [](const SettingsRecord& s) { return s.Long.load(); },
     5400000},
    {"AudioEffect", [](SettingsRecord& s) { s.AudioEffect = 5; },
     [](const SettingsRecord& s) { return uint32_t{s.AudioEffect.load()}; }, 5},
    {"VideoEffect", [](SettingsRecord& s) { s.VideoEffect = 3; },
     [](const SettingsRecord& s) { return uint32_t{s.VideoEffect.load()}; }, 3},
    {"BackSound", [](SettingsRecord& s) { s.BackSound = 12; },
     [](const SettingsRecord& s) { return uint32_t{s.BackSound.load()}; }, 12},
    {"AudioDevice", [](SettingsRecord& s) { s.AudioDevice = 4; },
     [](const SettingsRecord& s) { return uint32_t{s.AudioDevice.load()}; }, 4},
    {"nSamplesPerSec", [](SettingsRecord& s) { s.nSamplesPerSec = 22050; },
     [](const SettingsRecord& s) { return s.nSamplesPerSec.load(); }, 22050},
    {"BitsPerSample", [](SettingsRecord& s) { s.BitsPerSample = 24; },
     [](const SettingsRecord& s) { return uint32_t{s.BitsPerSample.load()}; }, 24},
    {"nChannels", [](SettingsRecord& s) { s.nChannels = 1; },
     [](const SettingsRecord& s) { return uint32_t{s.nChannels.load()}; }, 1},
    {"Volume", [](SettingsRecord& s) { s.Volume = 37; },
     [](const SettingsRecord& s) { return uint32_t{s.Volume.load()}; }, 37},
    {"BinauralBeatsSettings.CarriedFrequency",
     [](SettingsRecord& s) { s.BinauralBeatsSettings.CarriedFrequency = 440; },
     [](const SettingsRecord& s) { return uint32_t{s.BinauralBeatsSettings.CarriedFrequency.load()}; }, 440},
    {"AmplitudeModulationSettings.CarriedFrequency",
     [](SettingsRecord& s) { s.AmplitudeModulationSettings.CarriedFrequency = 2500; },
     [](const SettingsRecord& s) { return uint32_t{s.AmplitudeModulationSettings.CarriedFrequency.load()}; }, 2500},
    {"TimeInterval", [](SettingsRecord& s) { s.TimeInterval = 17; },
     [](const SettingsRecord& s) { return uint32_t{s.TimeInterval.load()}; }, 17},
    {"DiscretStroboscopeSettings.Color1", [](SettingsRecord& s) { s.DiscretStroboscopeSettings.Color1 = 0x123456; },
     [](const SettingsRecord& s) { return static_cast<uint32_t>(s.DiscretStroboscopeSettings.Color1.load()); },
     0x123456},
    {"DiscretStroboscopeSettings.Color2", [](SettingsRecord& s) { s.DiscretStroboscopeSettings.Color2 = 0xABCDEF; },
     [](const SettingsRecord& s) { return static_cast<uint32_t>(s.DiscretStroboscopeSettings.Color2.load()); },
     0xABCDEF},
    {"MovingCirclesSettings.Interval", [](SettingsRecord& s) { s.MovingCirclesSettings.Interval = 77; },
     [](const SettingsRecord& s) { return uint32_t{s.MovingCirclesSettings.Interval.load()}; }, 77},
    {"MovingCirclesSettings.Width", [](SettingsRecord& s) { s.MovingCirclesSettings.Width = 9; },
     [](const SettingsRecord& s) { return uint32_t{s.MovingCirclesSettings.Width.load()}; }, 9},
    {"FreqModulationSettings.BaseFrequency", [](SettingsRecord& s) { s.FreqModulationSettings.BaseFrequency = 650; },
     [](const SettingsRecord& s) { return uint32_t{s.FreqModulationSettings.BaseFrequency.load()}; }, 650},
    {"FreqModulationSettings.FrequencyOffset",
     [](SettingsRecord& s) { s.FreqModulationSettings.FrequencyOffset = 123; },
     [](const SettingsRecord& s) { return uint32_t{s.FreqModulationSettings.FrequencyOffset.load()}; }, 123},
    {"IsochronicTonesSettings.CarriedFrequency",
     [](SettingsRecord& s) { s.IsochronicTonesSettings.CarriedFrequency = 1234; },
     [](const SettingsRecord& s) { return uint32_t{s.IsochronicTonesSettings.CarriedFrequency.load()}; }, 1234},
    {"IsochronicTonesSettings.Duty", [](SettingsRecord& s) { s.IsochronicTonesSettings.Duty = 70; },
     [](const SettingsRecord& s) { return uint32_t{s.IsochronicTonesSettings.Duty.load()}; }, 70},
    {"IsochronicTonesSettings.Edge", [](SettingsRecord& s) { s.IsochronicTonesSettings.Edge = 20; },
     [](const SettingsRecord& s) { return uint32_t{s.IsochronicTonesSettings.Edge.load()}; }, 20},
    {"BackSoundVolume", [](SettingsRecord& s) { s.BackSoundVolume = 81; },
     [](const SettingsRecord& s) { return uint32_t{s.BackSoundVolume.load()}; }, 81},
    {"FlashingLightWarningRead", [](SettingsRecord& s) { s.FlashingLightWarningRead = 1; },
     [](const SettingsRecord& s) { return uint32_t{s.FlashingLightWarningRead.load()}; }, 1},
    {"FadeInSeconds", [](SettingsRecord& s) { s.FadeInSeconds = 7; },
     [](const SettingsRecord& s) { return uint32_t{s.FadeInSeconds.load()}; }, 7},
    {"FadeOutSeconds", [](SettingsRecord& s) { s.FadeOutSeconds = 0; },
     [](const SettingsRecord& s) { return uint32_t{s.FadeOutSeconds.load()}; }, 0},
    {"Language", [](SettingsRecord& s) { s.Language = 2; },
     [](const SettingsRecord& s) { return uint32_t{s.Language.load()}; }, 2},
};
constexpr const char* kStoredFileName = "/home/user/Звуки/rain, heavy=1.wav";

// The two halves, each run in a process of its own by the test below (skipped otherwise).
class SettingsStoreProcess : public OwnedStateTest {};

TEST_F(SettingsStoreProcess, Save) {
    // Only the presence of the variable matters here; the test filter on the command line picks
    // the half to run. In an ordinary run of the whole suite both halves skip themselves.
    if (!std::getenv("SONAVIS_SETTINGS_ROLE")) GTEST_SKIP() << "a half of SettingsStore.EverySettingOutlivesTheProcess";
    ResetSettings();
    for (const StoredSetting& setting : kStoredSettings)
        setting.set(Settings);
    Settings.BS_WAV_FileName.Set(kStoredFileName);
    std::string error;
    // A failure makes the child exit with a nonzero code, and the error text reaches the parent
    // through the captured output.
    ASSERT_TRUE(SaveSettings(app.Settings, &error)) << error;
}

TEST_F(SettingsStoreProcess, Load) {
    if (!std::getenv("SONAVIS_SETTINGS_ROLE")) GTEST_SKIP() << "a half of SettingsStore.EverySettingOutlivesTheProcess";
    // Starts from the initial values, so a match below can only come from the file the other
    // process left.
    ResetSettings();
    ASSERT_TRUE(LoadSettings(app.Settings));
    for (const StoredSetting& setting : kStoredSettings)
        EXPECT_EQ(setting.get(Settings), setting.value) << setting.key;
    EXPECT_EQ(Settings.BS_WAV_FileName.Get(), kStoredFileName);
}

// Save has to come first, since Load reads the file it leaves behind. Both get the same config
// folder.
TEST_F(SettingsStore, EverySettingOutlivesTheProcess) {
    for (const char* role : {"Save", "Load"}) {
        QProcess half;
        // The child gets a copy of the current environment with two entries added, so the parent's
        // own tests never see the role variable and the two halves stay skipped there.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SONAVIS_SETTINGS_ROLE"), QString::fromLatin1(role));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path());
        half.setProcessEnvironment(environment);
        // On Linux this link leads to the running executable, so the halves come from the same
        // build whatever the binary is called or wherever it lies.
        half.start(QStringLiteral("/proc/self/exe"),
                   {QStringLiteral("--gtest_filter=SettingsStoreProcess.") + QString::fromLatin1(role)});
        ASSERT_TRUE(half.waitForFinished(60000)) << role;
        EXPECT_EQ(half.exitCode(), 0) << role << ":\n" << half.readAllStandardOutput().toStdString();
    }
    // The file holds each value under its key, as earlier versions wrote it.
    QSettings file(QString::fromStdString(SettingsFilePath()), QSettings::IniFormat);
    // Compared as decimal text: Color1, set as 0x123456, must stand in the file as 1193046.
    for (const StoredSetting& setting : kStoredSettings)
        EXPECT_EQ(file.value(QString::fromLatin1(setting.key)).toString(), QString::number(setting.value))
            << setting.key;
    // The extra key is the sound file's name, which is text and has no row: 27 rows make 28 keys.
    EXPECT_EQ(file.allKeys().size(), static_cast<qsizetype>(std::size(kStoredSettings)) + 1);
}

// Settings saved onto a full disk: the old file stays whole and the caller learns why.
TEST_F(SettingsStore, AFullDiskKeepsTheOldSettingsAndSaysSo) {
    FullDisk disk;
    // Where the small disk cannot be mounted the test is skipped with the reason, not failed.
    if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
    ::setenv("XDG_CONFIG_HOME", disk.Path().c_str(), 1);
    Settings.Freq = 1111;
    // Saved while there is still room, so that an old file exists for the failing save to
    // preserve.
    ASSERT_TRUE(SaveSettings(app.Settings));
    disk.Fill();
    Settings.Freq = 2222;
    std::string error;
    EXPECT_FALSE(SaveSettings(app.Settings, &error));
    EXPECT_NE(error.find("Sonavis.conf"), std::string::npos) << error;
    ResetSettings();
    // Reading 1111 shows that the failed save neither truncated the old file nor put a partial one
    // in its place.
    EXPECT_TRUE(LoadSettings(app.Settings));
    EXPECT_EQ(Settings.Freq, 1111);
}

// What sits in the settings file's place may be no file: it is refused without waiting,
// the settings stay the initial ones, and the caller learns what to say.
TEST_F(SettingsStore, WhatIsNoRegularFileLeavesTheInitialSettings) {
    std::filesystem::create_directories(std::filesystem::path(SettingsFilePath()).parent_path());
    for (const char* kind : {"a FIFO", "a device", "a folder"}) {
        // Clears the previous kind, whether FIFO, link or folder; for a link only the link goes,
        // not its target. On the first pass there is nothing to remove, which is no error.
        std::filesystem::remove_all(SettingsFilePath());
        const std::string what = kind;
        if (what == "a FIFO") {
            ASSERT_EQ(::mkfifo(SettingsFilePath().c_str(), 0600), 0);
        }
        // A link to a device needs no special rights, unlike making a device node. /dev/zero never
        // ends, so reading it to the end would not return.
        if (what == "a device") std::filesystem::create_symlink("/dev/zero", SettingsFilePath());
        if (what == "a folder") std::filesystem::create_directory(SettingsFilePath());
        ResetSettings();
        std::string problem;
        // True again means that something is present, not that values were read; the refusal shows
        // only in `problem`.
        EXPECT_TRUE(LoadSettings(app.Settings, &problem)) << kind; // a FIFO once hung here, in QSettings
        EXPECT_NE(problem.find(SettingsFilePath()), std::string::npos) << kind << ": " << problem;
        EXPECT_NE(problem.find("начальные настройки"), std::string::npos) << kind << ": " << problem;
        EXPECT_EQ(Settings.Freq, 780) << kind;
    }
}

// Texts as QSettings writes and reads them: quotes, escapes, a leading '@', blanks at
// the ends; both ways.
TEST_F(SettingsStore, TheFileNameReadsAsQSettingsWritesIt) {
    // The name with a zero byte is split into two literals because "\00" would be read as one
    // octal escape, losing the digit. Its length of 11 counts the zero byte and the final \x01.
    const std::string names[] = {"/a/b.wav",
                                 "/with \"quotes\" and \\ back",
                                 "@home/x.wav",
                                 " blank at both ends ",
                                 "tab\there; and, comma=equals",
                                 "\tends in tabs\t\t", // the fuzz target found trailing tabs lost
                                 std::string("nul\0"
                                             "0 and \x01",
                                             11),
                                 "/home/user/Звуки/дождь.wav"};
    for (const std::string& name : names) {
        std::filesystem::remove_all(SettingsFilePath());
        {
            // The inner block matters: QSettings writes its changes out when destroyed, so the
            // file is complete before LoadSettings reads it. Freq stands beside the name to show
            // that an odd text does not spoil its neighbour.
            std::filesystem::create_directories(std::filesystem::path(SettingsFilePath()).parent_path());
            QSettings file(QString::fromStdString(SettingsFilePath()), QSettings::IniFormat);
            file.setValue(QString::fromLatin1(kFileNameValue), QString::fromStdString(name));
            file.setValue(QStringLiteral("Freq"), 1234);
        }
        ResetSettings();
        ASSERT_TRUE(LoadSettings(app.Settings));
        EXPECT_EQ(Settings.BS_WAV_FileName.Get(), name);
        EXPECT_EQ(Settings.Freq, 1234);

        // The other direction: what SaveSettings writes must mean the same name to QSettings.
        ASSERT_TRUE(SaveSettings(app.Settings));
        QSettings file(QString::fromStdString(SettingsFilePath()), QSettings::IniFormat);
        EXPECT_EQ(file.value(QString::fromLatin1(kFileNameValue)).toString().toStdString(), name);
    }
}

// A save drafts nothing in the temporary folder, where a killed process left drafts.
TEST_F(SettingsStore, ASaveLeavesNothingInTheTemporaryFolder) {
    QTemporaryDir temporary;
    // A copy, so it outlives the change below. Unset and empty look alike here, and both are
    // restored as unset.
    const QByteArray previous = qgetenv("TMPDIR");
    ::setenv("TMPDIR", temporary.path().toUtf8().constData(), 1);
    Settings.Freq = 4321;
    // EXPECT rather than ASSERT: a failure must not leave the test before TMPDIR is restored.
    EXPECT_TRUE(SaveSettings(app.Settings));
    if (previous.isEmpty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", previous.constData(), 1);
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path().toStdString()));
    // One entry in the config folder is the settings file itself, so no draft was left beside it
    // either.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(std::filesystem::path(SettingsFilePath()).parent_path()),
                      std::filesystem::directory_iterator()),
        1);
}

} // namespace
