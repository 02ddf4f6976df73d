#pragma once
// The main window "Сонавис": frequency, run length, the three kinds of stimulation,
// the settings dialogs, the program in use and the start button; it owns the run
// controller's 200 ms tick. Main thread only.
#include <QWidget>

#include <memory>
#include <string>

#include "audio/WaveOutput.h"
#include "core/RunController.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QToolButton;

namespace sonavis {

class TAudioEffectSettingsForm;
class TAudioSettingsForm;
class TBackSoundsSettingsForm;
class TFullScreenForm;
class TVideoEffectSettingsForm;
class TVideoSettingsForm;

inline constexpr const char* kNoAudioEffectMessage = "Метод аудиовоздействия не выбран";
inline constexpr const char* kNoVideoEffectMessage = "Метод видеовоздействия не выбран";

// " 7.80" for 780: the digits right-aligned in four places, a point after the second.
QString FreqText(int32_t freq);

class TMainForm final : public QWidget, private RunControllerView {
public:
    // `programFile`: a program named on the command line, or empty. `makeOutput`: the
    // sound outputs of runs (the sound server unless a test says otherwise).
    // `quietMessages`: record message texts in lastMessage without showing boxes (tests).
    explicit TMainForm(const std::string& programFile = {}, WaveOutputFactory makeOutput = MakeServerOutput,
                       bool quietMessages = false);
    ~TMainForm() override;

    void ShowFreq();
    void FreqEditChange();
    void FreqSpinButtonUpClick();
    void FreqSpinButtonDownClick();
    void FreqTrackBarChange();
    void TimeEditChange();
    void StartBtnClick();
    void ControlTimerTimer();
    void AudioEffectSettingsBtnClick();
    void VideoEffectSettingsBtnClick();

    RunController& Controller() { return *controller_; }
    TFullScreenForm& FullScreen() { return *fullScreen_; }
    TAudioSettingsForm& AudioSettings() { return *audioSettings_; }
    TAudioEffectSettingsForm& AudioEffectSettings() { return *audioEffectSettings_; }
    TBackSoundsSettingsForm& BackSoundsSettings() { return *backSoundsSettings_; }
    TVideoSettingsForm& VideoSettings() { return *videoSettings_; }
    TVideoEffectSettingsForm& VideoEffectSettings() { return *videoEffectSettings_; }

    QLineEdit* FreqEdit;
    QToolButton* FreqUp;
    QToolButton* FreqDown;
    QSlider* FreqTrackBar;
    QSpinBox* TimeEdit;
    QComboBox* AudioEffectBox;
    QComboBox* VideoEffectBox;
    QComboBox* BackSoundBox;
    QLabel* ScriptNameText;
    QPushButton* StartBtn;
    QToolButton* EditScriptBtn;
    QTimer* ControlTimer;

    // The text of the last message box shown.
    std::string lastMessage;
    bool quietMessages;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(const std::string& programFile);
    void BuildControls();
    void Message(const std::string& text, const std::string& caption = {});

    // RunControllerView
    void SetStartCaption(const char* caption) override;
    void SetFullScreenVisible(bool visible) override;
    void SetProgramName(const std::string& utf8) override;
    void ShowAppliedProgram(const AppliedProgramStep& step) override;
    std::vector<std::unique_ptr<RunWorker>> StartWorkers(uint64_t run) override;

    WaveOutputFactory makeOutput_;
    std::unique_ptr<TFullScreenForm> fullScreen_;
    std::unique_ptr<TAudioSettingsForm> audioSettings_;
    std::unique_ptr<TAudioEffectSettingsForm> audioEffectSettings_;
    std::unique_ptr<TVideoSettingsForm> videoSettings_;
    std::unique_ptr<TVideoEffectSettingsForm> videoEffectSettings_;
    std::unique_ptr<TBackSoundsSettingsForm> backSoundsSettings_;
    // Last, so it is destroyed first: its workers end before the windows they use.
    std::unique_ptr<RunController> controller_;
};

} // namespace sonavis
