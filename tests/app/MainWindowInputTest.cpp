// The main window's controls as a user types and presses keys: the frequency field,
// an emptied minutes field, a held key on the start button, Qt's own texts in Russian.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>

#include "FindChild.h"
#include "OwnedState.h"
#include "TestDisplay.h"
#include "app/KeyRepeatGuard.h"
#include "app/MainWindow.h"
#include "audio/FileOutput.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"
#include "ui/widgets/ReadableColours.h"

using namespace sonavis;

namespace {

class MainWindowInput : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        ResetSettings();
        Settings.FlashingLightWarningRead = 1; // the safety question has its own test
        ResetStatus();
        NewProgram(app.Program);
        SaveSettings(app.Settings); // not a first start: no greeting
        window_ = std::make_unique<sonavis::MainWindow>(
            app, std::string(),
            [] {
                return MakeFileOutput(FileOutputOptions{"", true, nullptr, false});
            },
            [](const std::string&, const std::string&) {});
    }
    void TearDown() override {
        window_.reset();
        std::filesystem::remove(SettingsFilePath());
        ResetSettings();
        ResetStatus();
    }
    std::unique_ptr<sonavis::MainWindow> window_;
};

TEST(FreqFromTyping, WholeHertzBeforeThePoint) {
    const struct {
        const char* typed;
        int32_t freq;
    } cases[] = {{"5", 500},
                 {"7.8", 780},
                 {"7.80", 780},
                 {"12.34", 1234},
                 {"12", 1200},
                 {"0.01", 1},
                 {"99.99", 9999},
                 {".5", 50},
                 {"7,8", 780},
                 {"", 0},
                 {"1.234", 0},
                 {"a", 0},
                 {"07.80", 780},
                 {"099", 9900},
                 // Above the range: whole hertz still, for the window to refuse.
                 {"100", 10000},
                 {"1234", 123400},
                 {"123.4", 12340}};
    for (const auto& c : cases)
        EXPECT_EQ(FreqFromTyping(QString::fromLatin1(c.typed)), c.freq) << c.typed;
}

TEST_F(MainWindowInput, TypedFrequencyFillsTheWholeHertzFromTheRight) {
    auto* field = Child<QLineEdit>(*window_, "freqEdit");
    field->setFocus();
    const struct {
        const char* typed;
        int32_t freq;
        const char* shown;
    } cases[] = {{"5", 500, "05.00"}, {"7.8", 780, "07.80"}, {"12.34", 1234, "12.34"}};
    for (const auto& c : cases) {
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(Settings.Freq, c.freq) << c.typed;
        EXPECT_EQ(Child<QSlider>(*window_, "freqSlider")->value(), c.freq) << c.typed;
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete); // emptied: the frequency stays
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(Settings.Freq, 1234);
    EXPECT_EQ(field->text(), QStringLiteral("12.34"));
}

// A frequency above 99.99 Hz typed in the field is refused: the one from before the
// typing stays, in the field and the slider, not a part of what was typed.
TEST_F(MainWindowInput, ATypedFrequencyAboveTheRangeIsRefused) {
    auto* field = Child<QLineEdit>(*window_, "freqEdit");
    field->setFocus();
    const struct {
        const char* typed;
        int32_t freq;
        const char* shown;
    } cases[] = {{"100", 1234, "12.34"}, {"1000", 1234, "12.34"}, {"9999", 1234, "12.34"},
                 {"99", 9900, "99.00"},  {"150", 9900, "99.00"},  {"7.5", 750, "07.50"}};
    Settings.Freq = 1234;
    window_->ShowFreq();
    for (const auto& c : cases) {
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(Settings.Freq, c.freq) << c.typed;
        EXPECT_EQ(Child<QSlider>(*window_, "freqSlider")->value(), c.freq) << c.typed;
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

// Up and Down in the frequency field step it by 0.01 Hz, as the arrows beside it do.
TEST_F(MainWindowInput, UpAndDownInTheFrequencyFieldStepIt) {
    auto* field = Child<QLineEdit>(*window_, "freqEdit");
    field->setFocus();
    const struct {
        int32_t from;
        Qt::Key key;
        int times;
        int32_t freq;
        const char* shown;
    } cases[] = {{780, Qt::Key_Up, 1, 781, "07.81"},
                 {780, Qt::Key_Down, 3, 777, "07.77"},
                 {9998, Qt::Key_Up, 3, 9999, "99.99"},
                 {2, Qt::Key_Down, 5, 1, "00.01"}};
    for (const auto& c : cases) {
        Settings.Freq = c.from;
        window_->ShowFreq();
        for (int i = 0; i < c.times; ++i)
            QTest::keyClick(field, c.key);
        EXPECT_EQ(Settings.Freq, c.freq) << c.from;
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown)) << c.from;
        EXPECT_EQ(Child<QSlider>(*window_, "freqSlider")->value(), c.freq) << c.from;
    }
    // Typed, then stepped: the step starts from what was typed.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("12.5"));
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(Settings.Freq, 1251);
    EXPECT_EQ(field->text(), QStringLiteral("12.51"));
}

