#pragma once
// The main window "Сонавис": frequency, run length, the three kinds of stimulation,
// the settings dialogs, the program in use and the start button; it owns the run
// controller's 200 ms tick. Main thread only.
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/WaveOutput.h"
#include "core/AppState.h"
#include "core/RunController.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QToolButton;

namespace sonavis {

class AudioSettingsDialog;
class DialogSessionView;
class ProgramDescriptionWindow;
class ProgramEditorWindow;
class ProgramSession;
class BackgroundSoundDialog;
class FullScreenWindow;
class HelpWindow;
class SoundEffectDialog;
class StayAwake;
class MediaPlayer;
class VideoSettingsDialog;
class VisualEffectDialog;

// The window's messages, as written; it shows them translated (MainWindow::tr).
inline constexpr const char* kNoAudioEffectMessage =
    QT_TRANSLATE_NOOP("sonavis::MainWindow", "Метод аудиовоздействия не выбран");
inline constexpr const char* kNoVideoEffectMessage =
    QT_TRANSLATE_NOOP("sonavis::MainWindow", "Метод видеовоздействия не выбран");
inline constexpr const char* kFirstStartGreeting = QT_TRANSLATE_NOOP(
    "sonavis::MainWindow",
    "Здравствуйте\n\nСейчас будет запущена программа для аудио/видеостимуляции мозга. Перед первым "
    "использованием программы настоятельно рекомендуется прочитать инструкцию, чтобы избежать причинения вреда "
    "своему здоровью.");
inline constexpr const char* kLanguageChangedMessage =
    QT_TRANSLATE_NOOP("sonavis::MainWindow", "Язык сменится при следующем запуске.");

// " 7.80" for 780: the digits right-aligned in four places, a point after the second.
QString FreqText(int32_t freq);
// Hundredths of a hertz from what a user typed in the frequency field: the digits before
// the point are whole hertz ("5" 500, "7.8" 780, "12.34" 1234, "100" 10000, above the
// range the field takes); 0 when it holds no frequency.
int32_t FreqFromTyping(const QString& typed);

// The line shown while the light holds steady: "Частота 45,00 Гц выше половины частоты
// обновления экрана (60 Гц): свет не мигает, а горит ровно" (in English with points).
QString ScreenLimitText(int32_t freq, double refreshHz);

// Where the window's messages go: a message box unless someone else (a test) takes them.
using MessageSink = std::function<void(const std::string& text, const std::string& caption)>;

class MainWindow final : public QWidget, private RunControllerView {
    Q_OBJECT

public:
    // `state`: the settings, the program and the run the window shows and drives; it
    // outlives the window. `programFile`: a program named on the command line, or empty.
    // `makeOutput`: the sound outputs of runs (the sound server unless a test says
    // otherwise). `messages`: empty for message boxes.
    explicit MainWindow(AppState& state, const std::string& programFile = {},
                        WaveOutputFactory makeOutput = MakeServerOutput, MessageSink messages = {});
    ~MainWindow() override;

    void ShowFreq();
    void StepFreqUp();
    void StepFreqDown();
    void StartOrStop();
    void PauseOrResume();
    void Tick();
    void OpenSoundEffectDialog();
    void OpenVisualEffectDialog();
    // Opens the help window on its contents page, or brings the open one to the front.
    void ShowHelp();
    // The program commands: none acts during a run but showing the editor.
    void CreateProgram();
    void OpenProgram();
    void OpenLibrary();
    void CloseProgram();
    void EditProgram();
    void DescribeProgram();
    // The language of the windows from the next start on (a LanguageChoice): kept in the
    // settings at once; the windows keep their language until then, and say so.
    void ChooseLanguage(uint8_t choice);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void LoadSettingsAndProgram(const std::string& programFile);
    void BuildControls();
    // The "Язык" button beside help and about, and its menu of the three choices.
    void BuildLanguageChoice();
    void ShowLanguageChoice();
    void TakeFreqFromText();
    void EndFreqTyping();
    void TakeFreqFromSlider();
    void TakeRunLength();
    // Play beside "Начать", stop beside "Прекратить", in the button's text colour.
    void ShowStartPicture();
    void Message(const std::string& text, const std::string& caption = {});
    // Runs `action` once the window is on the screen (at once when it is, or for a test).
    void WhenShown(std::function<void()> action);

    // RunControllerView
    void SetStartCaption(const char* caption) override;
    void SetFullScreenVisible(bool visible) override;
    void SetProgramName(const std::string& utf8) override;
    void ShowAppliedProgram(const AppliedProgramStep& step) override;
    std::vector<std::unique_ptr<RunWorker>> StartWorkers(uint64_t run, std::shared_ptr<SessionClock> clock) override;
    void TellTrouble(const std::string& utf8) override;
    bool ConfirmFlashingLight() override;
    // The line that says the light holds steady, while the video thread says so.
    void ShowScreenLimit();
    // Elapsed and remaining time, and the program's progress, while a run goes on.
    void ShowRunTime();
    // What follows each change of the run: its time shown, the desktop kept awake.
    void FollowRun();
    // The player's title of a run without a program: "7,80 Гц, Бинауральные биения".
    QString RunTitle() const;

    QLineEdit* freqEdit_;
    QToolButton* freqUp_;
    QToolButton* freqDown_;
    QSlider* freqSlider_;
    QSpinBox* minutesEdit_;
    QComboBox* soundEffectBox_;
    QComboBox* visualEffectBox_;
    QComboBox* backgroundSoundBox_;
    QLabel* programNameLabel_;
    QLabel* screenLimitLabel_;
    QLabel* runTimeLabel_;
    QProgressBar* programProgress_;
    QPushButton* startButton_;
    QPushButton* pauseButton_;
    QToolButton* editProgramButton_;
    std::vector<QAction*> languageChoices_; // in the order of the LanguageChoice values
    QTimer* tickTimer_;
    StayAwake* stayAwake_;
    MediaPlayer* mediaPlayer_;

    bool placed_ = false;
    bool typingFreq_ = false;
    int32_t freqBeforeTyping_ = 0;
    AppState& state_;
    MessageSink messages_;
    std::vector<std::function<void()>> whenShown_;
    WaveOutputFactory makeOutput_;
    std::unique_ptr<FullScreenWindow> fullScreen_;
    std::unique_ptr<AudioSettingsDialog> audioSettingsDialog_;
    std::unique_ptr<SoundEffectDialog> soundEffectDialog_;
    std::unique_ptr<VideoSettingsDialog> videoSettingsDialog_;
    std::unique_ptr<VisualEffectDialog> visualEffectDialog_;
    std::unique_ptr<BackgroundSoundDialog> backgroundSoundDialog_;
    HelpWindow* help_ = nullptr; // made on first use; a child window, deleted with this one
    std::unique_ptr<ProgramSession> programSession_;
    std::unique_ptr<DialogSessionView> programDialogs_;
    std::unique_ptr<ProgramEditorWindow> programEditor_;
    std::unique_ptr<ProgramDescriptionWindow> programDescription_;
    // Last, so it is destroyed first: its workers end before the windows they use.
    std::unique_ptr<RunController> controller_;
};

} // namespace sonavis
