// The program editor driven as a user drives it, on the offscreen platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <fstream>

#include "EditorTestSupport.h"
#include "OwnedState.h"
#include "core/ProgramSession.h"
#include "core/Status.h"
#include "paint/CurvePainter.h"
#include "programs/Cp1251.h"
#include "programs/CurveGeometry.h"
#include "programs/ProgramEdits.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "ui/editor/ProgramEditorWindow.h"

using namespace sonavis;
using namespace sonavis::test;

namespace {

// Binary mode keeps line ends as they are in the file, which a byte for byte comparison needs. A
// file that cannot be opened gives an empty string, so a caller should first make sure that it
// exists.
std::string Bytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Tests act through the curve view and the child widgets and check the result in the model, in the
// saved file or in the snapshot the sound plays from. Choose shows a parameter, MarkerOf and
// AtTime turn program times and values into view positions, and MenuAt and Pick work the popup
// there. The positions hold for the parameter shown and the present view size, so they are worked
// out after Choose and again after an edit that moves a point.
class ProgramEditor : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        ResetStatus();
        NewProgram(app.Program);
        editor = std::make_unique<ProgramEditorWindow>(session);
        editor->resize(800, 560);
        editor->show();
        // Positions are computed from the view's size, which is settled once the window has been
        // shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        pages = editor->findChild<QTabWidget*>(QStringLiteral("pageControl"));
        view = editor->findChild<QWidget*>(QStringLiteral("curveView"));
        ASSERT_TRUE(pages && view);
        pages->setCurrentIndex(1);
        // Comes after the window and page are set up, so that a test finding the flag true knows
        // that its own edit set it.
        ProgramModified = false;
    }
    void TearDown() override {
        // Destroys the window before the status is reset and while the session is still there.
        editor.reset();
        ResetStatus();
    }

    template <typename T> T* Find(const char* name) {
        T* found = editor->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void Choose(int p) {
        auto* box = Find<QComboBox>("parameterBox");
        // Does not emit activated by itself; the next line does that, as a choice by the user
        // would.
        box->setCurrentIndex(p);
        emit box->activated(p);
    }
    CurveScale Scale(int p) const {
        // The margin on either side is a hundredth of the view's width, rounded down. It is
        // measured afresh at each call, as resizing or a wider value axis changes the view.
        const int left = view->width() / 100;
        return ScaleWithMarkerRoom(Parameters[p], CurrentProgram.Long, left, view->width() - left, view->height());
    }
    // Where the marker of point `point` of parameter `p` lies.
    QPoint MarkerOf(int p, int point) const {
        // kStartPoint and kEndPoint stand for the two ends and are not indexes into BreakPoints,
        // so their times are given here: 0 and the program's length. Any other number must be the
        // index of an existing point.
        const CurveScale scale = Scale(p);
        const int64_t time = point == kStartPoint ? 0
                             : point == kEndPoint ? scale.lengthMs
                                                  : Parameters[p].BreakPoints[point].Time;
        return {TimeToX(scale, time), ValueToY(scale, PointValue(app.Program, p, point))};
    }
    // The height is taken as given, so the position need not lie on the curve; tests use this to
    // click beside it.
    QPoint AtTime(int p, int64_t time, int y) const { return {TimeToX(Scale(p), time), y}; }
    // RGB32 makes the pixels opaque, so that they can be compared with the painter's colours.
    QImage Shown() const { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The visible items of the popup after a right click at `at` (closed again).
    std::vector<std::string> MenuAt(QPoint at) {
        // Both halves of the click are sent, as the popup may depend on either. If no popup
        // appears the list is empty, which is how a place without a menu is recognised.
        Mouse(view, QEvent::MouseButtonPress, Qt::RightButton, at);
        Mouse(view, QEvent::MouseButtonRelease, Qt::RightButton, at);
        auto* menu = view->findChild<QMenu*>(QStringLiteral("popupMenu"));
        std::vector<std::string> items;
        if (menu->isVisible())
            for (QAction* action : menu->actions())
                if (action->isVisible()) items.push_back(action->text().toStdString());
        menu->close();
        return items;
    }
    // MenuAt is called for its effect: it makes `at` the place that was clicked. The item is then
    // triggered by its object name. An item that opens a dialog does not return until the dialog
    // closes, so such calls are wrapped in WithDialogs.
    void Pick(QPoint at, const char* item) {
        MenuAt(at);
        view->findChild<QAction*>(QString::fromUtf8(item))->trigger();
    }

    ProgramSession session{app};
    std::unique_ptr<ProgramEditorWindow> editor;
    QTabWidget* pages = nullptr;
    QWidget* view = nullptr;
};

TEST_F(ProgramEditor, TheWindowAndItsLayout) {
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Редактор программ воздействия[*]")); // no file yet
    EXPECT_EQ(editor->minimumSize(), QSize(650, 480));
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Статические параметры"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Динамические параметры"));
    const QWidget* client = editor->centralWidget();
    // The pages keep 5 pixels free at the left, right and bottom and 35 at the top: a client area
    // of 800 x 500 leaves them 790 x 460.
    EXPECT_EQ(pages->geometry(), QRect(5, 35, client->width() - 10, client->height() - 40));
    EXPECT_EQ(Find<QWidget>("valueAxis")->width(), pages->width() / 25);
    editor->resize(1000, 700);
    // Lets the new size reach the child widgets; the axes are then measured again to show that
    // their shares follow the window.
    QApplication::processEvents();
    EXPECT_EQ(Find<QWidget>("valueAxis")->width(), pages->width() / 25);
    EXPECT_EQ(Find<QWidget>("timeAxis")->height(), pages->height() / 20);
    EXPECT_EQ(Find<QComboBox>("parameterBox")->count(), 12);
    EXPECT_EQ(Find<QLabel>("valueLabel")->text(), QStringLiteral("----------------"));
}

