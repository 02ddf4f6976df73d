// The program editor as users of other editors expect it: the file keys, the file's
// name and a changed mark in the title, "Сохранить как…" starting from the file's name,
// named items on a discrete parameter's axis, a value label that never speaks of what is
// no longer shown, markers whole at the range's limits.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "EditorTestSupport.h"
#include "OwnedState.h"
#include "core/ProgramSession.h"
#include "core/Status.h"
#include "paint/CurvePainter.h"
#include "programs/CurveGeometry.h"
#include "programs/ProgramEdits.h"
#include "programs/ProgramModel.h"
#include "ui/editor/ProgramEditorWindow.h"

using namespace sonavis;
using namespace sonavis::test;

namespace {

// Each test gets a new program in a shown window, open on the curve page. Tests drive the widgets
// with made-up mouse and key events and then read the widgets or the shared model: Parameters,
// CurrentProgram and ProgramModified. A test that writes Parameters itself calls Choose
// afterwards, so that the view shows the new values before Scale or a grabbed image is used.
class EditorConveniences : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        ResetStatus();
        NewProgram(app.Program);
        editor = std::make_unique<ProgramEditorWindow>(session);
        editor->resize(800, 560);
        editor->show();
        // Sizes are read from the widgets in the tests, so the window must be on screen and laid
        // out before a test begins.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        pages = editor->findChild<QTabWidget*>(QStringLiteral("pageControl"));
        view = editor->findChild<QWidget*>(QStringLiteral("curveView"));
        ASSERT_TRUE(pages && view);
        pages->setCurrentIndex(1);
        // Cleared last, so that the test starts from an unchanged program whatever the steps above
        // did to the flag.
        ProgramModified = false;
    }
    void TearDown() override {
        // The window goes while the session it was built on still exists and before the status is
        // reset.
        editor.reset();
        ResetStatus();
    }

    // A missing child is reported by name. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    template <typename T> T* Find(const char* name) {
        T* found = editor->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void Choose(int p) {
        auto* box = Find<QComboBox>("parameterBox");
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the signal is sent by hand.
        box->setCurrentIndex(p);
        emit box->activated(p);
    }
    CurveScale Scale(int p) const {
        // The margin is a hundredth of the view's width in whole pixels: a view 790 wide gives 7,
        // and the graph ends at 783. The width is read at each call because a discrete parameter's
        // wider axis changes it; a scale taken before Choose may not fit afterwards.
        const int left = view->width() / 100;
        return ScaleWithMarkerRoom(Parameters[p], CurrentProgram.Long, left, view->width() - left, view->height());
    }
    void Keys(const QKeySequence& keys) {
        // Shortcuts work in the active window, and a dialog closed just before may have taken the
        // activation away.
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        QTest::keySequence(editor.get(), keys);
    }
    QString Readout() { return Find<QLabel>("valueLabel")->text(); }

    // Declared before the editor, so it is built first and destroyed last; the editor is
    // constructed on it.
    ProgramSession session{app};
    std::unique_ptr<ProgramEditorWindow> editor;
    QTabWidget* pages = nullptr;
    QWidget* view = nullptr;
};

