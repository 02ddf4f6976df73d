// The audio dialogs on their own: each loads the settings when shown and stores
// them on OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <fstream>

#include "FindChild.h"
#include "OwnedState.h"
#include "SoundFiles.h"
#include "audio/WavWriter.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "ui/audio/AudioDialogs.h"

using namespace sonavis;

namespace {

// The tests count on values they do not set, such as a rate of 44100 and a volume of 100, so each
// begins from a reset and leaves one behind.
class AudioDialogs : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        ResetSettings();
        ResetStatus();
    }
    void TearDown() override {
        ResetSettings();
        ResetStatus();
    }
};

// The settings change after the dialog is built, so what its controls show must come from
// LoadFromSettings and not from the constructor. The boxes are checked by position: 8 bits is at
// 0, 24 at 2, and the device number is the place in the list given to the constructor.
TEST_F(AudioDialogs, AudioDialogLoadsAndStores) {
    AudioSettingsDialog dialog(app, {"First output", "Second output"});
    Settings.BitsPerSample = 24;
    Settings.AudioDevice = 1;
    dialog.LoadFromSettings();
    EXPECT_EQ(Child<QComboBox>(dialog, "bitsBox")->currentIndex(), 2);
    EXPECT_EQ(Child<QComboBox>(dialog, "rateBox")->currentText(), QStringLiteral("44100"));
    EXPECT_EQ(Child<QComboBox>(dialog, "deviceBox")->currentIndex(), 1);
    EXPECT_EQ(Child<QSlider>(dialog, "volumeSlider")->value(), 100); // Volume 100: at the top
    // The volume reaches the settings as the slider moves, before anything is stored; the format
    // boxes below wait for StoreToSettings.
    Child<QSlider>(dialog, "volumeSlider")->setValue(0);
    EXPECT_EQ(Settings.Volume, 0); // at once
    Child<QComboBox>(dialog, "bitsBox")->setCurrentIndex(0);
    Child<QComboBox>(dialog, "rateBox")->setCurrentIndex(0);
    dialog.StoreToSettings();
    EXPECT_EQ(Settings.BitsPerSample, 8);
    EXPECT_EQ(Settings.nSamplesPerSec, 8000u);

    // During a run the format stays; the volume still works.
    RunStatus = RunState::Started;
    // Loading is what greys the controls, so it is repeated after the run state changes.
    dialog.LoadFromSettings();
    EXPECT_FALSE(Child<QGroupBox>(dialog, "formatGroup")->isEnabled());
    EXPECT_FALSE(Child<QLabel>(dialog, "deviceLabel")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>(dialog, "deviceBox")->isEnabled());
    // Code can still change a disabled box, so this puts 32 bits in it to show that storing itself
    // leaves the format alone during a run, not merely that the user cannot reach it.
    Child<QComboBox>(dialog, "bitsBox")->setCurrentIndex(3);
    dialog.StoreToSettings();
    EXPECT_EQ(Settings.BitsPerSample, 8);
    Child<QSlider>(dialog, "volumeSlider")->setValue(40);
    EXPECT_EQ(Settings.Volume, 40);
    // Stopped again, so that the device check below is not passed merely because a run blocks
    // storing.
    RunStatus = RunState::Stopped;

    // With two outputs, 9 matches no entry and the box shows no choice. Storing must then keep 9
    // and not write the box's -1, or opening the dialog while a device is unplugged would forget
    // it.
    Settings.AudioDevice = 9; // a device gone since
    dialog.LoadFromSettings();
    EXPECT_EQ(Child<QComboBox>(dialog, "deviceBox")->currentIndex(), -1);
    dialog.StoreToSettings();
    EXPECT_EQ(Settings.AudioDevice, 9);
}

// The fades' seconds, 2 and 5 unless chosen, 0 turning each off.
TEST_F(AudioDialogs, AudioDialogEditsTheFades) {
    AudioSettingsDialog dialog(app, {"First output"});
    dialog.LoadFromSettings();
    auto* fadeIn = Child<QSpinBox>(dialog, "fadeInSpin");
    auto* fadeOut = Child<QSpinBox>(dialog, "fadeOutSpin");
    EXPECT_EQ(fadeIn->value(), 2);
    EXPECT_EQ(fadeOut->value(), 5);
    // The spin box must reach 0, since that is how a fade is turned off.
    EXPECT_EQ(fadeIn->minimum(), 0);
    fadeIn->setValue(0);
    fadeOut->setValue(12);
    dialog.StoreToSettings();
    EXPECT_EQ(Settings.FadeInSeconds, 0);
    EXPECT_EQ(Settings.FadeOutSeconds, 12);
    // The label is looked for by its exact text among all labels of the dialog.
    bool labelled = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labelled = labelled || label->text() == QStringLiteral("Плавное окончание, с:");
    EXPECT_TRUE(labelled);
}