TEST_F(ProgramEditor, DragsStopAtEachBoundary) {
    // Two points, so that a drag of one can run into the other as well as into the ends of the
    // program.
    Parameters[kParamVolume].BreakPoints = {{100000, 50}, {400000, 20}};
    Choose(kParamVolume);
    const CurveScale scale = Scale(kParamVolume);
    const int h = scale.ViewHeight();

    // A press on the empty background drags nothing and changes nothing.
    Drag(view, AtTime(kParamVolume, 300000, 10), {AtTime(kParamVolume, 300000, 40)});
    EXPECT_FALSE(ProgramModified);

    // The pointer goes 40 pixels right and up to the view's top edge. The start has no time of its
    // own to change, so the value alone moves, and it stops at 100.
    Drag(view, MarkerOf(kParamVolume, kStartPoint), {{scale.graphLeft + 40, 0}});
    EXPECT_EQ(Parameters[kParamVolume].StartValue, 100); // only the value moves
    EXPECT_TRUE(ProgramModified);
    // The second position lies 30 pixels below the view, so the value must hold at 0 once the
    // pointer has left it.
    Drag(view, MarkerOf(kParamVolume, kEndPoint), {{scale.graphRight - 40, h}, {scale.graphRight, h + 30}});
    EXPECT_EQ(Parameters[kParamVolume].EndValue, 0);

    // Past its right neighbour the point stays at its last time before it.
    const QPoint below = AtTime(kParamVolume, 350000, 100);
    // The first position is allowed, the second lies beyond the neighbour at 400000. The time is
    // then kept from the first, while the value still follows the pointer's height.
    Drag(view, MarkerOf(kParamVolume, 0), {below, AtTime(kParamVolume, 450000, 100)});
    // The expected time is worked back from the pixel, because a pixel covers many milliseconds
    // and 350000 itself may not be hit exactly.
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints[0].Time, XToTime(scale, below.x()));
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints[0].Value, YToValue(scale, 100));
    // Onto time 0 it stays above 0.
    const QPoint early = AtTime(kParamVolume, 10000, 120);
    // Three positions: one allowed, one exactly on time 0 and one left of the graph. The last two
    // must be refused, so the time of the first stands.
    Drag(view, MarkerOf(kParamVolume, 0), {early, {scale.graphLeft, 120}, {scale.graphLeft - 20, 120}});
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints[0].Time, XToTime(scale, early.x()));
    // Onto the program end it stays below it.
    const QPoint late = AtTime(kParamVolume, 590000, 120);
    // The same at the other end, with the second point: a position on the end of the program is
    // refused just as one beyond it.
    Drag(view, MarkerOf(kParamVolume, 1), {late, {scale.graphRight, 120}, {scale.graphRight + 30, 120}});
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints[1].Time, XToTime(scale, late.x()));
    // The sound plays what the view shows.
    EXPECT_EQ(TakeProgramSnapshot()->Parameters[kParamVolume].BreakPoints, Parameters[kParamVolume].BreakPoints);

    // The readout while dragging the frequency above and right of the view.
    Choose(kParamFreq);
    // The pointer ends 50 pixels right of the view and 20 above it, yet the label must show values
    // within the limits: the highest frequency, stored as 3000 hundredths, and the program's last
    // second.
    Drag(view, MarkerOf(kParamFreq, kEndPoint), {{view->width() + 50, -20}});
    EXPECT_EQ(Find<QLabel>("valueLabel")->text(), QStringLiteral("30.00 Гц  600 сек."));
}

