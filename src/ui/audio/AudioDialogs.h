#pragma once
// The three audio dialogs: output device, stream format and volume; the frequencies of
// the sound effects; the user's background file and its volume. Each edits Settings
// directly; the two volume controls act at once, even during a run. Main thread only.
#include <QCoreApplication>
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
class QTimer;

namespace sonavis {

struct AppState;

class AudioSettingsDialog final : public QDialog {
    Q_OBJECT

public:
    // `devices`: the output devices by number, listed once at program start.
    // `state` outlives the dialog: its settings are the ones shown and stored.
    AudioSettingsDialog(AppState& state, std::vector<std::string> devices, QWidget* parent = nullptr);

    void LoadFromSettings();
    void StoreToSettings();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    AppState& state_;
    // The line that says both sounds are lowered alike, shown while they are.
    void ShowMixLine();

    QLabel* deviceLabel_;
    QLabel* mixLine_;
    QTimer* mixTimer_;
    QComboBox* deviceBox_;
    QComboBox* rateBox_;
    QComboBox* bitsBox_;
    QSlider* volumeSlider_;
    QSpinBox* fadeInSpin_;
    QSpinBox* fadeOutSpin_;
    QGroupBox* formatGroup_;
};

class SoundEffectDialog final : public QDialog {
    Q_OBJECT

public:
    // `state` outlives the dialog: its settings are the ones shown and stored.
    SoundEffectDialog(AppState& state, QWidget* parent = nullptr);

    // Shows only the page of `effect` (1..5).
    void ShowOnlyPage(int effect);
    void LoadFromSettings();
    void StoreToSettings();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppState& state_;
    QTabWidget* pages_;
    QSpinBox* binauralCarrier_;
    QSpinBox* amCarrier_;
    QSpinBox* fmBase_;
    QSpinBox* fmOffset_;
    QSpinBox* isoCarrier_;
    QSpinBox* isoDuty_;
    QSpinBox* isoEdge_;
};

// The texts below are the Russian originals; the dialogs show them translated.
inline constexpr const char* kFileNotFoundMessage =
    QT_TRANSLATE_NOOP("sonavis::BackgroundSoundDialog", "Файл не найден");
// The background file's box names the kinds it takes.
inline constexpr const char* kBackgroundFileLabel =
    QT_TRANSLATE_NOOP("sonavis::BackgroundSoundDialog", "Путь к звуковому файлу (WAV, FLAC, Ogg, Opus, MP3)");
inline constexpr const char* kWrongFormatMessage =
    QT_TRANSLATE_NOOP("sonavis::BackgroundSoundDialog", "Неверный формат файла");
// The open dialog's choices: every kind the background decodes first, plain WAV as
// before, and any file (libsndfile knows a few more kinds by their content).
inline constexpr const char* kBackgroundFileFilter = QT_TRANSLATE_NOOP(
    "sonavis::BackgroundSoundDialog", "Звуковые файлы (*.wav *.flac *.ogg *.oga *.opus *.mp3 *.aif *.aiff);;"
                                      "WAV (PCM) - файлы (*.wav);;Все файлы (*)");

class BackgroundSoundDialog final : public QDialog {
    Q_OBJECT

public:
    // `state` outlives the dialog: its settings are the ones shown and stored.
    BackgroundSoundDialog(AppState& state, QWidget* parent = nullptr);

    void LoadFromSettings();
    // Takes `path` if it is a PCM WAV file; else says why in a message box. Gives the
    // message shown, or an empty text when the file was taken.
    std::string ChooseFile(const std::string& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppState& state_;
    void BrowseForFile();

    QLineEdit* fileEdit_;
    QSlider* volumeSlider_;
};

// What the volume button says when no volume control is installed.
inline constexpr const char* kNoVolumeControlMessage =
    QT_TRANSLATE_NOOP("sonavis::AudioSettingsDialog",
                      "Регулятор громкости не установлен.\n\nУстановите пакет pavucontrol (например, командой "
                      "«sudo apt install pavucontrol») или регулятор громкости своего рабочего стола.");

// Opens the desktop's volume control; false when none is installed.
bool OpenVolumeControl();

} // namespace sonavis