// Volumes that add up to more than 100 % with both sounds playing: the dialog says both
// are lowered alike, and only then.
TEST_F(AudioDialogs, AudioDialogSaysWhenBothSoundsAreLowered) {
    AudioSettingsDialog dialog(app, {"Output"});
    // The effect and the background are both non-zero here, which is what makes two sounds share
    // the output; their volumes of 30 and 65 add up to 95.
    Settings.AudioEffect = 1;
    Settings.BackSound = 8;
    Settings.BackSoundVolume = 65;
    Settings.Volume = 30;
    dialog.LoadFromSettings();
    QLabel* line = Child<QLabel>(dialog, "mixLine");
    // The dialog is never shown, so isVisible would be false either way; isHidden tells whether
    // the line itself was hidden.
    EXPECT_TRUE(line->isHidden()) << "95 %: nothing lowered";
    // 100 and 65 make 165. No reload comes between, so the line must follow the slider by itself.
    Child<QSlider>(dialog, "volumeSlider")->setValue(100);
    EXPECT_FALSE(line->isHidden()) << "165 %: both lowered";
    EXPECT_TRUE(line->text().contains(QStringLiteral("приглушены в равной мере")));
    EXPECT_EQ(Settings.Volume, 100) << "the volume shown stays as set";
    // This changes the setting behind the dialog's back, hence the reload. The volumes still add
    // up to 165, so it is the missing background that hides the line.
    Settings.BackSound = 0; // no background: nothing to share the output with
    dialog.LoadFromSettings();
    EXPECT_TRUE(line->isHidden());
}

// The slider is drawn loud at the top: the keys and the wheel that point up turn the
// volume up.
TEST_F(AudioDialogs, VolumeKeysAndWheelFollowThePicture) {
    AudioSettingsDialog dialog(app, {"Output"});
    Settings.Volume = 50;
    dialog.LoadFromSettings();
    auto* slider = Child<QSlider>(dialog, "volumeSlider");
    // Each arrow key moves one step: three up from 50 give 53, and one down gives 52.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_EQ(Settings.Volume, 53);
    QTest::keyClick(slider, Qt::Key_Down);
    EXPECT_EQ(Settings.Volume, 52);
    QTest::keyClick(slider, Qt::Key_PageUp);
    // Only the direction is checked for the page key and the wheel, not the size of their steps.
    EXPECT_GT(Settings.Volume, 52);
    const int beforeWheel = Settings.Volume;
    // An angle of 120 is one notch of a common wheel, and a positive one turns away from the user,
    // that is, up.
    QWheelEvent up(QPointF(5, 5), slider->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &up);
    EXPECT_GT(Settings.Volume, beforeWheel);
    // Home and End go by value and not by the picture: Home is silence although the loud end is
    // drawn at the top.
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(Settings.Volume, 0);
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(Settings.Volume, 100);
}

// The carrier may go up to half the sample rate, the highest frequency that rate can carry: 8000
// gives 4000 and 96000 gives 48000. One dialog is loaded twice, so the bound must be worked out
// anew on each load.
TEST_F(AudioDialogs, EffectDialogBoundsFollowTheRate) {
    SoundEffectDialog dialog{app};
    for (auto [rate, bound] : {std::pair{8000u, 4000}, std::pair{96000u, 48000}}) {
        Settings.nSamplesPerSec = rate;
        dialog.LoadFromSettings();
        EXPECT_EQ(Child<QSpinBox>(dialog, "amCarrier")->maximum(), bound);
    }
    Child<QSpinBox>(dialog, "fmOffset")->setValue(500);
    Child<QSpinBox>(dialog, "binauralCarrier")->setValue(1000);
    dialog.StoreToSettings();
    EXPECT_EQ(Settings.FreqModulationSettings.FrequencyOffset, 500);
    EXPECT_EQ(Settings.BinauralBeatsSettings.CarriedFrequency, 1000);
}

TEST_F(AudioDialogs, BackgroundDialogChecksTheFile) {
    QTemporaryDir dir;
    BackgroundSoundDialog dialog{app};
    // A path set beforehand shows that the two refused choices below leave the setting as it was.
    Settings.BS_WAV_FileName.Set("/kept.wav");
    dialog.LoadFromSettings();
    // The name ends in .wav but the content is plain text, so the refusal must come from reading
    // the file.
    const std::string text = dir.filePath(QStringLiteral("notes.wav")).toStdString();
    std::ofstream(text) << "just text";
    EXPECT_EQ(dialog.ChooseFile(text), kWrongFormatMessage);
    EXPECT_EQ(dialog.ChooseFile(dir.filePath(QStringLiteral("none.wav")).toStdString()), kFileNotFoundMessage);
    EXPECT_EQ(Settings.BS_WAV_FileName.Get(), "/kept.wav");
    const std::string good = dir.filePath(QStringLiteral("good.wav")).toStdString();
    WavWriter writer;
    // Begun and finished without any samples between: a file without sound is still accepted.
    ASSERT_TRUE(writer.Begin(good, PcmFormat{1, 8000, 8}));
    ASSERT_TRUE(writer.Finish());
    // An empty message means the file was taken. The setting and the field change at once, with no
    // call to StoreToSettings, and so does the volume below.
    EXPECT_EQ(dialog.ChooseFile(good), "");
    EXPECT_EQ(Settings.BS_WAV_FileName.Get(), good);
    EXPECT_EQ(Child<QLineEdit>(dialog, "fileEdit")->text().toStdString(), good);
    Child<QSlider>(dialog, "volumeSlider")->setValue(35);
    EXPECT_EQ(Settings.BackSoundVolume, 35);
}