// Each label stands clear of its field, its text on the line of the field's text; the
// small buttons rise when the keyboard brings the focus to them; "Прекратить" has a
// picture of its own.
TEST_F(MainWindowInput, LabelsClearOfTheirFieldsAndAFocusThatShows) {
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    const auto label = [this](const char* text) -> QLabel* {
        for (QLabel* l : window_->findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8(text)) return l;
        ADD_FAILURE() << "no label " << text;
        return nullptr;
    };
    const auto baseline = [](QWidget* w) {
        const QFontMetrics m(w->font());
        return w->y() + (w->height() - m.height() + 1) / 2 + m.ascent();
    };
    const struct {
        const char* text;
        const char* field;
        bool before; // the label stands before the field, else after it
    } cases[] = {{"Частота воздействия:", "freqEdit", true},
                 {"Гц", "freqEdit", false},
                 {"Длительность воздействия:", "minutesEdit", true},
                 {"мин.", "minutesEdit", false},
                 {"Вид звукового воздействия:", "soundEffectBox", true},
                 {"Вид зрительного воздействия:", "visualEffectBox", true},
                 {"Фоновое звучание (шум):", "backgroundSoundBox", true}};
    for (const auto& c : cases) {
        QLabel* l = label(c.text);
        ASSERT_NE(l, nullptr);
        auto* field = Child<QWidget>(*window_, c.field);
        const int textRight = l->x() + l->fontMetrics().horizontalAdvance(l->text());
        if (c.before)
            EXPECT_GE(field->x() - textRight, 6) << c.text;
        else
            EXPECT_GE(l->x() - field->geometry().right(), 2) << c.text;
        EXPECT_NEAR(l->y() + l->fontMetrics().ascent(), baseline(field), 1) << c.text;
        EXPECT_LE(field->geometry().right(), 480) << c.text; // clear of the buttons on the right
    }

    // The test compositor has no keyboard, so no window of it is active and no widget
    // takes the focus there: the focus is looked at on the other platforms.
    if (!sonavis::test::OnWayland()) {
        auto* help = Child<QToolButton>(*window_, "helpButton");
        EXPECT_TRUE(help->autoRaise());
        help->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(help->autoRaise());
        Child<QToolButton>(*window_, "aboutButton")->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(help->autoRaise());
        EXPECT_TRUE(Child<QToolButton>(*window_, "aboutButton")->autoRaise()); // a click shows no focus
    }

    auto* start = Child<QPushButton>(*window_, "startButton");
    const qint64 play = start->icon().cacheKey();
    window_->StartOrStop();
    EXPECT_EQ(start->text(), QStringLiteral("Прекратить"));
    EXPECT_FALSE(start->icon().isNull());
    EXPECT_NE(start->icon().cacheKey(), play);
    window_->StartOrStop();
    EXPECT_EQ(start->text(), QStringLiteral("Начать"));
}

TEST_F(MainWindowInput, AnEmptiedMinutesFieldMeansNoLimit) {
    auto* minutes = Child<QSpinBox>(*window_, "minutesEdit");
    minutes->setFocus();
    minutes->setValue(25);
    EXPECT_EQ(Settings.Long, 25u * 60000u);
    minutes->selectAll();
    QTest::keyClick(minutes, Qt::Key_Delete);
    EXPECT_EQ(Settings.Long, 0u);
    QTest::keyClick(minutes, Qt::Key_Return);
    EXPECT_EQ(minutes->value(), 0);
    EXPECT_EQ(Settings.Long, 0u);
}

// Holding Space after "Начать": the keyboard's repeats, marked or not, never stop and
// start the run again; a fresh press does.
TEST_F(MainWindowInput, AHeldKeyDoesNotToggleTheRun) {
    auto* start = Child<QPushButton>(*window_, "startButton");
    const auto send = [start](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), repeat);
        QApplication::sendEvent(start, &event);
    };
    send(QEvent::KeyPress, false);
    send(QEvent::KeyRelease, false);
    ASSERT_NE(RunStatus.load(), RunState::Stopped);
    for (int i = 0; i < 10; ++i) {
        send(QEvent::KeyPress, i % 2 == 0); // a repeat, or one that came unmarked
        send(QEvent::KeyRelease, i % 2 == 0);
        QTest::qWait(30);
        EXPECT_NE(RunStatus.load(), RunState::Stopped) << "repeat " << i;
        EXPECT_NE(RunStatus.load(), RunState::Stopping) << "repeat " << i;
    }
    QTest::qWait(KeyRepeatGuard::kRepeatWindowMs + 50);
    send(QEvent::KeyPress, false);
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
}