TEST_F(ProgramEditor, ThePopupOffersWhatWasClicked) {
    Parameters[kParamVolume].BreakPoints = {{300000, 50}};
    Parameters[kParamAudioEffect].BreakPoints = {{300000, 3}};
    Choose(kParamVolume);
    // A pixel of the line, half way between the start and the point.
    const QImage shown = Shown();
    // At 150000, half way to the point at 300000, the column is far from both markers, so a pixel
    // of the curve's colour there belongs to the line.
    const int lineX = TimeToX(Scale(kParamVolume), 150000);
    int lineY = -1;
    // Searches the column from the top and stops at the first hit. If there is none lineY stays
    // -1, and the assertion below ends the test before a false place is clicked.
    for (int y = 0; y < shown.height() && lineY < 0; ++y)
        if (shown.pixel(lineX, y) == kCurveColour) lineY = y;
    ASSERT_GE(lineY, 0);

    using Items = std::vector<std::string>;
    // The lists are compared in the menu's own order, and hidden items are left out by MenuAt.
    const Items edit = {kEditPointItem}, add = {kAddPointItem}, editDelete = {kEditPointItem, kDeletePointItem};
    // Places are taken once the parameter is shown: a discrete one's named axis is wider.
    const struct {
        int p;
        std::function<QPoint()> at;
        Items items;
    } cases[] = {
        {kParamVolume, [&] { return MarkerOf(kParamVolume, kStartPoint); }, edit},
        {kParamVolume, [&] { return MarkerOf(kParamVolume, kEndPoint); }, edit},
        {kParamVolume, [&] { return MarkerOf(kParamVolume, 0); }, editDelete},
        {kParamVolume, [&] { return QPoint(lineX, lineY); }, add},
        {kParamVolume, [&] { return AtTime(kParamVolume, 450000, 20); }, add},
        {kParamAudioEffect, [&] { return MarkerOf(kParamAudioEffect, 0); }, editDelete},
        {kParamAudioEffect, [&] { return MarkerOf(kParamAudioEffect, kStartPoint); }, edit},
        {kParamAudioEffect, [&] { return AtTime(kParamAudioEffect, 150000, 20); }, add},
        {kParamAudioEffect,
         [&] { return AtTime(kParamAudioEffect, 150000, ValueToY(Scale(kParamAudioEffect), 1)); },
         {}}, // a bar
    };
    for (const auto& c : cases) {
        Choose(c.p);
        const QPoint at = c.at();
        EXPECT_EQ(MenuAt(at), c.items) << c.p << " at " << at.x() << "," << at.y();
    }
    // Opening a popup and closing it without a choice must not count as a change.
    EXPECT_FALSE(ProgramModified);

    // The items act on the point or the place that was clicked.
    Choose(kParamVolume);
    // The click is high above the line, but the new point takes its value from the line: half way
    // between 50 at 300000 and 95 at the end is 72.5, stored as 72.
    Pick(AtTime(kParamVolume, 450000, 20), "addNodeItem");
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints.back(), (BreakPoint{450000, 72})); // (50 + 95) / 2
    // Index 0 is still the point at 300000, as the one just added comes later in time. Its removal
    // leaves the added one alone.
    Pick(MarkerOf(kParamVolume, 0), "deleteNodeItem");
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints, (std::vector<BreakPoint>{{450000, 72}}));
    EXPECT_TRUE(ProgramModified);
    Choose(kParamAudioEffect);
    Pick(AtTime(kParamAudioEffect, 100000, ValueToY(Scale(kParamAudioEffect), 3)), "addNodeItem");
    // The new step to 3 makes the later one to 3 say nothing: it is merged away.
    ASSERT_EQ(Parameters[kParamAudioEffect].BreakPoints.size(), 1u);
    EXPECT_EQ(Parameters[kParamAudioEffect].BreakPoints[0].Value, 3);
    // The count and the value would be the same whichever of the two steps survived; the time
    // shows that it is the earlier, new one.
    EXPECT_LT(Parameters[kParamAudioEffect].BreakPoints[0].Time, 300000u);
}

