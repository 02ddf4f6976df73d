// Run twice: as ru/… (the windows in Russian, the program's own texts) and as en/… (the
// English translation installed: texts_tests --language=en).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FindChild.h"
#include "OwnedState.h"
#include "ShownTexts.h"
#include "app/MainWindow.h"
#include "audio/FileOutput.h"
#include "core/FlashingLight.h"
#include "core/Language.h"
#include "core/ProgramFileMessages.h"
#include "core/ProgramHistory.h"
#include "core/RunController.h"
#include "core/RunTime.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/Cp1251.h"
#include "programs/EffectKinds.h"
#include "programs/ProgramEdits.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"

using namespace sonavis;
using sonavis::test::ClippedTexts;
using sonavis::test::HasCyrillic;
using sonavis::test::ReadText;
using sonavis::test::ShownText;
using sonavis::test::ShownTexts;

namespace {

// Asks for the language installed in the process, not for the run's command line. The branches
// below and Expected turn on it, so one test body serves both runs.
bool WindowsInEnglish() {
    return InstalledLanguage() == UiLanguage::English;
}

// The Russian original or its English text, by the language installed.
QString Expected(const char* russian, const char* english) {
    // Both texts go through fromUtf8: the English ones are not plain ASCII either, as the “ before
    // a quoted file name shows.
    return WindowsInEnglish() ? QString::fromUtf8(english) : QString::fromUtf8(russian);
}

// The window takes a factory, not an output: each call makes a new file output with the same
// options, so windows opened one after another share none.
WaveOutputFactory Quiet() {
    return [] { return MakeFileOutput(FileOutputOptions{"", true, nullptr, false}); };
}

// A program's own name: shown as written, whatever the language.
constexpr const char* kProgramName = "Вечерний отдых";

// Builds the tail of a failure message: each text starts on a new line with the place it was
// found, and an empty list gives an empty string.
std::string Listed(const std::vector<ShownText>& texts) {
    std::string list;
    for (const ShownText& text : texts)
        list += "\n  " + text.where + ": " + text.text.toStdString();
    return list;
}

// Holds one window at a time over the app state that OwnedState brings. Settings, status and
// program live outside the window, so SetUp and TearDown both put them back; otherwise a run or a
// program from one test would show in the next one's texts.
class MainWindowTexts : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        if (!WindowsInEnglish()) {
            // Qt's own texts in Russian too, as the program installs them at start.
            static const bool installed = InstallTranslations(*qApp, UiLanguage::Russian);
            // The static runs the installation once per process, though SetUp runs for each test.
            // The result is kept, so a failed installation fails every Russian test here, not just
            // the first.
            ASSERT_TRUE(installed);
        }
        // remove_all and not remove, since what lies at this path may be a directory: one of the
        // message cases below creates one there.
        std::filesystem::remove_all(SettingsFilePath());
        ResetSettings();
        ResetStatus();
        NewProgram(app.Program);
        // With the warning marked as read, starting a run brings no question box that would wait
        // for an answer. The test of the boxes sets this back to 0 to get the question.
        Settings.FlashingLightWarningRead = 1;
        Settings.VideoEffect = 0; // no full-screen light over the window
        ASSERT_TRUE(folder_.isValid());
    }
    void TearDown() override {
        // The window goes first: it was built over app, whose settings and program the next lines
        // reset.
        window_.reset();
        std::filesystem::remove_all(SettingsFilePath());
        ResetSettings();
        ResetStatus();
        NewProgram(app.Program);
    }
    // The name is read as Latin-1, so pass plain names only; a Cyrillic one would come out
    // garbled.
    std::string Path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)).toStdString(); }
    // A program file named kProgramName.
    std::string ProgramFile() {
        // Writes the file through app.Program itself, then makes a new program there again. After
        // that the name can reach the window only by way of the file. The name is converted
        // because the program keeps it in CP1251, and FileName must be set before SaveProgram,
        // which is given no path of its own.
        NewProgram(app.Program);
        CurrentProgram.Name = Cp1251FromUtf8(kProgramName);
        CurrentProgram.FileName = Path("evening.snv");
        SaveProgram(app.Program);
        NewProgram(app.Program);
        return Path("evening.snv");
    }
    // An empty programFile opens the window without a program, and an empty sink makes it show
    // real message boxes. The wait lets the window get its real layout before a test measures its
    // texts. The reference is good only until window_ is reset or replaced.
    sonavis::MainWindow& Open(const std::string& programFile, MessageSink messages) {
        window_ = std::make_unique<sonavis::MainWindow>(app, programFile, Quiet(), std::move(messages));
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return *window_;
    }

    // Declared before window_, so it is destroyed after it: the folder outlives a window that has
    // opened a file from it.
    QTemporaryDir folder_;
    std::unique_ptr<sonavis::MainWindow> window_;
};

