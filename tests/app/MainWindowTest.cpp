#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>

#include "app/MainWindow.h"
#include "audio/FileOutput.h"
#include "audio/WavWriter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/ProgramFile.h"
#include "programs/ScriptUtils.h"
#include "ui/audio/AudioDialogs.h"
#include "ui/video/VideoDialogs.h"

using namespace sonavis;

namespace {

WaveOutputFactory Quiet() {
    return [] { return MakeFileOutput(FileOutputOptions{"", true, nullptr, false}); };
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove(SettingsFilePath());
        ResetSettings();
        ResetStatus();
        NewProgram();
    }
    void TearDown() override {
        window_.reset();
        ResetSettings();
        ResetStatus();
    }
    TMainForm& Open(const std::string& programFile = {}) {
        window_ = std::make_unique<TMainForm>(programFile, Quiet(), true);
        return *window_;
    }
    std::unique_ptr<TMainForm> window_;
};

TEST_F(MainWindow, FrequencyControlsStayInStep) {
    TMainForm& w = Open();
    EXPECT_EQ(w.FreqEdit->displayText(), QStringLiteral("07.80"));
    EXPECT_EQ(w.FreqTrackBar->value(), 780);

    w.FreqEdit->selectAll();
    QTest::keyClicks(w.FreqEdit, QStringLiteral("1234"));
    EXPECT_EQ(Settings.Freq, 1234);
    EXPECT_EQ(w.FreqTrackBar->value(), 1234);

    w.FreqTrackBar->setValue(5);
    EXPECT_EQ(Settings.Freq, 5);
    EXPECT_EQ(w.FreqEdit->displayText(), QStringLiteral("00.05"));

    Settings.Freq = 9999;
    w.FreqSpinButtonUpClick();
    EXPECT_EQ(Settings.Freq, 9999);
    Settings.Freq = 1;
    w.FreqSpinButtonDownClick();
    EXPECT_EQ(Settings.Freq, 1);
    QTest::mouseClick(w.FreqUp, Qt::LeftButton);
    EXPECT_EQ(Settings.Freq, 2);
    EXPECT_EQ(w.FreqEdit->displayText(), QStringLiteral("00.02"));

    Settings.Freq = 0; // only a program file brings this
    w.ShowFreq();
    EXPECT_EQ(Settings.Freq, 1);
    EXPECT_EQ(w.FreqTrackBar->value(), 1);
    EXPECT_EQ(FreqText(780), QStringLiteral(" 7.80"));
    EXPECT_EQ(FreqText(12345), QStringLiteral("12.34"));
}

TEST_F(MainWindow, MinutesAndTheirStartUpRounding) {
    Settings.Long = 90000; // by hand in the settings file: shows 2 minutes
    TMainForm& w = Open();
    EXPECT_EQ(w.TimeEdit->value(), 2);
    EXPECT_EQ(Settings.Long, 120000u);
    w.TimeEdit->setValue(15);
    EXPECT_EQ(Settings.Long, 900000u);
    w.TimeEdit->setValue(0);
    EXPECT_EQ(Settings.Long, 0u);
    window_.reset();
    Settings.Long = 150000;
    EXPECT_EQ(Open().TimeEdit->value(), 2);
}

TEST_F(MainWindow, ListsSetTheirSettingsOnTheUsersChoice) {
    Settings.BackSound = 12;
    TMainForm& w = Open();
    EXPECT_EQ(w.BackSoundBox->currentIndex(), 12);
    EXPECT_EQ(w.BackSoundBox->count(), 14);
    EXPECT_EQ(w.BackSoundBox->currentText(), QStringLiteral("12. Раскаты грома"));
    w.AudioEffectBox->activated(3);
    w.VideoEffectBox->activated(0);
    w.BackSoundBox->activated(2);
    EXPECT_EQ(Settings.AudioEffect, 3);
    EXPECT_EQ(Settings.VideoEffect, 0);
    EXPECT_EQ(Settings.BackSound, 2);
}

TEST_F(MainWindow, EffectSettingsNeedAnEffect) {
    TMainForm& w = Open();
    Settings.AudioEffect = 0;
    w.AudioEffectSettingsBtnClick();
    EXPECT_EQ(w.lastMessage, kNoAudioEffectMessage);
    Settings.VideoEffect = 0;
    w.VideoEffectSettingsBtnClick();
    EXPECT_EQ(w.lastMessage, kNoVideoEffectMessage);

    w.AudioEffectSettings().ShowOnlyPage(3);
    QTabWidget* pages = w.AudioEffectSettings().PageControl;
    for (int i = 0; i < pages->count(); ++i)
        EXPECT_EQ(pages->isTabVisible(i), i == 2) << i;
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("Частотная модуляция"));
    w.VideoEffectSettings().ShowOnlyPage(2);
    EXPECT_EQ(w.VideoEffectSettings().PageControl->tabText(w.VideoEffectSettings().PageControl->currentIndex()),
              QStringLiteral("Дискретный стробоскоп"));
}