TEST_F(AudioDialogs, BackgroundDialogTakesEveryKindItCanPlay) {
    QTemporaryDir dir;
    BackgroundSoundDialog dialog{app};
    // The filter decides which files the user is offered, so it is checked apart from the
    // decoding. Opus is looked for only here; the other four kinds are also written and opened
    // below.
    for (const char* kind : {"*.wav", "*.flac", "*.ogg", "*.opus", "*.mp3"})
        EXPECT_NE(std::string(kBackgroundFileFilter).find(kind), std::string::npos) << kind;
    const struct {
        const char* name;
        int format;
    } files[] = {{"rain.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                 {"rain.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
                 {"rain.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
                 {"rain.wav", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT}};
    for (const auto& file : files) {
        const std::string path = dir.filePath(QString::fromLatin1(file.name)).toStdString();
        // 4410 frames at 44100 are a tenth of a second, and 10 periods in it make a tone of 100
        // Hz. If the library cannot write one of the kinds, the test ends here.
        ASSERT_TRUE(WriteLoopingCosine(path, file.format, 44100, 2, 4410, 10));
        EXPECT_EQ(dialog.ChooseFile(path), "") << file.name;
        EXPECT_EQ(Settings.BS_WAV_FileName.Get(), path);
    }
    const std::string text = dir.filePath(QStringLiteral("notes.ogg")).toStdString();
    std::ofstream(text) << "just text, whatever its name";
    EXPECT_EQ(dialog.ChooseFile(text), kWrongFormatMessage);
}

// OK stores every field of the dialog, each to its own setting.
TEST_F(AudioDialogs, OkStoresEveryField) {
    // Pressing the real button also covers its connection to the storing, which the tests calling
    // StoreToSettings pass by. If no button reads OK nothing is pressed, and the checks that
    // follow fail.
    const auto clickOk = [](QDialog& dialog) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK")) QTest::mouseClick(button, Qt::LeftButton);
    };
    AudioSettingsDialog audio(app, {"First output", "Second output", "Third output"});
    audio.LoadFromSettings();
    Child<QComboBox>(audio, "deviceBox")->setCurrentIndex(2);
    // A box that is not editable takes only a text it lists, so the stored 22050 also shows that
    // this rate is on offer.
    Child<QComboBox>(audio, "rateBox")->setCurrentText(QStringLiteral("22050"));
    Child<QComboBox>(audio, "bitsBox")->setCurrentIndex(3);
    clickOk(audio);
    EXPECT_EQ(Settings.AudioDevice, 2);
    EXPECT_EQ(Settings.nSamplesPerSec, 22050u);
    EXPECT_EQ(Settings.BitsPerSample, 32);
    EXPECT_EQ(Settings.nChannels, 2) << "no field for it: untouched";
    EXPECT_EQ(Settings.Volume, 100) << "the volume is live, not stored by OK";

    // The effect dialog takes its bounds from the rate when loaded, and a spin box clamps what
    // lies beyond them, so the rate is settled first.
    Settings.nSamplesPerSec = 44100;
    SoundEffectDialog effects{app};
    effects.LoadFromSettings();
    // The four values differ, so two fields stored into each other's setting would show, above all
    // the two carriers, whose settings share a field name.
    Child<QSpinBox>(effects, "binauralCarrier")->setValue(440);
    Child<QSpinBox>(effects, "amCarrier")->setValue(2500);
    Child<QSpinBox>(effects, "fmBase")->setValue(650);
    Child<QSpinBox>(effects, "fmOffset")->setValue(123);
    clickOk(effects);
    EXPECT_EQ(Settings.BinauralBeatsSettings.CarriedFrequency, 440);
    EXPECT_EQ(Settings.AmplitudeModulationSettings.CarriedFrequency, 2500);
    EXPECT_EQ(Settings.FreqModulationSettings.BaseFrequency, 650);
    EXPECT_EQ(Settings.FreqModulationSettings.FrequencyOffset, 123);
}

} // namespace
