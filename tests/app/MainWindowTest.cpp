/*
 * Drives the main window through its child widgets and checks the settings, messages, files and
 * help windows that result. The fixture puts settings and status back to their initial values and
 * removes the settings file before each test. A window takes over the state it finds while it is
 * being built, so a test that depends on a starting value or on a settings file must put it in
 * place first. Messages go to a sink passed to the constructor, which lets a test read them
 * without a box waiting for an answer. Widgets are found by object name, so renaming one breaks
 * the tests that use it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <filesystem>
#include <fstream>

#include "FindChild.h"
#include "OwnedState.h"
#include "app/DesktopRegistration.h"
#include "app/MainWindow.h"
#include "audio/FileOutput.h"
#include "core/Language.h"
#include "core/ProgramFileMessages.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "ui/audio/AudioDialogs.h"
#include "ui/help/HelpWindow.h"
#include "ui/video/VideoDialogs.h"

using namespace sonavis;

namespace {

// Hands over a factory and not an output: each call of the lambda builds a separate one. The
// lambda captures nothing, so it may outlive this function.
WaveOutputFactory Quiet() {
    return [] { return MakeFileOutput(FileOutputOptions{"", true, nullptr, false}); };
}

// The fixture has the same name as the class under test. Inside this namespace the bare name means
// the fixture, so the window's type has to be written sonavis::MainWindow.
class MainWindow : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        // A start without this file counts as the first one and brings a greeting, so a file left
        // by an earlier test would change which messages the next test sees.
        std::filesystem::remove(SettingsFilePath());
        ResetSettings();
        ResetStatus();
        NewProgram(app.Program);
    }
    void TearDown() override {
        // The window is destroyed first, so nothing of it is alive while the state it was built on
        // is reset.
        window_.reset();
        ResetSettings();
        ResetStatus();
    }
    // The new window is built before the old one is destroyed, because the assignment comes last.
    // A test that must not have both alive calls window_.reset() beforehand. The returned
    // reference holds until window_ is next replaced or reset.
    sonavis::MainWindow& Open(const std::string& programFile = {}) {
        window_ = std::make_unique<sonavis::MainWindow>(app, programFile, Quiet(), Record());
        return *window_;
    }
    // Keeps the text of the last message instead of showing a box.
    MessageSink Record() {
        // The sink captures this, so it must not be called once the fixture is gone; TearDown
        // drops the window before that. The caption is discarded, so tests that check captions use
        // Intercept.
        return [this](const std::string& text, const std::string&) { lastMessage = text; };
    }
    std::unique_ptr<sonavis::MainWindow> window_;
    // Empty when a test begins, as gtest builds a new fixture object for each one. A later message
    // overwrites an earlier one.
    std::string lastMessage;
};

// The frequency is held in hundredths of a hertz: 780 shows as 07.80 in the edit and as 780 on the
// slider. The test changes one control at a time and reads the setting and the other control, so a
// link missing in either direction shows.
TEST_F(MainWindow, FrequencyControlsStayInStep) {
    sonavis::MainWindow& w = Open();
    EXPECT_EQ(Child<QLineEdit>(w, "freqEdit")->displayText(), QStringLiteral("07.80"));
    EXPECT_EQ(Child<QSlider>(w, "freqSlider")->value(), 780);

    // With the text selected, the keys replace 07.80 rather than being added to it. No Enter
    // follows, so the setting and the slider have to take the value while it is typed.
    Child<QLineEdit>(w, "freqEdit")->selectAll();
    QTest::keyClicks(Child<QLineEdit>(w, "freqEdit"), QStringLiteral("12.34"));
    EXPECT_EQ(Settings.Freq, 1234);
    EXPECT_EQ(Child<QSlider>(w, "freqSlider")->value(), 1234);

    Child<QSlider>(w, "freqSlider")->setValue(5);
    EXPECT_EQ(Settings.Freq, 5);
    EXPECT_EQ(Child<QLineEdit>(w, "freqEdit")->displayText(), QStringLiteral("00.05"));

    // Writing the setting directly puts the step at the end of its range: 9999 does not go up, and
    // 1 below does not go down.
    Settings.Freq = 9999;
    w.StepFreqUp();
    EXPECT_EQ(Settings.Freq, 9999);
    Settings.Freq = 1;
    w.StepFreqDown();
    EXPECT_EQ(Settings.Freq, 1);
    // The click steps by one hundredth, from the 1 left in the setting to 2.
    QTest::mouseClick(Child<QToolButton>(w, "freqUp"), Qt::LeftButton);
    EXPECT_EQ(Settings.Freq, 2);
    EXPECT_EQ(Child<QLineEdit>(w, "freqEdit")->displayText(), QStringLiteral("00.02"));

    Settings.Freq = 0; // only a program file brings this
    // The correction reaches the setting as well as the display: 0 lies below the range, so both
    // the setting and the slider end at 1.
    w.ShowFreq();
    EXPECT_EQ(Settings.Freq, 1);
    EXPECT_EQ(Child<QSlider>(w, "freqSlider")->value(), 1);
    // This text is padded with a space where the edit shows a leading zero.
    EXPECT_EQ(FreqText(780), QStringLiteral(" 7.80"));
    // The result keeps four digits, so the last digit of 12345 is dropped and 12.34 remains.
    EXPECT_EQ(FreqText(12345), QStringLiteral("12.34"));
}

TEST(ScreenLimitText, BothFiguresInRussianForm) {
    EXPECT_EQ(ScreenLimitText(4500, 60),
              QStringLiteral("Частота 45,00 Гц выше половины частоты обновления экрана (60 Гц): свет не мигает, "
                             "а горит ровно"));
    // The frequency keeps two decimals, while the refresh rate is shown with no more than it
    // needs: 60, 74,5 or 59,94. Half of 59,94 is 29,97, so 30,01 is just above the limit the text
    // speaks of.
    EXPECT_TRUE(ScreenLimitText(3001, 59.94).contains(QStringLiteral("30,01 Гц")));
    EXPECT_TRUE(ScreenLimitText(3001, 59.94).contains(QStringLiteral("(59,94 Гц)")));
    EXPECT_TRUE(ScreenLimitText(9999, 144).contains(QStringLiteral("99,99 Гц")));
    EXPECT_TRUE(ScreenLimitText(9999, 144).contains(QStringLiteral("(144 Гц)")));
    EXPECT_TRUE(ScreenLimitText(5000, 74.5).contains(QStringLiteral("(74,5 Гц)")));
}

TEST_F(MainWindow, MinutesAndTheirStartUpRounding) {
    Settings.Long = 90000; // by hand in the settings file: shows 2 minutes
    sonavis::MainWindow& w = Open();
    EXPECT_EQ(Child<QSpinBox>(w, "minutesEdit")->value(), 2);
    // Long counts milliseconds. The rounded value is written back at the start, so one and a half
    // minutes becomes 2 * 60000 = 120000.
    EXPECT_EQ(Settings.Long, 120000u);
    Child<QSpinBox>(w, "minutesEdit")->setValue(15);
    EXPECT_EQ(Settings.Long, 900000u);
    Child<QSpinBox>(w, "minutesEdit")->setValue(0);
    EXPECT_EQ(Settings.Long, 0u);
    window_.reset();
    // Two and a half minutes gives 2, and one and a half gave 2 above: halves go to the even
    // minute. Rounding halves up would show 3 here.
    Settings.Long = 150000;
    EXPECT_EQ(Child<QSpinBox>(Open(), "minutesEdit")->value(), 2);
}

TEST_F(MainWindow, ListsSetTheirSettingsOnTheUsersChoice) {
    // Set before the window is made, as the box takes its index from the setting at that point.
    // Index and setting are the same number, here from 0 to 13.
    Settings.BackSound = 12;
    sonavis::MainWindow& w = Open();
    EXPECT_EQ(Child<QComboBox>(w, "backgroundSoundBox")->currentIndex(), 12);
    EXPECT_EQ(Child<QComboBox>(w, "backgroundSoundBox")->count(), 14);
    EXPECT_EQ(Child<QComboBox>(w, "backgroundSoundBox")->currentText(), QStringLiteral("12. Раскаты грома"));
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is emitted
    // by hand. The emission does not itself move the box, so the settings have to come from the
    // signal's argument.
    Child<QComboBox>(w, "soundEffectBox")->activated(3);
    Child<QComboBox>(w, "visualEffectBox")->activated(0);
    Child<QComboBox>(w, "backgroundSoundBox")->activated(2);
    EXPECT_EQ(Settings.AudioEffect, 3);
    EXPECT_EQ(Settings.VideoEffect, 0);
    EXPECT_EQ(Settings.BackSound, 2);
}

TEST_F(MainWindow, EffectSettingsNeedAnEffect) {
    sonavis::MainWindow& w = Open();
    // Effect 0 has no settings to show, so a message is given. The value changes after the window
    // is made, which means it has to be read when the dialog is asked for.
    Settings.AudioEffect = 0;
    w.OpenSoundEffectDialog();
    EXPECT_EQ(lastMessage, kNoAudioEffectMessage);
    Settings.VideoEffect = 0;
    w.OpenVisualEffectDialog();
    EXPECT_EQ(lastMessage, kNoVideoEffectMessage);

    // Effects are counted from 1 and tabs from 0, so page 3 leaves just the tab at index 2
    // visible, and that tab must also be the current one.
    Child<SoundEffectDialog>(w)->ShowOnlyPage(3);
    QTabWidget* pages = Child<QTabWidget>(*Child<SoundEffectDialog>(w), "pages");
    for (int i = 0; i < pages->count(); ++i)
        EXPECT_EQ(pages->isTabVisible(i), i == 2) << i;
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("Частотная модуляция"));
    Child<VisualEffectDialog>(w)->ShowOnlyPage(2);
    QTabWidget* videoPages = Child<QTabWidget>(*Child<VisualEffectDialog>(w), "pages");
    EXPECT_EQ(videoPages->tabText(videoPages->currentIndex()), QStringLiteral("Дискретный стробоскоп"));
}

TEST_F(MainWindow, AProgramNamedOnTheCommandLine) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("p.snv")).toStdString();
    CurrentProgram.FileName = path;
    CurrentProgram.Name = Cp1251FromUtf8("Evening");
    SaveProgram(app.Program);
    // Starting a new program after the save means that the name read below has to come from the
    // file.
    NewProgram(app.Program);
    sonavis::MainWindow& w = Open(path);
    EXPECT_TRUE(ProgramInUse);
    // Tick is called by hand, so the label can be read at once without waiting on the event loop.
    w.Tick();
    EXPECT_EQ(Child<QLabel>(w, "programNameLabel")->text(), QStringLiteral("Evening"));
    window_.reset();

    // The first part left this true. Clearing it lets the check after the bad file show that a
    // failed load does not set it.
    ProgramInUse = false;
    NewProgram(app.Program);
    const std::string bad = dir.filePath(QStringLiteral("bad.snv")).toStdString();
    // The length has to be given because the bytes contain zeros, and a plain C string would end
    // at the first of them. The temporary stream is closed at the end of the statement, so the
    // file is complete before the window reads it.
    std::ofstream(bad) << std::string("\x04\0\0\0abcd", 8);
    window_ = std::make_unique<sonavis::MainWindow>(app, bad, Quiet(), Record());
    EXPECT_FALSE(ProgramInUse);
    EXPECT_EQ(lastMessage, NotAProgramMessage(bad));
    window_->Tick();
    EXPECT_EQ(Child<QLabel>(*window_, "programNameLabel")->text(), QStringLiteral("Не используется"));
}

TEST_F(MainWindow, ClosingSavesTheSettings) {
    sonavis::MainWindow& w = Open();
    Child<QSpinBox>(w, "minutesEdit")->setValue(3);
    w.show();
    w.close();
    ASSERT_TRUE(std::filesystem::exists(SettingsFilePath()));
    // With the settings in memory reset, the 180000 found below, three minutes, has to come from
    // the file written at closing.
    ResetSettings();
    EXPECT_TRUE(LoadSettings(app.Settings));
    EXPECT_EQ(Settings.Long, 180000u);
}

// The help windows on the screen.
std::vector<QWidget*> ShownHelpWindows() {
    // Goes through the application's top-level windows and returns them all, so a test can tell
    // one help window from two. The pointers are not owned and last only as long as the windows
    // do.
    std::vector<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("helpWindow") && window->isVisible()) shown.push_back(window);
    return shown;
}

struct ShownMessage {
    std::string caption;
    std::string text;
    bool helpShown; // the help window was already on the screen
};

// Takes the window's messages in place of message boxes, noting what was on the screen.
MessageSink Intercept(std::vector<ShownMessage>& messages) {
    // The list is held by reference, so the sink must not be called after the list is gone. What
    // is on the screen is noted during the call, before the window can go on with its start.
    return [&messages](const std::string& text, const std::string& caption) {
        messages.push_back({caption, text, !ShownHelpWindows().empty()});
    };
}

// Files meant to break the window at its start: a FIFO once kept it from ever showing.
TEST_F(MainWindow, HostileFilesAtTheStartGiveOneMessageEach) {
    SaveSettings(app.Settings); // not the first start: no greeting among the messages
    QTemporaryDir dir;
    const std::string fifo = dir.filePath(QStringLiteral("fifo.snv")).toStdString();
    const std::string device = dir.filePath(QStringLiteral("device.snv")).toStdString();
    const std::string big = dir.filePath(QStringLiteral("big.snv")).toStdString();
    // Opening a FIFO to read normally waits for a writer, and there is none here, so the file's
    // kind has to be found out without such a wait.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link has an ordinary program name but leads to a device that never ends, so the check
    // has to look at the link's target.
    std::filesystem::create_symlink("/dev/zero", device);
    {
        // The file begins as a properly saved program and is then stretched to 64 * 1048576 + 1
        // bytes, one over the limit, so its size is what gets it refused.
        CurrentProgram.FileName = big;
        SaveProgram(app.Program);
        NewProgram(app.Program);
        std::filesystem::resize_file(big, (64u << 20) + 1); // sparse
    }
    const struct {
        std::string path;
        const char* says;
    } cases[] = {{fifo, "не обычный файл"}, {device, "не обычный файл"}, {big, "больше 64 МБ"}};
    for (const auto& c : cases) {
        std::vector<ShownMessage> messages;
        window_ = std::make_unique<sonavis::MainWindow>(app, c.path, Quiet(), Intercept(messages));
        ASSERT_EQ(messages.size(), 1u) << c.path;
        EXPECT_NE(messages[0].text.find(c.path), std::string::npos) << messages[0].text;
        EXPECT_NE(messages[0].text.find(c.says), std::string::npos) << messages[0].text;
        EXPECT_FALSE(ProgramInUse) << c.path;
        // The window goes before the list its sink writes to, which ends with this round of the
        // loop.
        window_.reset();
    }

    // A FIFO in the settings file's place: the initial settings and one message.
    std::filesystem::remove(SettingsFilePath());
    // mkfifo fails when the path is taken, so the file saved above had to be removed first. The
    // FIFO still counts as a settings file, and so no greeting joins the one message.
    ASSERT_EQ(::mkfifo(SettingsFilePath().c_str(), 0600), 0);
    Settings.Freq = 1234; // what a hung read would have left
    ResetSettings();
    std::vector<ShownMessage> messages;
    window_ = std::make_unique<sonavis::MainWindow>(app, std::string(), Quiet(), Intercept(messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("начальные настройки"), std::string::npos) << messages[0].text;
    EXPECT_EQ(Settings.Freq, 780);
    window_.reset();
    // TearDown leaves this path alone, so the FIFO is taken away here and cannot hold up a later
    // reader.
    std::filesystem::remove(SettingsFilePath());
}

TEST_F(MainWindow, TheFirstStartGreetsAndThenOpensTheHelp) {
    std::vector<ShownMessage> messages;
    window_ = std::make_unique<sonavis::MainWindow>(app, std::string(), Quiet(), Intercept(messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Сонавис");
    EXPECT_EQ(messages[0].text, kFirstStartGreeting);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(messages[0].text.rfind("Здравствуйте\n\nСейчас будет запущена", 0), 0u);
    EXPECT_NE(messages[0].text.find("программа для аудио/видеостимуляции мозга."), std::string::npos);
    EXPECT_FALSE(messages[0].helpShown) << "the greeting comes first";

    const auto help = ShownHelpWindows();
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0]->findChild<QTextBrowser*>()->source(), QUrl(QString::fromLatin1(kHelpContentsUrl)));
}

TEST_F(MainWindow, ALaterStartShowsNeitherGreetingNorHelpAndRegistersWithTheDesktop) {
    SaveSettings(app.Settings); // the main window has been closed once
    std::vector<ShownMessage> messages;
    window_ = std::make_unique<sonavis::MainWindow>(app, std::string(), Quiet(), Intercept(messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(ShownHelpWindows().empty());

    // Nothing but the constructor has run so far, so the entry must have been written during the
    // start.
    QFile entry(UserDataHome() + QStringLiteral("/applications/example.lorvant.Sonavis.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The entry names the running binary, here the test program. In a desktop entry %f stands for
    // a single file name.
    EXPECT_TRUE(entry.readAll().contains("Exec=" + QApplication::applicationFilePath().toUtf8() + " %f"));
}

TEST_F(MainWindow, TheHelpButtonOpensOneHelpWindowAndBringsItBack) {
    // With settings saved the start does not open the help by itself, so the window counted below
    // is the button's doing.
    SaveSettings(app.Settings);
    sonavis::MainWindow& w = Open();
    QTest::mouseClick(Child<QToolButton>(w, "helpButton"), Qt::LeftButton);
    auto help = ShownHelpWindows();
    ASSERT_EQ(help.size(), 1u);
    QWidget* window = help[0];
    auto* browser = window->findChild<QTextBrowser*>();
    EXPECT_EQ(browser->source(), QUrl(QString::fromLatin1(kHelpContentsUrl)));

    // The reader moves on and puts the window away; the button brings it back as it was.
    browser->setSource(QUrl(QStringLiteral("qrc:/help/visual.html")));
    // Qt still counts a minimized window as visible, so the search below would list it beside a
    // second one. One result with the same pointer shows that the window was reused.
    window->showMinimized();
    QTest::mouseClick(Child<QToolButton>(w, "helpButton"), Qt::LeftButton);
    help = ShownHelpWindows();
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0], window);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(browser->source().path(), QStringLiteral("/help/visual.html"));
}

TEST_F(MainWindow, TheAboutBoxNamesVersionAddressesAndMaker) {
    SaveSettings(app.Settings);
    std::vector<ShownMessage> messages;
    window_ = std::make_unique<sonavis::MainWindow>(app, std::string(), Quiet(), Intercept(messages));
    QTest::mouseClick(Child<QToolButton>(*window_, "aboutButton"), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "О программе");
    // Blank lines divide the text into four parts. Their number is asserted because they are
    // indexed afterwards.
    const QStringList lines = QString::fromStdString(messages[0].text).split(QStringLiteral("\n\n"));
    ASSERT_EQ(lines.size(), 4) << messages[0].text;
    EXPECT_EQ(lines[0], QStringLiteral("Сонавис 2.5"));
    EXPECT_EQ(lines[1], QString::fromLatin1(kMakerWebSite));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("@lorvant.example")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Lorvant, ")));

    // The label shows the same address and hands it to the desktop's opener.
    EXPECT_TRUE(Child<QLabel>(*window_, "webSiteLabel")
                    ->text()
                    .contains(QStringLiteral("href=\"%1\"").arg(QString::fromLatin1(kMakerWebSite))));
}

TEST_F(MainWindow, TheLanguageChosenIsKeptForTheNextStartAndNothingElseChanges) {
    Settings.Language = kLanguageRussian;
    // This differs from the initial 780, so a language choice that saved initial values over the
    // file would be noticed.
    Settings.Freq = 1234;
    Settings.AudioEffect = 3;
    SaveSettings(app.Settings);
    std::vector<ShownMessage> messages;
    window_ = std::make_unique<sonavis::MainWindow>(app, std::string(), Quiet(), Intercept(messages));
    auto* menu = Child<QMenu>(*window_, "languageMenu");
    EXPECT_EQ(menu->title(), QStringLiteral("Язык"));
    EXPECT_EQ(Child<QToolButton>(*window_, "languageButton")->toolTip(), QStringLiteral("Язык"));
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 3);
    // The two languages by their own names.
    EXPECT_EQ(items[0]->text(), QStringLiteral("Как на рабочем столе"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Русский"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("English"));
    // Lists every ticked entry, so comparing it with a single index also proves that no other
    // entry is ticked.
    const auto checked = [&items] {
        std::vector<int> which;
        for (int i = 0; i < items.size(); ++i)
            if (items[i]->isChecked()) which.push_back(i);
        return which;
    };
    EXPECT_EQ(checked(), std::vector<int>{1}) << "the setting's choice";

    QTest::mouseClick(Child<QToolButton>(*window_, "languageButton"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); })) << "the button opens the menu";
    // Item 1 is in force at first, so the order 2, 0, 1 makes each step a real change with its own
    // message. It ends on item 1, which the check after the loop chooses again.
    const struct {
        int item;
        uint8_t stored;
    } cases[] = {{2, kLanguageEnglish}, {0, kLanguageOfDesktop}, {1, kLanguageRussian}};
    for (const auto& c : cases) {
        messages.clear();
        items[c.item]->trigger();
        EXPECT_EQ(Settings.Language, c.stored) << c.item;
        EXPECT_EQ(checked(), std::vector<int>{c.item});
        ASSERT_EQ(messages.size(), 1u) << c.item;
        EXPECT_EQ(messages[0].caption, "Язык");
        EXPECT_EQ(messages[0].text, "Язык сменится при следующем запуске.");
        // Saved at once, beside the other settings as they were.
        ResetSettings();
        ASSERT_TRUE(LoadSettings(app.Settings));
        EXPECT_EQ(Settings.Language, c.stored) << c.item;
        EXPECT_EQ(Settings.Freq, 1234);
        EXPECT_EQ(Settings.AudioEffect, 3);
        // The windows keep their language until the next start.
        EXPECT_EQ(InstalledLanguage(), UiLanguage::Russian);
        EXPECT_EQ(window_->windowTitle(), QStringLiteral("Сонавис"));
        EXPECT_EQ(Child<QPushButton>(*window_, "startButton")->text(), QStringLiteral("Начать"));
        EXPECT_EQ(Child<QComboBox>(*window_, "soundEffectBox")->currentText(),
                  QStringLiteral("3. Частотная модуляция"));
    }
    // The choice already in force: nothing to tell.
    messages.clear();
    // Triggering a checkable action by itself would flip its tick, so the tick that stays shows
    // the entries act as an exclusive choice.
    items[1]->trigger();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(checked(), std::vector<int>{1});
    // trigger() acts on the action without going through the menu, so the popup opened by the
    // click has to be closed by hand.
    menu->hide();
}

} // namespace
