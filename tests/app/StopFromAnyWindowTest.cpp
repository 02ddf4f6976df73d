// Every run ends from its full-screen window, whichever window started it: a key that
// types a character or a mouse click, also when the program editor is modal. And closing
// the main window never loses unsaved changes to the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "EditorTestSupport.h"
#include "FindChild.h"
#include "OwnedState.h"
#include "TestDisplay.h"
#include "TheFullScreenWindow.h"
#include "app/MainWindow.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/ProgramEdits.h"
#include "programs/ProgramModel.h"
#include "video/FullScreenWindow.h"

using namespace sonavis;
using namespace sonavis::test;

namespace {

bool OnTestServers() {
    return OnTestDisplay() && std::getenv("PULSE_SERVER");
}

void FreshState(AppState& app) {
    std::filesystem::remove(SettingsFilePath());
    ResetSettings(app.Settings);
    ResetStatus(app);
    NewProgram(app.Program);
    app.Settings.VideoEffect = 1;
    app.Settings.FlashingLightWarningRead = 1; // the safety question has its own test
}

QWidget* TheEditor() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("programEditorWindow")) return top;
    return nullptr;
}

enum class From { MainWindow, ModalEditor, OrdinaryEditor };
enum class By { Key, Click };

class StopFromAnyWindow : public OwnedStateTest {};

TEST_F(StopFromAnyWindow, ATypingKeyOrAClickOnTheLightEndsTheRun) {
    if (!OnTestServers()) GTEST_SKIP() << "run through scripts/with-test-servers.sh";
    const struct {
        const char* what;
        From from;
        By by;
    } cases[] = {
        {"main window, key", From::MainWindow, By::Key},
        {"main window, click", From::MainWindow, By::Click},
        {"modal editor, key", From::ModalEditor, By::Key},
        {"modal editor, click", From::ModalEditor, By::Click},
        {"ordinary editor, key", From::OrdinaryEditor, By::Key},
        {"ordinary editor, click", From::OrdinaryEditor, By::Click},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshState(app);
        MainWindow window(app, {}, MakeServerOutput, [](const std::string&, const std::string&) {});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QWidget* editor = nullptr;
        if (c.from == From::MainWindow) {
            QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
        } else {
            // "Создать новую" shows the editor modal; "Редактировать…" as an ordinary window.
            QTest::mouseClick(Child<QToolButton>(window, "newProgramButton"), Qt::LeftButton);
            editor = TheEditor();
            ASSERT_NE(editor, nullptr);
            if (c.from == From::OrdinaryEditor) {
                editor->close();
                QTest::mouseClick(Child<QToolButton>(window, "editProgramButton"), Qt::LeftButton);
            }
            ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
            EXPECT_EQ(editor->isModal(), c.from == From::ModalEditor);
            editor->findChild<QTabWidget*>(QStringLiteral("pageControl"))->setCurrentIndex(1);
            editor->findChild<QToolButton*>(QStringLiteral("playButton"))->click();
            window.Tick();
        }
        ASSERT_EQ(RunStatus.load(), RunState::Started);
        FullScreenWindow& light = TheFullScreenWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return light.isExposed(); }, 5000));
        // Real keys go where the focus is: the light has it, above a modal editor too. On
        // Wayland the compositor gives the focus (the headless test one has no keyboard
        // to give): there the light is the modal editor's transient, which the compositor
        // keeps above the editor and hands the keyboard to as it maps it.
        if (OnWayland()) {
            if (c.from == From::ModalEditor) {
                EXPECT_EQ(light.transientParent(), editor->windowHandle());
            }
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &light; }, 5000));
        }
        if (c.by == By::Key)
            QTest::keyClick(&light, Qt::Key_Q);
        else
            QTest::mouseClick(&light, Qt::LeftButton, {}, QPoint(light.width() / 2, light.height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return RunStatus.load() == RunState::Stopped; }, 5000));
        EXPECT_FALSE(light.isVisible());
        if (editor) {
            EXPECT_TRUE(editor->isVisible()) << "the editor stays as it was";
            ProgramModified = false;
            editor->close();
        }
        window.close();
    }
}

TEST_F(StopFromAnyWindow, KeysThatTypeNothingLeaveTheRunGoing) {
    if (!OnTestServers()) GTEST_SKIP() << "run through scripts/with-test-servers.sh";
    FreshState(app);
    MainWindow window(app, {}, MakeServerOutput, [](const std::string&, const std::string&) {});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton);
    FullScreenWindow& light = TheFullScreenWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return light.isExposed(); }, 5000));
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Left, Qt::Key_F5})
        QTest::keyClick(&light, key);
    window.Tick();
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    QTest::mouseClick(Child<QPushButton>(window, "startButton"), Qt::LeftButton); // "Прекратить"
    ASSERT_TRUE(QTest::qWaitFor([&] { return RunStatus.load() == RunState::Stopped; }, 5000));
    window.close();
}

// Closing the main window with unsaved changes to the program: each answer of the
// question, and what becomes of the window and the file.
class CloseWithUnsavedProgram : public OwnedStateTest {};

TEST_F(CloseWithUnsavedProgram, OffersToSaveAndCancelKeepsTheWindowOpen) {
    if (!OnTestServers()) GTEST_SKIP() << "run through scripts/with-test-servers.sh";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.snv"));
    const struct {
        const char* what;
        const char* button;
        bool closes;
        bool saved;
    } cases[] = {
        {"cancel", "cancelButton", false, false},
        {"don't save", "discardButton", true, false},
        {"save", "saveButton", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshState(app);
        QFile::remove(path);
        MainWindow window(app, {}, MakeServerOutput, [](const std::string&, const std::string&) {});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A new program, renamed in the editor, the editor closed.
        QTest::mouseClick(Child<QToolButton>(window, "newProgramButton"), Qt::LeftButton);
        QWidget* editor = TheEditor();
        ASSERT_NE(editor, nullptr);
        SetProgramName(app.Program, Cp1251FromUtf8("Mine"));
        ProgramModified = true;
        editor->close();

        const auto seen = WithDialogs([&] { window.close(); },
                                      InTurn({[&c](QDialog* dialog) {
                                                  auto* button =
                                                      dialog->findChild<QPushButton*>(QString::fromUtf8(c.button));
                                                  ASSERT_NE(button, nullptr);
                                                  button->click();
                                              },
                                              ChooseFile(path)}));
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), "saveChangesQuestion");
        EXPECT_EQ(window.isVisible(), !c.closes);
        EXPECT_EQ(QFile::exists(path), c.saved);
        EXPECT_EQ(ProgramModified.load(), !c.saved);
        if (!c.closes) {
            ProgramModified = false;
            window.close();
        }
    }
}

} // namespace
