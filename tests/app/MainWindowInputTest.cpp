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
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "FindChild.h"
#include "app/KeyRepeatGuard.h"
#include "app/MainWindow.h"
#include "app/QtTranslations.h"
#include "audio/FileOutput.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"
#include "ui/widgets/ReadableColours.h"

using namespace sonavis;

namespace {

class MainWindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        Settings.FlashingLightWarningRead = 1; // the safety question has its own test
        ResetStatus();
        NewProgram();
        SaveSettings(); // not a first start: no greeting
        window_ = std::make_unique<sonavis::MainWindow>(
            std::string(),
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
    } cases[] = {{"5", 500},   {"7.8", 780}, {"7.80", 780},   {"12.34", 1234}, {"1234", 1234},
                 {"12", 1200}, {"0.01", 1},  {"99.99", 9999}, {".5", 50},      {"7,8", 780},
                 {"", 0},      {"123.4", 0}, {"1.234", 0},    {"a", 0},        {"07.80", 780}};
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
    } cases[] = {{"5", 500, "05.00"}, {"7.8", 780, "07.80"}, {"12.34", 1234, "12.34"}, {"1234", 1234, "12.34"}};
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
    ASSERT_TRUE(LoadQtTranslations(*QCoreApplication::instance())) << "Qt's Russian translations are not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Отмена"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Open"), QString::fromUtf8("Открыть"));
}

// A damaged program named on the command line: said in Russian, naming the file, in a
// box over the main window once it is on the screen.
TEST(MainWindowStartUp, ADamagedProgramIsExplainedOverTheWindow) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("cut.snv")).toStdString();
    std::ofstream(path, std::ios::binary) << std::string("\x1f\0\0\0http://www.lorvant.example/snv/\x04\0", 37);
    ResetSettings();
    SaveSettings();
    QString text;
    QRect box, main;
    {
        sonavis::MainWindow window(path, [] { return MakeFileOutput(FileOutputOptions{"", true, nullptr, false}); });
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

// On a dark palette the list texts and the program's name take lighter tones of the
// design's navy and maroon, readable at 4.5:1 at least.
TEST(MainWindowColours, ReadableOnADarkPalette) {
    const QPalette saved = QApplication::palette();
    QPalette dark;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        dark.setColor(role, QColor(0x2B, 0x2B, 0x2B));
    QApplication::setPalette(dark);
    ResetSettings();
    SaveSettings();
    {
        sonavis::MainWindow window(
            std::string(),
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