TEST_F(ProgramEditor, ValueDialogsLimitWhatIsTyped) {
    Choose(kParamFreq);
    // The field shows hertz with two decimals and the model holds hundredths: 12.34 is stored as
    // 1234. 50.00 would be 5000 and is held to 3000, and 0.00 is raised to 1.
    const struct {
        const char* typed;
        int32_t stored;
    } cases[] = {{"0012.34", 1234}, {"0050.00", 3000}, {"0000.00", 1}, {"0007.80", 780}};
    for (const auto& c : cases) {
        // Puts the start back to 780, so that in each round the dialog opens on 0007.80 whatever
        // the round before stored.
        SetPointValue(app.Program, kParamFreq, kStartPoint, 780);
        Choose(kParamFreq); // drawn anew
        QString shownText;
        const auto seen = WithDialogs([&] { Pick(MarkerOf(kParamFreq, kStartPoint), "editNodeItem"); },
                                      [&](QDialog* dialog) {
                                          auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("valueEdit"));
                                          // Read before the new text replaces it, so it shows how
                                          // the dialog presents the stored value.
                                          shownText = edit->displayText();
                                          edit->setText(QString::fromUtf8(c.typed));
                                          dialog->findChild<QPushButton*>(QStringLiteral("setButton"))->click();
                                      });
        EXPECT_EQ(seen, std::vector<std::string>{"numericValueDialog"});
        EXPECT_EQ(shownText, QStringLiteral("0007.80"));
        EXPECT_EQ(Parameters[kParamFreq].StartValue, c.stored) << c.typed;
    }
    // Closed without "Установить": nothing is stored.
    WithDialogs([&] { Pick(MarkerOf(kParamFreq, kEndPoint), "editNodeItem"); },
                [](QDialog* dialog) { dialog->reject(); });
    // The end was not touched by the cases above, so it still has the value of a new program.
    EXPECT_EQ(Parameters[kParamFreq].EndValue, 780);

    Choose(kParamBackSound);
    QStringList items;
    WithDialogs([&] { Pick(MarkerOf(kParamBackSound, kStartPoint), "editNodeItem"); },
                [&](QDialog* dialog) {
                    auto* box = dialog->findChild<QComboBox*>(QStringLiteral("valueBox"));
                    for (int i = 0; i < box->count(); ++i)
                        items << box->itemText(i);
                    // The index in the list is the stored value: the eighth entry gives 7. The
                    // names are collected first, since the dialog is gone once the button is
                    // pressed.
                    box->setCurrentIndex(7);
                    dialog->findChild<QPushButton*>(QStringLiteral("setButton"))->click();
                });
    ASSERT_EQ(items.size(), 14);
    EXPECT_EQ(items[1], QStringLiteral("1. WAV - файл"));
    EXPECT_EQ(Parameters[kParamBackSound].StartValue, 7);
}

