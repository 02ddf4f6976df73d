// The program editor on a desktop scaled by two, where its design size of 650 x 480 does
// not fit the screen (the test X server's 1280 x 800 is 640 x 400 at that scale): it
// fits the screen, and the pages give way to it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include "OwnedState.h"
#include "core/ProgramSession.h"
#include "core/Status.h"
#include "programs/ProgramModel.h"
#include "ui/editor/ProgramEditorWindow.h"

using namespace sonavis;

namespace {

class EditorOnScaledScreen : public OwnedStateTest {};

TEST_F(EditorOnScaledScreen, TheEditorFitsTheScreen) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "run under the test X server";
    ResetStatus();
    NewProgram(app.Program);
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(room.width() < 650 || room.height() < 480) << "the screen is large enough as it is";
    ProgramSession session{app};
    ProgramEditorWindow editor(session);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    EXPECT_LE(editor.minimumWidth(), room.width());
    EXPECT_LE(editor.minimumHeight(), room.height());
    EXPECT_TRUE(room.contains(editor.geometry())) << editor.geometry().width() << "x" << editor.geometry().height();

    // The fixed page scrolls to what it holds; the curve page takes the room there is.
    auto* pages = editor.findChild<QTabWidget*>(QStringLiteral("pageControl"));
    auto* scroll = editor.findChild<QScrollArea*>(QStringLiteral("propertiesScroll"));
    ASSERT_TRUE(pages && scroll);
    const QWidget* page = editor.findChild<QWidget*>(QStringLiteral("propertiesPage"));
    EXPECT_GE(page->width(), 621);
    pages->setCurrentIndex(1);
    const QWidget* curve = editor.findChild<QWidget*>(QStringLiteral("curveView"));
    EXPECT_GT(curve->height(), 50);
    EXPECT_LE(curve->mapTo(&editor, QPoint(curve->width(), curve->height())).x(), editor.width());
}

} // namespace
