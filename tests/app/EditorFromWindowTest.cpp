// The program editor as a user reaches it: from the main window on a real display server,
// a point dragged with the mouse, the program saved and read back from its file.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "EditorTestSupport.h"
#include "OwnedState.h"
#include "TestDisplay.h"
#include "app/MainWindow.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/CurveGeometry.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"

using namespace sonavis;
using namespace sonavis::test;

namespace {

// Drives the program editor through the widgets a user touches: a button in the main window opens
// it, the mouse drags a curve point, and its save button writes a file that is read back. The test
// checks the shared program state (Parameters, CurrentProgram, ProgramModified) after these steps,
// so their order matters. That state is reset before the window exists, and cleared again after
// the save, so the dragged value found at the end must come from the file.
class EditorFromWindow : public OwnedStateTest {};

TEST_F(EditorFromWindow, DragAPointSaveAndReadTheFileBack) {
    if (!OnTestDisplay()) GTEST_SKIP() << "run through scripts/with-test-servers.sh";
    std::filesystem::remove(SettingsFilePath());
    ResetSettings();
    ResetStatus();
    NewProgram(app.Program);
    QTemporaryDir dir;

    MainWindow window(app, {}, MakeServerOutput, [](const std::string&, const std::string&) {});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("newProgramButton")), Qt::LeftButton);
    QWidget* editor = nullptr;
    // The editor is a window of its own, so it is looked up by object name among the top-level
    // widgets; the pointer stays null if the click opened none.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("programEditorWindow")) editor = top;
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    editor->findChild<QTabWidget*>(QStringLiteral("pageControl"))->setCurrentIndex(1);
    QWidget* view = editor->findChild<QWidget*>(QStringLiteral("curveView"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));

    // The frequency's start point, from 7.80 Hz up to the top of the view.
    const int left = view->width() / 100;
    // The press hits the point only if this scale matches the view's: a margin of a hundredth of
    // the width on each side, so a view 800 pixels wide runs from 8 to 792.
    const CurveScale scale =
        ScaleFor(Parameters[kParamFreq], CurrentProgram.Long, left, view->width() - left, view->height());
    const QPoint start(left, ValueToY(scale, Parameters[kParamFreq].StartValue));
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    QTest::mouseMove(view, start + QPoint(10, -view->height() / 4));
    QTest::mouseMove(view, QPoint(left + 20, 0));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(left + 20, 0));
    // Frequencies are held in hundredths of a hertz: the start went from 780 (7.80 Hz) to 3000
    // (30.00 Hz).
    EXPECT_EQ(Parameters[kParamFreq].StartValue, 3000);
    EXPECT_TRUE(ProgramModified);

    const QString path = dir.filePath(QStringLiteral("dragged"));
    const auto seen = WithDialogs(
        [&] {
            QTest::mouseClick(editor->findChild<QToolButton*>(QStringLiteral("saveProgramButton")), Qt::LeftButton);
        },
        ChooseFile(path));
    EXPECT_EQ(seen, std::vector<std::string>{"saveDialog"});
    EXPECT_FALSE(ProgramModified);

    NewProgram(app.Program);
    // The dialog was given "dragged" without an extension, so this load also shows that saving
    // added ".snv".
    ASSERT_TRUE(LoadProgram(app.Program, (path + QStringLiteral(".snv")).toStdString()));
    EXPECT_EQ(Parameters[kParamFreq].StartValue, 3000);
    EXPECT_EQ(Parameters[kParamFreq].EndValue, 780);
    editor->close();
}

} // namespace