// Each file key opens what its menu item opens.
TEST_F(EditorConveniences, TheFileKeys) {
    QTemporaryDir dir;
    const struct {
        QKeySequence keys;
        const char* item;
        bool changed;
        std::vector<std::string> dialogs;
    } cases[] = {
        {QKeySequence(QStringLiteral("Ctrl+N")), "newProgramItem", true, {"dropChangesQuestion"}},
        {QKeySequence(QStringLiteral("Ctrl+O")), "openProgramItem", false, {"openDialog"}},
        {QKeySequence(QStringLiteral("Ctrl+S")), "saveProgramItem", false, {"saveDialog"}}, // never saved
        {QKeySequence(QStringLiteral("Ctrl+Shift+S")), "saveProgramAsItem", false, {"saveDialog"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Find<QAction>(c.item)->shortcut(), c.keys) << c.item;
        // The flag decides whether a question comes: with changes, a new program asks before
        // dropping them, and the answer No keeps the program for the next case. The other cases
        // start unchanged and go straight to their file dialog.
        ProgramModified = c.changed;
        const auto seen = WithDialogs([&] { Keys(c.keys); }, Press(QMessageBox::No));
        EXPECT_EQ(seen, c.dialogs) << c.item;
    }
}

// The title names the file and carries the mark while the program has changes; "Сохранить
// как…" proposes the file it was last saved to.
TEST_F(EditorConveniences, TheTitleFollowsTheFileAndItsChanges) {
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("утро.snv"));
    const QString editorTitle = QStringLiteral("Редактор программ воздействия");
    // The [*] is Qt's placeholder for the changed mark. windowTitle() returns it as written
    // whether or not the mark is shown, so the mark itself is checked through isWindowModified().
    const QString named = QStringLiteral("утро.snv[*] — ") + editorTitle;
    QString proposed;
    const struct {
        const char* step;
        std::function<void()> act;
        QString title;
        bool modified;
    } steps[] = {
        {"new", [] {}, editorTitle + QStringLiteral("[*]"), false},
        {"typed", [&] { TypeText(Find<QLineEdit>("nameEdit"), QStringLiteral("!")); },
         editorTitle + QStringLiteral("[*]"), true},
        {"saved", [&] { WithDialogs([&] { Keys(QKeySequence(QStringLiteral("Ctrl+S"))); }, ChooseFile(first)); }, named,
         false},
        {"dragged",
         [&] {
             const CurveScale scale = Scale(kParamFreq);
             Choose(kParamFreq);
             Drag(view, {scale.graphLeft, ValueToY(scale, Parameters[kParamFreq].StartValue)},
                  {{scale.graphLeft, scale.top + 10}});
         },
         named, true},
        {"undone back to the saved state", [&] { session.Undo(); }, named, false},
        {"saved as, the name proposed",
         [&] {
             WithDialogs([&] { Keys(QKeySequence(QStringLiteral("Ctrl+Shift+S"))); },
                         [&](QDialog* dialog) {
                             // The proposal is read before ChooseFile puts its own name in the
                             // dialog. With nothing selected value(0) gives an empty string, and
                             // the comparison after the loop fails.
                             if (auto* files = qobject_cast<QFileDialog*>(dialog))
                                 proposed = files->selectedFiles().value(0);
                             ChooseFile(first)(dialog);
                         });
         },
         named, false},
        {"new again", [&] { Find<QAction>("newProgramItem")->trigger(); }, editorTitle + QStringLiteral("[*]"), false},
    };
    // The steps build on one another: the save gives the file its name, the drag needs that saved
    // state, and the undo returns to it. They cannot be reordered or run alone.
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(editor->windowTitle(), s.title) << s.step;
        EXPECT_EQ(editor->isWindowModified(), s.modified) << s.step;
    }
    EXPECT_EQ(proposed, first);
}

// A discrete parameter's axis is as wide as its items' names and shows one on each band;
// a continuous one's keeps the design's share.
TEST_F(EditorConveniences, ADiscreteAxisNamesItsItems) {
    const int designWidth = pages->width() / 25;
    for (const int p : {kParamAudioEffect, kParamVideoEffect, kParamBackSound, kParamFreq}) {
        Choose(p);
        auto* axis = Find<QWidget>("valueAxis");
        const ProgramParameter& parameter = Parameters[p];
        if (!parameter.Discrete) {
            EXPECT_EQ(axis->width(), designWidth) << p;
            continue;
        }
        EXPECT_EQ(axis->width(), DiscreteValueAxisWidth(parameter, view->height(), pages->width() / 3)) << p;
        // A floor well above the design's share, so that an axis left at its continuous width
        // cannot pass.
        EXPECT_GT(axis->width(), 4 * designWidth) << p;
        EXPECT_EQ(axis->height(), view->height());
        // Light text in each band, reaching well into the axis from the right.
        const QImage shown = axis->grab().toImage();
        // Taken after Choose, when the axis has its new width and the view has given way to it.
        const CurveScale scale = Scale(p);
        for (int32_t value = parameter.MinValue; value <= parameter.MaxValue; ++value) {
            const int centre = ValueToY(scale, value);
            // Starts at the full width, so a band without light pixels fails: in an axis 120 wide
            // it stays 120, while the check asks for less than 80.
            int leftmost = shown.width();
            // Seven rows around the band's centre are searched, enough to cross the strokes of the
            // letters without relying on a single row.
            for (int y = centre - 3; y <= centre + 3; ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (qGray(shown.pixel(x, y)) > 160) leftmost = std::min(leftmost, x);
            EXPECT_LT(leftmost, shown.width() - 40) << p << " item " << value;
        }
    }
}

// The value label clears when another parameter is shown and after a value dialog.
TEST_F(EditorConveniences, TheValueLabelNeverSpeaksOfWhatIsGone) {
    const QString none = QString::fromUtf8(kNoReadout);
    // The check inside matters: it proves that the label held a readout, so that finding it empty
    // later means it was cleared.
    const auto hover = [&] {
        Mouse(view, QEvent::MouseMove, Qt::NoButton, {view->width() / 2, view->height() / 2});
        EXPECT_NE(Readout(), none);
    };
    Choose(kParamFreq);
    hover();
    EXPECT_TRUE(Readout().contains(QStringLiteral("Гц")));
    Choose(kParamVolume);
    EXPECT_EQ(Readout(), none);

    // Both ways out of the dialog must clear the label. The hover at the start of each round fills
    // it again after the round before has emptied it.
    for (const bool accept : {false, true}) {
        hover();
        const CurveScale scale = Scale(kParamVolume);
        const QPoint start(scale.graphLeft, ValueToY(scale, Parameters[kParamVolume].StartValue));
        Mouse(view, QEvent::MouseButtonPress, Qt::RightButton, start);
        Mouse(view, QEvent::MouseButtonRelease, Qt::RightButton, start);
        // The right click tells the view which point is meant. The popup is then closed and its
        // item triggered directly, so the test need not find the item's place on screen.
        view->findChild<QMenu*>(QStringLiteral("popupMenu"))->close();
        WithDialogs([&] { view->findChild<QAction*>(QStringLiteral("editNodeItem"))->trigger(); },
                    [&](QDialog* dialog) { accept ? dialog->accept() : dialog->reject(); });
        EXPECT_EQ(Readout(), none) << accept;
    }
}

// The value dialogs carry a caption and show their value and "Установить" whole, with
// room inside the field's frame.
TEST_F(EditorConveniences, TheValueDialogsShowEverythingWhole) {
    for (const int p : {kParamFreq, kParamVolume, kParamBackSound}) {
        Choose(p);
        const CurveScale scale = Scale(p);
        const QPoint start(scale.graphLeft, ValueToY(scale, Parameters[p].StartValue));
        Mouse(view, QEvent::MouseButtonPress, Qt::RightButton, start);
        Mouse(view, QEvent::MouseButtonRelease, Qt::RightButton, start);
        view->findChild<QMenu*>(QStringLiteral("popupMenu"))->close();
        WithDialogs([&] { view->findChild<QAction*>(QStringLiteral("editNodeItem"))->trigger(); },
                    [&](QDialog* dialog) {
                        EXPECT_FALSE(dialog->windowTitle().isEmpty()) << p;
                        auto* set = dialog->findChild<QPushButton*>(QStringLiteral("setButton"));
                        // Twelve pixels beyond the text's own width: a caption 60 wide needs a
                        // button of at least 72.
                        EXPECT_GE(set->width(), set->fontMetrics().horizontalAdvance(set->text()) + 12) << p;
                        EXPECT_TRUE(dialog->rect().contains(set->geometry())) << p;
                        // The background sound is chosen from a list and its dialog has no text
                        // field, so the field's checks are made where there is one.
                        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("valueEdit"))) {
                            const int text = edit->fontMetrics().horizontalAdvance(edit->displayText());
                            EXPECT_GE(edit->width(), text + 16) << p;
                            EXPECT_GE(edit->textMargins().left(), 2) << p;
                            auto* unit = dialog->findChild<QWidget*>(QStringLiteral("unitLabel"));
                            // right() is the last pixel column inside the field, so the unit may
                            // touch the field but not overlap it.
                            EXPECT_GT(unit->x(), edit->geometry().right()) << p;
                            EXPECT_TRUE(dialog->rect().contains(unit->geometry())) << p;
                        }
                        // Closing without storing keeps the dialog open no longer than the checks
                        // need and leaves the parameter as it was.
                        dialog->reject();
                    });
    }
}