struct SinkMessage {
    std::string caption;
    std::string text;
};

// The sink keeps a reference to the vector, so the vector must outlive the window that holds the
// sink. Note the order: a sink gets the text first and the caption second, while SinkMessage
// stores them the other way round.
MessageSink Into(std::vector<SinkMessage>& messages) {
    return [&messages](const std::string& text, const std::string& caption) { messages.push_back({caption, text}); };
}

// The window in each of its states: no text clipped, none left in Russian under English
// but the program's own name and the language named in its own.
TEST_F(MainWindowTexts, EveryStateOfTheWindowFitsAndSpeaksTheLanguage) {
    // Each case gets a new window, and its function drives that window from the stopped state into
    // the one named. The paused case therefore has to start a run itself before it can pause.
    const struct {
        const char* name;
        bool withProgram;
        std::function<void(sonavis::MainWindow&)> to;
    } cases[] = {
        {"stopped", false, [](sonavis::MainWindow&) {}},
        {"a program in use", true, [](sonavis::MainWindow& window) { window.Tick(); }},
        {"running", true,
         [this](sonavis::MainWindow& window) {
             Settings.Long = 600000;
             window.StartOrStop();
         }},
        {"paused", true,
         [](sonavis::MainWindow& window) {
             window.StartOrStop();
             window.PauseOrResume();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes a settings file for the window to find. Without one the window greets the user as
        // on a first start, and that greeting would land in messages and fail the check below.
        SaveSettings(app.Settings); // not the first start
        std::vector<SinkMessage> messages;
        sonavis::MainWindow& window = Open(c.withProgram ? ProgramFile() : std::string(), Into(messages));
        c.to(window);
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(messages.empty()) << messages.front().text;
        // Measured after the case's function has run, since the state changes the texts: "Stop"
        // and "Continue" take different room from "Start" and "Pause".
        const std::vector<ShownText> clipped = ClippedTexts(window);
        EXPECT_TRUE(clipped.empty()) << Listed(clipped);
        const std::vector<ShownText> texts = ShownTexts(window);
        if (WindowsInEnglish()) {
            // The two permitted texts are compared whole, so a longer Russian phrase that merely
            // contains the program's name is still reported.
            std::vector<ShownText> russian;
            for (const ShownText& text : texts)
                if (HasCyrillic(text.text) && text.text != QString::fromUtf8(kProgramName) &&
                    text.text != QStringLiteral("Русский"))
                    russian.push_back(text);
            EXPECT_TRUE(russian.empty()) << Listed(russian);
        }
        // Looks for a whole text, not a part: "Language" inside a longer label would not count.
        const auto shows = [&texts](const QString& wanted) {
            for (const ShownText& text : texts)
                if (text.text == wanted) return true;
            return false;
        };
        EXPECT_EQ(window.windowTitle(), Expected("Сонавис", "Sonavis"));
        EXPECT_TRUE(shows(Expected("Частота воздействия:", "Stimulation frequency:"))) << Listed(texts);
        EXPECT_TRUE(shows(Expected("Программа воздействия:", "Stimulation program:")));
        EXPECT_TRUE(shows(Expected("1. Бинауральные биения", "1. Binaural beats")));
        EXPECT_TRUE(shows(Expected("13. Ночной шум", "13. Night sounds")));
        EXPECT_TRUE(shows(Expected("Язык", "Language")));
        EXPECT_TRUE(shows(Expected("Как на рабочем столе", "Same as the desktop")));
        // Expected in both runs without a translation, because each language is listed under its
        // own name.
        EXPECT_TRUE(shows(QStringLiteral("Русский")));
        EXPECT_TRUE(shows(QStringLiteral("English")));
        const QString program = Child<QLabel>(window, "programNameLabel")->text();
        EXPECT_EQ(program, c.withProgram ? QString::fromUtf8(kProgramName) : Expected("Не используется", "Not used"));
        // Destroys the window while messages still exists; the vector ends with this turn of the
        // loop, and the window's sink refers to it.
        window_.reset();
    }
}

// Takes one window through a whole run: stopped, running, paused, stopped. The last StartOrStop
// comes while the run is paused and must end it, not resume it, so the start button goes from
// "Stop" back to "Start".
TEST_F(MainWindowTexts, TheStartAndPauseButtonsFollowTheRunInTheLanguage) {
    SaveSettings(app.Settings);
    // No sink is given, so a greeting would come up as a modal box with nobody to close it. The
    // settings saved above prevent that.
    sonavis::MainWindow& window = Open({}, {});
    auto* start = Child<QPushButton>(window, "startButton");
    auto* pause = Child<QPushButton>(window, "pauseButton");
    EXPECT_EQ(start->text(), Expected("Начать", "Start"));
    window.StartOrStop();
    EXPECT_EQ(start->text(), Expected("Прекратить", "Stop"));
    EXPECT_EQ(pause->text(), Expected("Пауза", "Pause"));
    window.PauseOrResume();
    EXPECT_EQ(pause->text(), Expected("Продолжить", "Continue"));
    // Taken while paused, when the pause button carries "Continue" in place of "Pause".
    EXPECT_TRUE(ClippedTexts(window).empty()) << Listed(ClippedTexts(window));
    window.StartOrStop();
    EXPECT_EQ(start->text(), Expected("Начать", "Start"));
}

// What the window can say in a message, and the texts the run's lines are made of.
TEST_F(MainWindowTexts, TheMessagesSpeakTheLanguage) {
    // One file exists but holds no program, the other is never created, so the two cases fail in
    // different ways. The temporary stream closes at the end of its statement, and the contents
    // are on disk before a window reads them.
    const std::string notAProgram = Path("notes.snv");
    std::ofstream(notAProgram) << "not a program";
    const std::string missing = Path("missing.snv");
    // A message comes either while the window is being built, in which case act does nothing, or
    // from act itself. Most cases quote no file name and leave path out, which is why it stands
    // last with a default.
    const struct {
        const char* name;
        // Runs before the window is built and decides what it finds at the settings path: nothing,
        // a saved file or a directory.
        std::function<void()> prepare;
        std::string programFile;
        std::function<void(sonavis::MainWindow&)> act;
        const char* russian; // the message's start in Russian
        const char* english;
        std::string path = {}; // a file name the message quotes, as written
    } cases[] = {
        {"the first start",
         [] {},
         {},
         [](sonavis::MainWindow&) {},
         "Здравствуйте\n\nСейчас будет запущена",
         "Hello\n\nThis program stimulates the brain"},
        {"about",
         [this] { SaveSettings(app.Settings); },
         {},
         [](sonavis::MainWindow& window) {
             QTest::mouseClick(Child<QToolButton>(window, "aboutButton"), Qt::LeftButton);
         },
         "Сонавис 2.5\n\n",
         "Sonavis 2.5\n\n"},
        {"no sound stimulation",
         [this] { SaveSettings(app.Settings); },
         {},
         [this](sonavis::MainWindow& window) {
             // Set in act, when the window already stands. 0 means that no method is chosen, and
             // the window answers with a message instead of a dialog.
             Settings.AudioEffect = 0;
             window.OpenSoundEffectDialog();
         },
         "Метод аудиовоздействия не выбран",
         "No sound stimulation chosen"},
        {"no visual stimulation",
         [this] { SaveSettings(app.Settings); },
         {},
         [this](sonavis::MainWindow& window) {
             Settings.VideoEffect = 0;
             window.OpenVisualEffectDialog();
         },
         "Метод видеовоздействия не выбран",
         "No visual stimulation chosen"},
        {"not a program", [this] { SaveSettings(app.Settings); }, notAProgram, [](sonavis::MainWindow&) {},
         "Файл имеет неизвестный формат\n\n«", "The file has an unknown format\n\n“", notAProgram},
        {"a missing program", [this] { SaveSettings(app.Settings); }, missing, [](sonavis::MainWindow&) {}, "Файл «",
         "The file “", missing},
        {"a settings file that is no file",
         [] { std::filesystem::create_directories(SettingsFilePath()); },
         {},
         [](sonavis::MainWindow&) {},
         "Файл настроек «",
         "The settings file “",
         SettingsFilePath()},
        {"the language chosen",
         [this] { SaveSettings(app.Settings); },
         {},
         [](sonavis::MainWindow& window) { Child<QMenu>(window, "languageMenu")->actions().at(2)->trigger(); },
         "Язык сменится при следующем запуске.",
         "The language will change the next time Sonavis starts."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins as a first start, with nothing at the settings path, until its prepare
        // saves a file. A file or directory left by the case before would change which message
        // comes.
        std::filesystem::remove_all(SettingsFilePath());
        ResetSettings();
        // ResetSettings has just undone what SetUp set, so the flag is set again before prepare
        // can save it.
        Settings.FlashingLightWarningRead = 1;
        c.prepare();
        std::vector<SinkMessage> messages;
        // Not built through Open: the messages go to the sink and nothing is measured on the
        // screen, so the window need not be exposed.
        window_ = std::make_unique<sonavis::MainWindow>(app, c.programFile, Quiet(), Into(messages));
        c.act(*window_);
        // Exactly one: a second message, such as an unwanted greeting, is a failure too. It is an
        // ASSERT because the lines below read messages[0].
        ASSERT_EQ(messages.size(), 1u);
        const QString text = QString::fromStdString(messages[0].text);
        // Only the beginning is compared, as the message goes on with details; a quoted path is
        // looked for separately.
        EXPECT_TRUE(text.startsWith(Expected(c.russian, c.english))) << messages[0].text;
        if (!c.path.empty()) {
            EXPECT_TRUE(text.contains(QString::fromStdString(c.path))) << messages[0].text;
        }
        if (WindowsInEnglish()) {
            // The path is quoted as written and may have Cyrillic of its own, from the temporary
            // folder for one, so it is taken out before the check. remove works on a copy; text
            // itself stays whole.
            EXPECT_FALSE(HasCyrillic(QString(text).remove(QString::fromStdString(c.path)))) << messages[0].text;
            EXPECT_FALSE(HasCyrillic(QString::fromStdString(messages[0].caption))) << messages[0].caption;
        }
        window_.reset();
    }
    std::filesystem::remove_all(SettingsFilePath());

    // The lines made from numbers: the language's own decimal mark.
    EXPECT_EQ(
        ScreenLimitText(4500, 59.94),
        Expected("Частота 45,00 Гц выше половины частоты обновления экрана (59,94 Гц): свет не мигает, а горит ровно",
                 "45.00 Hz is above half the screen refresh rate (59.94 Hz): the light does not flash but stays "
                 "on steadily"));
    // The times are in milliseconds: 185000 is 185 seconds, shown as 3:05, and 415000 is 415
    // seconds, shown as 6:55. Seconds keep two digits, minutes do not.
    RunTime time;
    time.running = true;
    time.elapsedMs = 185000;
    time.remainingMs = 415000;
    EXPECT_EQ(QString::fromStdString(RunTimeText(time)), Expected("3:05 / осталось 6:55", "3:05 / left 6:55"));
    // The second field is the cause in the words it came with, so only the beginning of the
    // message is compared with a translation.
    const std::string trouble = TroubleMessage({WorkerFailure::SoundLost, "Connection refused"});
    EXPECT_TRUE(QString::fromStdString(trouble).startsWith(
        Expected("Связь со звуковым сервером потеряна", "The connection to the sound server was lost")))
        << trouble;
    if (WindowsInEnglish()) {
        EXPECT_FALSE(HasCyrillic(QString::fromStdString(trouble))) << trouble;
    }
}

// The boxes the window shows itself: their texts fit, and Qt's own buttons speak the
// language too.
TEST_F(MainWindowTexts, TheWindowsBoxesAndTheirButtonsSpeakTheLanguage) {
    // Must come before the window is built: a first-start greeting would open a real box before
    // any answer has been arranged.
    SaveSettings(app.Settings);
    sonavis::MainWindow& window = Open({}, {}); // real message boxes
    // Holds copies of what a box showed, because the box is already closed when the checks read
    // them.
    struct Seen {
        QString title;
        std::vector<ShownText> texts;
        std::vector<ShownText> clipped;
        std::vector<QString> buttons;
    };
    // Call this before the action that opens the box. That action does not return until the box is
    // closed, so the timer has to fire inside the box's own event loop to read it and press a
    // button. Seen is held by reference and must still exist then. If no message box is up, Seen
    // stays empty and the title check fails.
    const auto answer = [](Seen& seen, QMessageBox::StandardButton press) {
        QTimer::singleShot(100, [&seen, press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen.title = box->windowTitle();
            seen.texts = ShownTexts(*box);
            seen.clipped = ClippedTexts(*box);
            for (QAbstractButton* button : box->buttons())
                seen.buttons.push_back(ReadText(button->text()));
            // Comes last, since the click closes the box. The button asked for must be one the box
            // has, or button() gives null.
            box->button(press)->click();
        });
    };
    // Unlike the check of the main window, this one allows no exceptions: neither box has a
    // program's name or a list of languages to show.
    const auto noRussian = [](const Seen& seen) {
        std::vector<ShownText> russian;
        for (const ShownText& text : seen.texts)
            if (HasCyrillic(text.text)) russian.push_back(text);
        return russian;
    };

    Seen about;
    answer(about, QMessageBox::Ok);
    QTest::mouseClick(Child<QToolButton>(window, "aboutButton"), Qt::LeftButton);
    EXPECT_EQ(about.title, Expected("О программе", "About"));
    // "OK" is the same in both languages, so it is compared without Expected.
    EXPECT_EQ(about.buttons, std::vector<QString>{QStringLiteral("OK")});
    EXPECT_TRUE(about.clipped.empty()) << Listed(about.clipped);
    if (WindowsInEnglish()) {
        EXPECT_TRUE(noRussian(about).empty()) << Listed(noRussian(about));
    }

    // The flashing-light warning before a run with light: "Нет" leaves it unstarted.
    Settings.FlashingLightWarningRead = 0;
    // SetUp turned the light off and marked the warning as read; both have to be undone for the
    // question to come up.
    Settings.VideoEffect = 1;
    Seen warning;
    answer(warning, QMessageBox::No);
    window.StartOrStop();
    EXPECT_EQ(RunStatus, RunState::Stopped);
    EXPECT_EQ(warning.title, Expected("Меры безопасности", "Safety Precautions"));
    // Which buttons there are matters, not their order. Both lists are sorted by the same rule, so
    // in English each becomes "No", "Yes".
    std::vector<QString> buttons = warning.buttons;
    std::sort(buttons.begin(), buttons.end());
    std::vector<QString> expected = {Expected("Да", "Yes"), Expected("Нет", "No")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(buttons, expected);
    EXPECT_TRUE(warning.clipped.empty()) << Listed(warning.clipped);
    if (WindowsInEnglish()) {
        EXPECT_TRUE(noRussian(warning).empty()) << Listed(noRussian(warning));
    }
    if (!WindowsInEnglish()) {
        // kFlashingLightQuestion is the Russian text, so only the Russian run can compare with it.
        // Some single text in the box must equal the whole question, and both sides pass through
        // ReadText so that they are compared in the same form.
        bool whole = false;
        for (const ShownText& text : warning.texts)
            whole = whole || text.text == ReadText(QString::fromUtf8(kFlashingLightQuestion));
        EXPECT_TRUE(whole) << Listed(warning.texts);
    }
}

// The names the editor and the lists show follow the language; what files store, what
// playback matches and what sonavis-cli prints stay the Russian originals.
class ShownNames : public OwnedStateTest {};

// Needs no window: it asks the naming functions directly. The stored names come first and are
// compared without Expected, because they must be the same in both runs; the shown ones follow.
TEST_F(ShownNames, FollowTheLanguageWhileTheStoredOnesStayRussian) {
    const std::vector<ProgramParameter>& table = DefaultParameters();
    EXPECT_EQ(Utf8FromCp1251(table[kParamFreq].Name), "Частота воздействия");
    EXPECT_EQ(Utf8FromCp1251(table[kParamCirclesWidth].Units), "Тч.");
    EXPECT_STREQ(KindTitle(SoundEffectNames(), 1), "1. Бинауральные биения");
    // Goes through the whole table, so a parameter added without an English name or unit is caught
    // by the Cyrillic left in it. In Russian the shown text must equal the stored one once that is
    // converted from CP1251.
    for (const ProgramParameter& parameter : table) {
        const QString name = QString::fromStdString(ShownParameterName(parameter));
        const QString units = QString::fromStdString(ShownUnits(parameter));
        if (WindowsInEnglish()) {
            EXPECT_FALSE(HasCyrillic(name)) << name.toStdString();
            EXPECT_FALSE(HasCyrillic(units)) << units.toStdString();
        } else {
            EXPECT_EQ(name.toStdString(), Utf8FromCp1251(parameter.Name));
            EXPECT_EQ(units.toStdString(), Utf8FromCp1251(parameter.Units));
        }
        // Checked in English only; the Russian choices have no stored text here to be compared
        // with.
        for (const std::string& item : DiscreteChoices(parameter)) {
            if (WindowsInEnglish()) {
                EXPECT_FALSE(HasCyrillic(QString::fromStdString(item))) << item;
            }
        }
    }
    // Exact pairs, for what the loop cannot see: a wrong English text has no Cyrillic in it and
    // would pass there.
    EXPECT_EQ(QString::fromStdString(ShownParameterName(table[kParamFMOffset])),
              Expected("Частотная модуляция: Смещение базовой частоты", "Frequency modulation: Frequency deviation"));
    EXPECT_EQ(QString::fromStdString(ShownUnits(table[kParamCirclesInterval])), Expected("Тч.", "px"));
    EXPECT_EQ(QString::fromStdString(DiscreteChoices(table[kParamBackSound]).at(1)),
              Expected("1. WAV - файл", "1. WAV file"));
    EXPECT_EQ(ShownKindTitle(VisualEffectNames(), 2), Expected("2. Дискретный стробоскоп", "2. On/off strobe"));
    // A parameter the program does not know is shown as its file names it.
    ProgramParameter own;
    // This name is not in the table, so no translation can be found for it. It must come back
    // unchanged in both languages, only converted from CP1251 to UTF-8.
    own.Name = Cp1251FromUtf8("Своё");
    EXPECT_EQ(ShownParameterName(own), "Своё");

    // A new program is named in the language; the undo steps are named in it too.
    NewProgram(app.Program);
    // The new program's name is held in CP1251 in either language, so the English one is converted
    // as well.
    EXPECT_EQ(QString::fromStdString(Utf8FromCp1251(CurrentProgram.Name)),
              Expected("Моя программа воздействия", "My stimulation program"));
    ProgramHistory history{app.Program};
    // Taken before the edit, since Record is given the state to go back to. Adding 10 to the
    // present length makes the edit a real change whatever length a new program has.
    const ProgramState before = CaptureProgram(app.Program);
    SetProgramLong(app.Program, CurrentProgram.Long + 10);
    history.Record(before, edit_step::kLength);
    EXPECT_EQ(QString::fromStdString(history.UndoName()), Expected("изменение длительности", "Change Duration"));
    // Replaces the lengthened program with a new one, so the edit does not stay behind in app.
    NewProgram(app.Program);
}

} // namespace
