#pragma once
// The three audio dialogs: output device, stream format and volume; the frequencies of
// the sound effects; the user's background file and its volume. Each edits Settings
// directly; the two volume controls act at once, even during a run. Main thread only.
#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace sonavis {

class TAudioSettingsForm final : public QDialog {
public:
    // `devices`: the output devices by number, listed once at program start.
    explicit TAudioSettingsForm(std::vector<std::string> devices, QWidget* parent = nullptr);

    void FormShow();
    void OkBtnClick();
    void VolumeBtnClick();

    QComboBox* AudioDeviceBox;
    QComboBox* HzBox;
    QComboBox* BitsEdit;
    QSlider* VolumeTrack;
    QGroupBox* GroupBox1;

protected:
    void showEvent(QShowEvent* event) override;
};

class TAudioEffectSettingsForm final : public QDialog {
public:
    explicit TAudioEffectSettingsForm(QWidget* parent = nullptr);

    // Shows only the page of `effect` (1..5).
    void ShowOnlyPage(int effect);
    void FormShow();
    void BitBtn1Click();

    QTabWidget* PageControl;
    QSpinBox* Effect1_CarriedFrequency;
    QSpinBox* Effect2_CarriedFrequency;
    QSpinBox* Effect3_BaseFreqEdit;
    QSpinBox* Effect3_OffsetFreqEdit;

protected:
    void showEvent(QShowEvent* event) override;
};

inline constexpr const char* kFileNotFoundMessage = "Файл не найден";
inline constexpr const char* kWrongFormatMessage = "Неверный формат файла";

class TBackSoundsSettingsForm final : public QDialog {
public:
    explicit TBackSoundsSettingsForm(QWidget* parent = nullptr);

    void FormShow();
    void OpenWAVBtnClick();
    // Takes `path` if it is a PCM WAV file; else says why in a message box. Gives the
    // message shown, or an empty text when the file was taken.
    std::string ChooseFile(const std::string& path);

    QLineEdit* WavFileEdit;
    QSlider* VolumeBar;

protected:
    void showEvent(QShowEvent* event) override;
};

// Opens the desktop's volume control, where one is installed; silent otherwise.
void OpenVolumeControl();

} // namespace sonavis