TEST_F(ProgramEditor, TheQuestionComesOnceAndNoKeepsEverything) {
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.snv"));
    // SaveProgram takes its path from the model, so the name is set for this one save and then
    // cleared, leaving a program that has no file.
    CurrentProgram.FileName = other.toStdString();
    SaveProgram(app.Program);
    CurrentProgram.FileName.clear();
    auto* author = Find<QLineEdit>("authorEdit");
    pages->setCurrentIndex(0);
    TypeText(author, QStringLiteral("Иванов"));
    EXPECT_TRUE(ProgramModified);
    // Taken after the typing, so that the comparison below would also notice the loss of the
    // author's name.
    const auto before = TakeProgramSnapshot();

    for (const char* button : {"newProgramButton", "openProgramButton"}) {
        // The question must be the sole dialog: after No, the open button must not go on to its
        // file dialog. The loop can use the same program twice because a refusal changes nothing.
        const auto seen = WithDialogs([&] { Find<QToolButton>(button)->click(); }, Press(QMessageBox::No));
        EXPECT_EQ(seen, std::vector<std::string>{"dropChangesQuestion"}) << button;
        EXPECT_EQ(CurrentProgram, before->Header) << button;
        EXPECT_EQ(Parameters, before->Parameters) << button;
        EXPECT_TRUE(ProgramModified) << button;
        EXPECT_EQ(author->text(), QStringLiteral("Иванов"));
    }
    // Here the question is answered Yes, and the file dialog that follows gets the second answer.
    auto seen = WithDialogs([&] { Find<QToolButton>("openProgramButton")->click(); },
                            InTurn({Press(QMessageBox::Yes), ChooseFile(other)}));
    EXPECT_EQ(seen, (std::vector<std::string>{"dropChangesQuestion", "openDialog"}));
    EXPECT_EQ(CurrentProgram.FileName, other.toStdString());
    // The file was saved before the name was typed, so an empty field shows that the opened
    // program has reached the widgets.
    EXPECT_TRUE(author->text().isEmpty());
    EXPECT_FALSE(ProgramModified);
    // The handler is there in case a question does come; the empty list below proves that none
    // did.
    seen = WithDialogs([&] { Find<QToolButton>("newProgramButton")->click(); }, Press(QMessageBox::No));
    EXPECT_TRUE(seen.empty()); // nothing changed since: no question
    EXPECT_TRUE(CurrentProgram.FileName.empty());
}