// A marker at the top or the bottom of the range is drawn whole, as one in between is.
TEST_F(EditorConveniences, MarkersAtTheLimitsAreWhole) {
    // Written straight into the model: the start lies at the maximum, the end at the minimum, and
    // a point half way between serves as the measure of a whole marker.
    Parameters[kParamVolume].StartValue = 100;
    Parameters[kParamVolume].EndValue = 0;
    Parameters[kParamVolume].BreakPoints = {{300000, 50}};
    Choose(kParamVolume);
    const CurveScale scale = Scale(kParamVolume);
    // In this format pixel() gives fully opaque colours, which can be compared directly with the
    // marker's colour.
    const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Gives the smallest rectangle round the marker's pixels within 20 pixels of the place, or an
    // empty one if there are none. Near an edge part of the search square lies off the image: at y
    // = 5 it begins at row -15, and valid() skips those rows.
    const auto markerBox = [&](QPoint at) {
        QRect box;
        for (int y = at.y() - 20; y <= at.y() + 20; ++y)
            for (int x = at.x() - 20; x <= at.x() + 20; ++x)
                if (shown.valid(x, y) && shown.pixel(x, y) == kMarkerColour) box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect middle = markerBox({TimeToX(scale, 300000), ValueToY(scale, 50)});
    // Without this a marker that was not found would give a height of 0, and the comparisons below
    // would accept anything.
    ASSERT_GE(middle.height(), 5);
    const struct {
        const char* where;
        QPoint at;
    } cases[] = {{"maximum", {scale.graphLeft, ValueToY(scale, 100)}},
                 {"minimum", {scale.graphRight, ValueToY(scale, 0)}}};
    for (const auto& c : cases) {
        const QRect box = markerBox(c.at);
        // One pixel of rounding is allowed: if the middle marker is 9 high, these must be at least
        // 8.
        EXPECT_GE(box.height(), middle.height() - 1) << c.where;
        // No marker pixel may lie in the first row, nor below in the last, since one that reaches
        // the edge could be cut off there.
        EXPECT_GT(box.top(), 0) << c.where;
        EXPECT_LT(box.bottom(), shown.height() - 1) << c.where;
    }
}

} // namespace