TEST_F(MainWindow, AudioDialogLoadsAndStores) {
    TAudioSettingsForm dialog({"First output", "Second output"});
    Settings.BitsPerSample = 24;
    Settings.AudioDevice = 1;
    dialog.FormShow();
    EXPECT_EQ(dialog.BitsEdit->currentIndex(), 2);
    EXPECT_EQ(dialog.HzBox->currentText(), QStringLiteral("44100"));
    EXPECT_EQ(dialog.AudioDeviceBox->currentIndex(), 1);
    EXPECT_EQ(dialog.VolumeTrack->value(), 0); // Volume 100: at the top
    dialog.VolumeTrack->setValue(100);
    EXPECT_EQ(Settings.Volume, 0); // at once
    dialog.BitsEdit->setCurrentIndex(0);
    dialog.HzBox->setCurrentIndex(0);
    dialog.OkBtnClick();
    EXPECT_EQ(Settings.BitsPerSample, 8);
    EXPECT_EQ(Settings.nSamplesPerSec, 8000u);

    // During a run the format stays; the volume still works.
    RunStatus = TRunStatus::Started;
    dialog.FormShow();
    EXPECT_FALSE(dialog.GroupBox1->isEnabled());
    dialog.BitsEdit->setCurrentIndex(3);
    dialog.OkBtnClick();
    EXPECT_EQ(Settings.BitsPerSample, 8);
    dialog.VolumeTrack->setValue(40);
    EXPECT_EQ(Settings.Volume, 60);
    RunStatus = TRunStatus::Stopped;

    Settings.AudioDevice = 9; // a device gone since
    dialog.FormShow();
    EXPECT_EQ(dialog.AudioDeviceBox->currentIndex(), -1);
    dialog.OkBtnClick();
    EXPECT_EQ(Settings.AudioDevice, 9);
}

TEST_F(MainWindow, EffectDialogBoundsFollowTheRate) {
    TAudioEffectSettingsForm dialog;
    for (auto [rate, bound] : {std::pair{8000u, 4000}, std::pair{96000u, 48000}}) {
        Settings.nSamplesPerSec = rate;
        dialog.FormShow();
        EXPECT_EQ(dialog.Effect2_CarriedFrequency->maximum(), bound);
    }
    dialog.Effect3_OffsetFreqEdit->setValue(500);
    dialog.Effect1_CarriedFrequency->setValue(1000);
    dialog.BitBtn1Click();
    EXPECT_EQ(Settings.FreqModulationSettings.FrequencyOffset, 500);
    EXPECT_EQ(Settings.BinauralBeatsSettings.CarriedFrequency, 1000);
}

TEST_F(MainWindow, BackgroundDialogChecksTheFile) {
    QTemporaryDir dir;
    TBackSoundsSettingsForm dialog;
    Settings.BS_WAV_FileName.Set("/kept.wav");
    dialog.FormShow();
    const std::string text = dir.filePath(QStringLiteral("notes.wav")).toStdString();
    std::ofstream(text) << "just text";
    EXPECT_EQ(dialog.ChooseFile(text), kWrongFormatMessage);
    EXPECT_EQ(dialog.ChooseFile(dir.filePath(QStringLiteral("none.wav")).toStdString()), kFileNotFoundMessage);
    EXPECT_EQ(Settings.BS_WAV_FileName.Get(), "/kept.wav");
    const std::string good = dir.filePath(QStringLiteral("good.wav")).toStdString();
    WavWriter writer;
    ASSERT_TRUE(writer.Begin(good, PcmFormat{1, 8000, 8}));
    ASSERT_TRUE(writer.Finish());
    EXPECT_EQ(dialog.ChooseFile(good), "");
    EXPECT_EQ(Settings.BS_WAV_FileName.Get(), good);
    EXPECT_EQ(dialog.WavFileEdit->text().toStdString(), good);
    dialog.VolumeBar->setValue(35);
    EXPECT_EQ(Settings.BackSoundVolume, 35);
}

TEST_F(MainWindow, VideoDialogsLoadAndStore) {
    TVideoSettingsForm video;
    Settings.TimeInterval = 7;
    video.FormShow();
    EXPECT_EQ(video.TimeIntervalEdit->value(), 7);
    video.TimeIntervalEdit->setValue(25); // beyond the range
    video.OkBtnClick();
    EXPECT_EQ(Settings.TimeInterval, 20);

    TVideoEffectSettingsForm effects;
    effects.FormShow();
    EXPECT_EQ(effects.PanelColour(0), 0xFFFFFF);
    effects.SetPanelColour(0, 0x0000FF);
    effects.FormShow(); // a cancel, then the next opening: the old colour again
    EXPECT_EQ(effects.PanelColour(0), 0xFFFFFF);
    effects.SetPanelColour(1, 0x00FF00);
    effects.Effect3_Width->setValue(30);
    effects.OkBtnClick();
    EXPECT_EQ(Settings.DiscretStroboscopeSettings.Color2, 0x00FF00);
    EXPECT_EQ(Settings.MovingCirclesSettings.Width, 30);
}

TEST_F(MainWindow, AProgramNamedOnTheCommandLine) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("p.snv")).toStdString();
    CurrentProgram.FileName = path;
    CurrentProgram.Name = "Evening";
    SaveProgram();
    NewProgram();
    TMainForm& w = Open(path);
    EXPECT_TRUE(ProgramInUse);
    w.ControlTimerTimer();
    EXPECT_EQ(w.ScriptNameText->text(), QStringLiteral("Evening"));
    window_.reset();

    ProgramInUse = false;
    NewProgram();
    const std::string bad = dir.filePath(QStringLiteral("bad.snv")).toStdString();
    std::ofstream(bad) << std::string("\x04\0\0\0abcd", 8);
    window_ = std::make_unique<TMainForm>(bad, Quiet(), true);
    EXPECT_FALSE(ProgramInUse);
    EXPECT_EQ(window_->lastMessage, kUnknownFormatMessage);
    window_->ControlTimerTimer();
    EXPECT_EQ(window_->ScriptNameText->text(), QStringLiteral("Не используется"));
}

TEST_F(MainWindow, ClosingSavesTheSettings) {
    TMainForm& w = Open();
    w.TimeEdit->setValue(3);
    w.show();
    w.close();
    ASSERT_TRUE(std::filesystem::exists(SettingsFilePath()));
    ResetSettings();
    EXPECT_TRUE(LoadSettings());
    EXPECT_EQ(Settings.Long, 180000u);
}

} // namespace