TEST_F(ProgramEditor, SaveAndOpenRoundTripByteForByte) {
    QTemporaryDir dir;
    Parameters[kParamVolume].BreakPoints = {{100000, 50}};
    Choose(kParamVolume);
    // Moves the point by hand, so that the saved curve is one made through the editor.
    Drag(view, MarkerOf(kParamVolume, 0), {AtTime(kParamVolume, 200000, 40)});
    pages->setCurrentIndex(0);
    TypeText(Find<QLineEdit>("nameEdit"), QStringLiteral(" вечерняя"));
    Find<QPlainTextEdit>("descriptionMemo")->setPlainText(QStringLiteral("строка 1\nстрока 2"));
    // The memo's line ends become CR LF in the model, and the text is kept in code page 1251. The
    // check after reopening shows the way back to a plain line feed.
    EXPECT_EQ(CurrentProgram.Description, Cp1251FromUtf8("строка 1\r\nстрока 2"));

    auto seen = WithDialogs([&] { editor->findChild<QAction*>(QStringLiteral("saveProgramAsItem"))->trigger(); },
                            ChooseFile(dir.filePath(QStringLiteral("evening"))));
    EXPECT_EQ(seen, std::vector<std::string>{"saveDialog"});
    // The name was chosen without an extension, so the file must have been given .snv on saving.
    const QString path = dir.filePath(QStringLiteral("evening.snv"));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(ProgramModified);
    // The file's bytes and the model are both kept: the model shows that opening restores the
    // program, the bytes that saving it again writes the same file.
    const std::string saved = Bytes(path);
    const auto model = TakeProgramSnapshot();

    // Empties the editor in between, so that what is found after opening must come from the file.
    // No question comes because the save cleared the changes.
    seen = WithDialogs([&] { Find<QToolButton>("newProgramButton")->click(); }, Press(QMessageBox::No));
    EXPECT_TRUE(seen.empty());
    seen = WithDialogs([&] { Find<QToolButton>("openProgramButton")->click(); }, ChooseFile(path));
    EXPECT_EQ(seen, std::vector<std::string>{"openDialog"});
    EXPECT_EQ(Parameters, model->Parameters);
    // The model holds the name in code page 1251, so it is converted before it is compared with
    // the field's text.
    EXPECT_EQ(Find<QLineEdit>("nameEdit")->text().toStdString(), Utf8FromCp1251(model->Header.Name));
    EXPECT_EQ(Find<QPlainTextEdit>("descriptionMemo")->toPlainText(), QStringLiteral("строка 1\nстрока 2"));
    // "Сохранить" of an opened program writes back to its file without a dialog.
    seen = WithDialogs([&] { Find<QToolButton>("saveProgramButton")->click(); }, Press(QMessageBox::No));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Bytes(path), saved);
}

TEST_F(ProgramEditor, ALengthChangeMovesThePositionAndTrimsOnThePageSwitch) {
    // With a length of 30 seconds, one point lies before the new end, one exactly on it and one
    // beyond it.
    Parameters[kParamFreq].BreakPoints = {{20000, 100}, {30000, 200}, {50000, 300}};
    Find<QSlider>("trackBar")->setValue(100000);
    EXPECT_EQ(ProgramPosition, 100000u);
    pages->setCurrentIndex(0);
    auto* length = Find<QSpinBox>("lengthEdit");
    // Selects the old number so that the typing replaces it instead of adding digits to it.
    length->selectAll();
    QTest::keyClicks(length, QStringLiteral("30")); // "3" on the way changes nothing
    EXPECT_EQ(CurrentProgram.Long, 30u);
    // The position was at 100 seconds and is pulled back to the new end; the length is in seconds,
    // the position in milliseconds.
    EXPECT_EQ(ProgramPosition, 30000u);
    EXPECT_TRUE(ProgramModified);
    // Cutting points during the typing would lose them to a half-entered number, so they go when
    // the page is switched.
    EXPECT_EQ(Parameters[kParamFreq].BreakPoints.size(), 3u); // kept while typing
    pages->setCurrentIndex(1);
    // The point at 30000 goes too: a point must lie before the end, not on it.
    EXPECT_EQ(Parameters[kParamFreq].BreakPoints, (std::vector<BreakPoint>{{20000, 100}}));
    EXPECT_EQ(Find<QSlider>("trackBar")->maximum(), 30000);
    EXPECT_EQ(Find<QSlider>("trackBar")->value(), 30000);
    // The snapshot must be renewed by the trimming as well, or the sound would still follow the
    // removed points.
    EXPECT_EQ(TakeProgramSnapshot()->Parameters[kParamFreq].BreakPoints.size(), 1u);
}