TEST_F(MainWindowInput, FixedSizeWithoutAMaximiseButtonAndAWebLinkForTheKeyboard) {
    const Qt::WindowFlags flags = window_->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    auto* site = Child<QLabel>(*window_, "webSiteLabel");
    EXPECT_TRUE(site->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(site->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);
    EXPECT_TRUE(QApplication::applicationDisplayName() == QApplication::applicationName() ||
                QApplication::applicationDisplayName().isEmpty());
}

TEST(QtTranslations, StandardButtonsSpeakRussian) {
    ASSERT_TRUE(InstallTranslations(*QCoreApplication::instance(), UiLanguage::Russian))
        << "Qt's Russian translations are not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Open"), QString::fromUtf8("Открыть"));
}

// A damaged program named on the command line: said in Russian, naming the file, in a
// box over the main window once it is on the screen.
class MainWindowStartUp : public OwnedStateTest {};

TEST_F(MainWindowStartUp, ADamagedProgramIsExplainedOverTheWindow) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("cut.snv")).toStdString();
    std::ofstream(path, std::ios::binary) << std::string("\x1f\0\0\0http://www.lorvant.example/snv/\x04\0", 37);
    ResetSettings();
    SaveSettings(app.Settings);
    QString text;
    QRect box, main;
    {
        sonavis::MainWindow window(app, path, [] {
            return MakeFileOutput(FileOutputOptions{"", true, nullptr, false});
        });
        window.show();
        QTimer::singleShot(100, [&] {
            if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = shown->text();
                box = shown->frameGeometry();
                main = window.frameGeometry();
                shown->accept();
            }
        });
        QTest::qWait(300);
    }
    std::filesystem::remove(SettingsFilePath());
    ResetSettings();
    EXPECT_TRUE(text.contains(QString::fromUtf8("повреждён"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(path))) << text.toStdString();
    EXPECT_LE((box.center() - main.center()).manhattanLength(), 40) << "the box stands away from the window";
}

// The first start's greeting stands over the main window, which is centred on the screen.
TEST_F(MainWindowStartUp, TheGreetingStandsOverTheCentredWindow) {
    ResetSettings();
    std::filesystem::remove(SettingsFilePath()); // a first start
    QString text;
    QRect box, main;
    {
        sonavis::MainWindow window(app, std::string(), [] {
            return MakeFileOutput(FileOutputOptions{"", true, nullptr, false});
        });
        window.show();
        QTimer::singleShot(100, [&] {
            if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = shown->text();
                box = shown->frameGeometry();
                main = window.frameGeometry();
                shown->accept();
            }
        });
        QTest::qWait(300);
    }
    std::filesystem::remove(SettingsFilePath());
    ResetSettings();
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Здравствуйте"))) << text.toStdString();
    const QPoint screen = QGuiApplication::primaryScreen()->availableGeometry().center();
    // A Wayland compositor places windows itself; a client's position is only a wish.
    if (!sonavis::test::OnWayland()) {
        EXPECT_LE((main.center() - screen).manhattanLength(), 2) << "the window stands away from the screen's centre";
    }
    EXPECT_LE((box.center() - main.center()).manhattanLength(), 40) << "the greeting stands away from the window";
}

// On a dark palette the list texts and the program's name take lighter tones of the
// design's navy and maroon, readable at 4.5:1 at least.
class MainWindowColours : public OwnedStateTest {};

TEST_F(MainWindowColours, ReadableOnADarkPalette) {
    const QPalette saved = QApplication::palette();
    QPalette dark;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        dark.setColor(role, QColor(0x2B, 0x2B, 0x2B));
    QApplication::setPalette(dark);
    ResetSettings();
    SaveSettings(app.Settings);
    {
        sonavis::MainWindow window(
            app, std::string(),
            [] {
                return MakeFileOutput(FileOutputOptions{"", true, nullptr, false});
            },
            [](const std::string&, const std::string&) {});
        auto* list = Child<QComboBox>(window, "soundEffectBox");
        EXPECT_GE(ContrastRatio(list->palette().color(QPalette::Text), list->palette().color(QPalette::Base)), 4.5);
        auto* name = Child<QLabel>(window, "programNameLabel");
        EXPECT_GE(ContrastRatio(name->palette().color(QPalette::WindowText), name->palette().color(QPalette::Window)),
                  4.5);
    }
    QApplication::setPalette(saved);
    std::filesystem::remove(SettingsFilePath());
    ResetSettings();
}

} // namespace