TEST_F(ProgramEditor, UndoAndRedoEveryKindOfEdit) {
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    // Written past the session, so this point is part of the starting state and not a step that
    // can be undone.
    Parameters[kParamVolume].BreakPoints = {{100000, 50}};
    Choose(kParamVolume);
    // The keys reach the window's shortcuts once it is active again after a dialog.
    const auto keys = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        QTest::keyClick(editor.get(), key, modifiers);
    };
    const auto undo = [&] { keys(Qt::Key_Z, Qt::ControlModifier); };
    // Redo has two key combinations; the loop below uses this one first and Ctrl+Y second.
    const auto redoShiftZ = [&] { keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); };
    const auto redoY = [&] { keys(Qt::Key_Y, Qt::ControlModifier); };

    const struct {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"drag",
         [&] {
             // Two moves in one drag must make a single step, since one undo has to bring back the
             // state before the press.
             Drag(view, MarkerOf(kParamVolume, 0),
                  {AtTime(kParamVolume, 150000, 60), AtTime(kParamVolume, 200000, 30)});
         }},
        {"value",
         [&] {
             WithDialogs(
                 [&] { Pick(MarkerOf(kParamVolume, kEndPoint), "editNodeItem"); },
                 [](QDialog* dialog) {
                     dialog->findChild<QLineEdit*>(QStringLiteral("valueEdit"))->setText(QStringLiteral("0012"));
                     dialog->findChild<QPushButton*>(QStringLiteral("setButton"))->click();
                 });
         }},
        {"add", [&] { Pick(AtTime(kParamVolume, 500000, 20), "addNodeItem"); }},
        {"delete", [&] { Pick(MarkerOf(kParamVolume, 0), "deleteNodeItem"); }},
        {"field",
         [&] {
             // The name is typed in two goes, and one undo must remove all of it: typing on in the
             // same field continues the same step. The curve page is shown again afterwards for
             // whatever follows.
             pages->setCurrentIndex(0);
             TypeText(Find<QLineEdit>("authorEdit"), QStringLiteral("Пет"));
             TypeText(Find<QLineEdit>("authorEdit"), QStringLiteral("ров"));
             pages->setCurrentIndex(1);
         }},
    };
    // Each edit is undone and redone twice and ends up in place, so the next one builds on it: the
    // deletion, for example, acts on the point that the first edit dragged.
    for (const auto& e : edits) {
        // Copies the live model, not the sound's snapshot, so that the two can be checked
        // separately after the undo.
        const ProgramSnapshot before{CurrentProgram, Parameters};
        e.edit();
        const ProgramSnapshot after{CurrentProgram, Parameters};
        // An edit that changed nothing would make the undo checks below pass without proving
        // anything.
        ASSERT_FALSE(after.Parameters == before.Parameters && after.Header == before.Header) << e.name;
        undo();
        EXPECT_TRUE(Parameters == before.Parameters) << e.name;
        EXPECT_TRUE(CurrentProgram == before.Header) << e.name;
        EXPECT_TRUE(TakeProgramSnapshot()->Parameters == before.Parameters) << e.name; // the sound too
        redoShiftZ();
        EXPECT_TRUE(Parameters == after.Parameters) << e.name;
        EXPECT_TRUE(CurrentProgram == after.Header) << e.name;
        // Goes back once more so that there is a step for the other redo keys to repeat.
        undo();
        redoY();
        EXPECT_TRUE(Parameters == after.Parameters) << e.name;
    }
    EXPECT_EQ(Find<QLineEdit>("authorEdit")->text(), QStringLiteral("Петров"));
    // The last step was the typed name, so one undo empties the field.
    undo();
    EXPECT_TRUE(Find<QLineEdit>("authorEdit")->text().isEmpty()); // the field shows the undone value
    // A new program empties the history.
    WithDialogs([&] { Find<QToolButton>("newProgramButton")->click(); }, Press(QMessageBox::Yes));
    // Neither direction may survive, as the old steps belong to a program that is no longer there.
    EXPECT_FALSE(session.History().CanUndo());
    EXPECT_FALSE(session.History().CanRedo());
}

// The "Правка" items say which step they undo and redo; with nothing to act on they read
// plain and are disabled.
TEST_F(ProgramEditor, TheEditItemsNameTheirStep) {
    Parameters[kParamVolume].BreakPoints = {{100000, 50}};
    Choose(kParamVolume);
    auto* menu = Find<QMenu>("editMenu");
    auto* undo = Find<QAction>("undoItem");
    auto* redo = Find<QAction>("redoItem");
    // The signal is sent by hand so that the menu can bring its items up to date without being
    // opened. The states of the items are therefore checked after a call to this.
    const auto items = [&] {
        emit menu->aboutToShow();
        return std::pair{undo->text().toStdString(), redo->text().toStdString()};
    };
    EXPECT_EQ(items(), (std::pair<std::string, std::string>{"Отменить", "Повторить"}));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // Wraps an edit of a field so that it runs on its page and returns to the curve, where the
    // next step may need the view. The page and the edit are captured by value because the
    // returned function outlives this call's arguments.
    const auto onPage = [&](int page, const std::function<void()>& edit) {
        return [&, page, edit] {
            pages->setCurrentIndex(page);
            edit();
            pages->setCurrentIndex(1);
        };
    };
    // The names are those expected after the colon in the menu. The edits run in this order on one
    // program; the length grows to 1200 seconds, so the return to the curve page cuts off no
    // points.
    const struct {
        const char* step;
        std::function<void()> edit;
    } edits[] = {
        {"перемещение точки", [&] { Drag(view, MarkerOf(kParamVolume, 0), {AtTime(kParamVolume, 150000, 60)}); }},
        {"изменение значения",
         [&] {
             WithDialogs([&] { Pick(MarkerOf(kParamVolume, kEndPoint), "editNodeItem"); },
                         [](QDialog* dialog) {
                             dialog->findChild<QLineEdit*>(QStringLiteral("valueEdit"))->setText(QStringLiteral("12"));
                             dialog->findChild<QPushButton*>(QStringLiteral("setButton"))->click();
                         });
         }},
        {"добавление точки", [&] { Pick(AtTime(kParamVolume, 500000, 20), "addNodeItem"); }},
        {"удаление точки", [&] { Pick(MarkerOf(kParamVolume, 0), "deleteNodeItem"); }},
        {"изменение названия", onPage(0, [&] { TypeText(Find<QLineEdit>("nameEdit"), QStringLiteral("Вечер")); })},
        {"изменение автора", onPage(0, [&] { TypeText(Find<QLineEdit>("authorEdit"), QStringLiteral("Петров")); })},
        {"изменение описания",
         onPage(0, [&] { Find<QPlainTextEdit>("descriptionMemo")->setPlainText(QStringLiteral("Для сна")); })},
        {"изменение даты", onPage(0, [&] { Find<QDateEdit>("datePicker")->setDate(QDate(2020, 3, 4)); })},
        {"изменение длительности", onPage(0, [&] { Find<QSpinBox>("lengthEdit")->setValue(1200); })},
        {"изменение повтора", onPage(0, [&] { Find<QCheckBox>("repeatingBox")->click(); })},
    };
    // What the undo item reads once the current step is undone: plain for the first edit,
    // afterwards the name of the edit before. Undoing the changed value, for instance, leaves the
    // moved point as the next step.
    std::string previous = "Отменить";
    for (const auto& e : edits) {
        e.edit();
        const std::string undoStep = std::string("Отменить: ") + e.step;
        // The round before ended with a redo and the new edit adds a step on top, so there is
        // nothing to repeat and the redo item reads plain.
        EXPECT_EQ(items(), (std::pair<std::string, std::string>{undoStep, "Повторить"})) << e.step;
        EXPECT_TRUE(undo->isEnabled()) << e.step;
        undo->trigger();
        EXPECT_EQ(items(), (std::pair<std::string, std::string>{previous, std::string("Повторить: ") + e.step}))
            << e.step;
        EXPECT_TRUE(redo->isEnabled()) << e.step;
        // Puts the edit back, so that its name is again the one offered for undoing and can serve
        // as `previous` in the next round.
        redo->trigger();
        EXPECT_EQ(items().first, undoStep) << e.step;
        previous = undoStep;
    }
}

} // namespace
