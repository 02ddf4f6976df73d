// The main window's program commands and the editor's preview, on the offscreen
// platform.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>

#include "EditorTestSupport.h"
#include "OwnedState.h"
#include "app/MainWindow.h"
#include "audio/FileOutput.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/Cp1251.h"
#include "programs/ProgramEdits.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"

using namespace sonavis;
using namespace sonavis::test;

namespace {

// Drives a shown main window and its program editor through their buttons, then checks the shared
// state behind them: CurrentProgram, Parameters, the ProgramInUse and ProgramModified flags, and
// the run's status, start and position. Tests often set these globals directly to reach a state
// quickly, so SetUp and TearDown reset them around each test. Button clicks go through
// WithDialogs, which answers the dialogs they raise and reports their object names in order. Runs
// advance only where a test calls Tick, apart from the clicks that start or stop one at once.
class MainWindowPrograms : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        // Settings saved by an earlier test must not reach the window built below.
        std::filesystem::remove(SettingsFilePath());
        ResetSettings();
        Settings.FlashingLightWarningRead = 1; // the safety question has its own test
        ResetStatus();
        NewProgram(app.Program);
        window = std::make_unique<MainWindow>(
            app, std::string(),
            [] {
                return MakeFileOutput(FileOutputOptions{"", true, nullptr, false});
            },
            [](const std::string&, const std::string&) {});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The editor is a top-level window, so it is looked up by object name among those of the
        // whole application. The loop has no break: the last match counts, which is why no second
        // window of that name may be alive.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("programEditorWindow")) editor = top;
        // A fatal failure in SetUp skips the test's body, so the tests use the editor without
        // checking it for null.
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override {
        // The window goes first, while the settings and status it works on still hold the test's
        // values.
        window.reset();
        ResetSettings();
        ResetStatus();
    }
    // The name must be the object name of a QToolButton. "startButton" is a QPushButton, so the
    // tests look it up themselves.
    QToolButton* Button(const char* name) { return window->findChild<QToolButton*>(QString::fromUtf8(name)); }
    // Returns the object names of the dialogs in the order they appeared. An empty result means
    // the click raised none, and then the answer was never used.
    std::vector<std::string> Click(const char* name, const std::function<void(QDialog*)>& answer) {
        return WithDialogs([&] { Button(name)->click(); }, answer);
    }
    bool EditButtonEnabled() { return Button("editProgramButton")->isEnabled(); }

    std::unique_ptr<MainWindow> window;
    // Not owned: SetUp finds it afresh for each window.
    QWidget* editor = nullptr;
};

TEST_F(MainWindowPrograms, CreateEditAndCloseTheProgramInUse) {
    EXPECT_FALSE(EditButtonEnabled());
    // No dialog is expected here. "No" is only the answer a stray question would get, and the
    // empty list is what the test checks.
    EXPECT_TRUE(Click("newProgramButton", Press(QMessageBox::No)).empty());
    EXPECT_TRUE(ProgramInUse);
    EXPECT_TRUE(EditButtonEnabled());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowModality(), Qt::ApplicationModal);
    editor->close(); // its close box only hides it
    EXPECT_TRUE(ProgramInUse);
    EXPECT_EQ(editor->windowModality(), Qt::NonModal);
    // Unchanged after "Создать новую": no question the next time.
    EXPECT_TRUE(Click("newProgramButton", Press(QMessageBox::No)).empty());
    editor->close();

    // Opened from the edit button the editor is an ordinary window, while "newProgramButton"
    // opened it application-modal above.
    Click("editProgramButton", Press(QMessageBox::No));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowModality(), Qt::NonModal);
    // "Создать новую" while the editor is an ordinary window brings it up with the new
    // program.
    SetProgramAuthor(app.Program, Cp1251FromUtf8("x"));
    // The author was changed in the model and not through the editor, so the test sets the flag
    // that brings the question.
    ProgramModified = true;
    EXPECT_EQ(Click("newProgramButton", Press(QMessageBox::Yes)), std::vector<std::string>{"dropChangesQuestion"});
    // The author "x" is gone: "Yes" dropped the changed program and put an empty one in its place.
    EXPECT_TRUE(CurrentProgram.Author.Empty());
    EXPECT_TRUE(editor->isVisible());

    // No question this time, since the program has not been changed since it was created.
    EXPECT_TRUE(Click("closeProgramButton", Press(QMessageBox::No)).empty());
    EXPECT_FALSE(ProgramInUse);
    EXPECT_FALSE(EditButtonEnabled());
    EXPECT_FALSE(editor->isVisible());
    window->Tick();
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("programNameLabel"))->text(),
              QStringLiteral("Не используется"));
}

TEST_F(MainWindowPrograms, TheQuestionComesOnceOnEveryPathAndNoKeepsEverything) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.snv"));
    // SaveProgram is given no path of its own. The file written here is the one opened at the end
    // of the test.
    CurrentProgram.FileName = file.toStdString();
    SaveProgram(app.Program);
    for (const char* button : {"newProgramButton", "openProgramButton", "closeProgramButton"}) {
        // Each button starts from a fresh changed program, so one round's outcome cannot carry
        // over into the next.
        NewProgram(app.Program);
        ProgramInUse = true;
        SetProgramAuthor(app.Program, Cp1251FromUtf8("mine"));
        ProgramModified = true;
        // Taken after the author is set, so the comparisons below also prove that "mine" survived.
        const auto before = TakeProgramSnapshot();
        EXPECT_EQ(Click(button, Press(QMessageBox::No)), std::vector<std::string>{"dropChangesQuestion"}) << button;
        EXPECT_EQ(CurrentProgram, before->Header) << button;
        EXPECT_TRUE(ProgramModified) << button;
        EXPECT_TRUE(ProgramInUse) << button;
        EXPECT_FALSE(editor->isVisible()) << button;
        // During a run the buttons do nothing at all.
        RunStatus = RunState::Started;
        // The answer is "Yes" on purpose: if the question did come, the changes would be dropped
        // and the header comparison would fail too.
        EXPECT_TRUE(Click(button, Press(QMessageBox::Yes)).empty()) << button;
        RunStatus = RunState::Stopped;
        EXPECT_EQ(CurrentProgram, before->Header) << button;
    }
    // Changed but not in use: the question still comes, so it depends on the change flag and not
    // on ProgramInUse.
    ProgramModified = true;
    ProgramInUse = false;
    // InTurn gives the first answer to the question and the second to the file dialog, so their
    // order matters.
    EXPECT_EQ(Click("openProgramButton", InTurn({Press(QMessageBox::Yes), ChooseFile(file)})),
              (std::vector<std::string>{"dropChangesQuestion", "openDialog"}));
    EXPECT_TRUE(ProgramInUse);
    EXPECT_TRUE(EditButtonEnabled());
    EXPECT_FALSE(editor->isVisible()); // opening shows no window
    EXPECT_EQ(CurrentProgram.FileName, file.toStdString());
}

TEST_F(MainWindowPrograms, TheDescriptionWindowShowsTheProgramInUse) {
    // Opens the description window, reads its text from inside the dialog handler and closes it
    // there, so each call shows the state at that moment.
    const auto shownText = [&] {
        QString text;
        Click("describeProgramButton", [&](QDialog* dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("programDescriptionWindow"));
            text = dialog->findChild<QPlainTextEdit*>(QStringLiteral("memo"))->toPlainText();
            dialog->close();
        });
        return text;
    };
    EXPECT_TRUE(shownText().startsWith(QStringLiteral("     На данный момент программа воздействия не используется.")));
    ProgramInUse = true;
    EXPECT_TRUE(shownText().isEmpty()); // an empty description shows as such
    SetProgramDescription(app.Program, Cp1251FromUtf8("первая\r\nвторая"));
    // The program keeps its line ends as "\r\n", while the text field hands them back as "\n".
    EXPECT_EQ(shownText(), QStringLiteral("первая\nвторая"));
    Click("closeProgramButton", Press(QMessageBox::No));
    EXPECT_TRUE(shownText().contains(QStringLiteral("http://www.lorvant.example/")));
}

TEST_F(MainWindowPrograms, PreviewFromThePositionWithTheLineFollowing) {
    Click("newProgramButton", Press(QMessageBox::No));
    Parameters[kParamVideoEffect].StartValue = 0; // no full-screen window here
    // The parameter table was edited directly, so the change is published before the run is
    // started.
    PublishProgram();
    auto* trackBar = editor->findChild<QSlider*>(QStringLiteral("trackBar"));
    auto* play = editor->findChild<QToolButton*>(QStringLiteral("playButton"));
    auto* stop = editor->findChild<QToolButton*>(QStringLiteral("stopButton"));
    // In milliseconds: 120000 is two minutes into the program.
    trackBar->setValue(120000);

    play->click();
    // The click only requests the run. The next Tick turns Starting into Started.
    EXPECT_EQ(RunStatus.load(), RunState::Starting);
    // The tick reads the clock at some moment between these two readings, so the position must lie
    // between the times elapsed at each. This needs no guess about how long the tick takes.
    const double beforeTick = NowDateTime();
    window->Tick();
    const double afterTick = NowDateTime();
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    // The run begins at the track bar's position: where it stands is the time since then.
    EXPECT_GE(ProgramPosition, 120000u);
    EXPECT_GE(ProgramPosition, ElapsedMs(beforeTick, RunStart));
    EXPECT_LE(ProgramPosition, ElapsedMs(afterTick, RunStart));
    EXPECT_EQ(trackBar->value(), static_cast<int>(ProgramPosition.load()));
    const double start = RunStart;
    play->click(); // during the run: nothing
    EXPECT_EQ(RunStart.load(), start);

    // After at least 450 ms the position should be near 120450 or later. The check asks for
    // 120400, which leaves 50 ms for rounding and timing.
    QTest::qWait(450);
    window->Tick();
    EXPECT_GE(ProgramPosition, 120400u);
    EXPECT_EQ(trackBar->value(), static_cast<int>(ProgramPosition.load()));

    stop->click();
    window->Tick();
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    // Copied, because ProgramPosition moves on when the run is started again.
    const uint32_t stoppedAt = ProgramPosition;
    EXPECT_EQ(trackBar->value(), static_cast<int>(stoppedAt));
    // And on from there: the run's clock reads the position at the moment of the click.
    const double beforePlay = NowDateTime();
    play->click();
    const double afterPlay = NowDateTime();
    // Play sets RunStart back by the stopped position. Stopped at 120500, the run's clock reads
    // 120500 at the click itself: no more than that just before it, no less just after.
    EXPECT_LE(ElapsedMs(beforePlay, RunStart), stoppedAt);
    EXPECT_GE(ElapsedMs(afterPlay, RunStart), stoppedAt);
    window->Tick();
    stop->click();
    window->Tick();
}

TEST_F(MainWindowPrograms, TheRunShowsItsTimeAndTheProgramsProgress) {
    Click("newProgramButton", Press(QMessageBox::No));
    editor->close();
    Parameters[kParamVideoEffect].StartValue = 0; // no full-screen window here
    PublishProgram();
    auto* time = window->findChild<QLabel*>(QStringLiteral("runTimeLabel"));
    auto* progress = window->findChild<QProgressBar*>(QStringLiteral("programProgress"));
    EXPECT_TRUE(time->text().isEmpty());
    EXPECT_FALSE(progress->isVisible());

    // From two minutes into the ten-minute program, as the editor's play starts it.
    ProgramPosition = 120000;
    // Status, position and start time are set together, as a click on play would leave them, and
    // the tick then takes up the run.
    RunStatus = RunState::Starting;
    RunStart = RunStartForPosition(NowDateTime(), 120000);
    window->Tick();
    ASSERT_EQ(RunStatus.load(), RunState::Started);
    // The tick may come a little late: 2:00 to 2:09 passes here, and of ten minutes that leaves
    // 8:00 or 7:5x below.
    EXPECT_TRUE(time->text().startsWith(QStringLiteral("2:0"))) << time->text().toStdString();
    EXPECT_TRUE(time->text().contains(QStringLiteral(" / осталось 7:5")) ||
                time->text().contains(QStringLiteral(" / осталось 8:00")))
        << time->text().toStdString();
    EXPECT_TRUE(progress->isVisible());
    // The bar counts seconds: ten minutes make 600, and the two already passed make 120.
    EXPECT_EQ(progress->maximum(), 600);
    EXPECT_GE(progress->value(), 120);
    EXPECT_LT(progress->value(), 300);

    // The main window's button stops the run at once, with no tick in between.
    window->findChild<QPushButton*>(QStringLiteral("startButton"))->click();
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    EXPECT_TRUE(time->text().isEmpty());
    EXPECT_FALSE(progress->isVisible());
}

// The safety question stands before the first run with light, whichever window starts
// it: "Нет" leaves no run, "Да" starts it and is kept, and it is not asked again.
TEST_F(MainWindowPrograms, TheLightWarningIsAskedOnceFromEveryStart) {
    // Undoes the answer SetUp gave in advance, so that the question can come.
    Settings.FlashingLightWarningRead = 0;
    Settings.VideoEffect = 1;
    auto* start = window->findChild<QPushButton*>(QStringLiteral("startButton"));
    const std::vector<std::string> asked{"flashingLightQuestion"};
    QString text;
    // Keeps the question's text for the checks below, then answers "No".
    const auto no = [&](QDialog* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) text = box->text();
        Press(QMessageBox::No)(dialog);
    };
    EXPECT_EQ(WithDialogs([&] { start->click(); }, no), asked);
    EXPECT_TRUE(text.contains(QStringLiteral("от 3 до 60 Гц"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("15 до 25 Гц"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("горит ровно"))) << text.toStdString();
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    EXPECT_EQ(start->text(), QStringLiteral("Начать"));

    // The editor's play button, through the window's control tick.
    Click("newProgramButton", Press(QMessageBox::No));
    auto* play = editor->findChild<QToolButton*>(QStringLiteral("playButton"));
    EXPECT_EQ(WithDialogs(
                  [&] {
                      // The click alone only requests the run and the question comes from the
                      // tick, so both must run inside WithDialogs.
                      play->click();
                      window->Tick();
                  },
                  Press(QMessageBox::No)),
              asked);
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
    // A refusal is not kept, so the next start asks again.
    EXPECT_EQ(Settings.FlashingLightWarningRead, 0);
    editor->close();

    EXPECT_EQ(WithDialogs([&] { start->click(); }, Press(QMessageBox::Yes)), asked);
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    EXPECT_EQ(Settings.FlashingLightWarningRead, 1);
    start->click();
    // Had the question come, "No" would have prevented the run and the next check would fail as
    // well.
    EXPECT_TRUE(WithDialogs([&] { start->click(); }, Press(QMessageBox::No)).empty());
    EXPECT_EQ(RunStatus.load(), RunState::Started);
    start->click();
    EXPECT_EQ(RunStatus.load(), RunState::Stopped);
}

} // namespace

namespace {

// Three presses from a fresh start to a sleep program ready to play: the library, its
// "Использовать" with the first program already chosen, then "Начать".
TEST_F(MainWindowPrograms, TheLibraryPutsTheChosenProgramInUse) {
    QString description;
    bool pictured = false;
    EXPECT_EQ(Click("libraryButton",
                    [&](QDialog* dialog) {
                        description =
                            dialog->findChild<QPlainTextEdit*>(QStringLiteral("libraryDescription"))->toPlainText();
                        pictured = !dialog->findChild<QLabel*>(QStringLiteral("libraryCurve"))->pixmap().isNull();
                        dialog->findChild<QPushButton*>(QStringLiteral("useLibraryProgramButton"))->click();
                    }),
              std::vector<std::string>{"programLibraryDialog"});
    EXPECT_TRUE(description.startsWith(QStringLiteral("Назначение: засыпание."))) << description.toStdString();
    EXPECT_TRUE(pictured);
    EXPECT_TRUE(ProgramInUse);
    EXPECT_FALSE(ProgramModified);
    EXPECT_TRUE(EditButtonEnabled());
    EXPECT_EQ(Utf8FromCp1251(CurrentProgram.Name), "Засыпание");
    EXPECT_EQ(CurrentProgram.Long, 1800u);
    EXPECT_TRUE(CurrentProgram.FileName.empty()); // read-only: a save asks for a name

    // Another choice, after the question about unsaved changes; cancelling keeps all.
    ProgramModified = true;
    // One handler serves both dialogs and tells them apart by object name: the library gets a
    // choice, the question a "Yes". If no entry has the given name, the entry already chosen is
    // used and the name check after the click fails.
    const auto choose = [](const char* name) {
        return [name](QDialog* dialog) {
            if (dialog->objectName() != QStringLiteral("programLibraryDialog")) {
                Press(QMessageBox::Yes)(dialog);
                return;
            }
            auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("libraryList"));
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(0) == QString::fromUtf8(name))
                    list->setCurrentItem(list->topLevelItem(i));
            dialog->findChild<QPushButton*>(QStringLiteral("useLibraryProgramButton"))->click();
        };
    };
    EXPECT_EQ(Click("libraryButton", choose("Пробуждение")),
              (std::vector<std::string>{"programLibraryDialog", "dropChangesQuestion"}));
    EXPECT_EQ(Utf8FromCp1251(CurrentProgram.Name), "Пробуждение");
    EXPECT_FALSE(ProgramModified);
    // Cancelling brings no question and leaves the program from the previous choice.
    EXPECT_EQ(Click("libraryButton", [](QDialog* dialog) { dialog->reject(); }),
              std::vector<std::string>{"programLibraryDialog"});
    EXPECT_EQ(Utf8FromCp1251(CurrentProgram.Name), "Пробуждение");
}

// A peer's session opens as an unsaved program, its report in a window beside it; a
// session that cannot be imported leaves the program in use as it was.
TEST_F(MainWindowPrograms, OpeningASessionImportsItWithItsReport) {
    QTemporaryDir dir;
    const QString sbg = dir.filePath(QStringLiteral("evening.sbg"));
    QFile file(sbg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a: 200+4/50 spin:300+4/10\nNOW a\n+00:10 a\n");
    // Closed before the click, so that the buffered text is in the file when the window reads it.
    file.close();
    EXPECT_EQ(Click("openProgramButton", ChooseFile(sbg)), std::vector<std::string>{"openDialog"});
    EXPECT_TRUE(ProgramInUse);
    EXPECT_TRUE(ProgramModified);
    EXPECT_TRUE(CurrentProgram.FileName.empty());
    // The program takes its name from the file, "evening.sbg" without the extension.
    EXPECT_EQ(Utf8FromCp1251(CurrentProgram.Name), "evening");
    QPlainTextEdit* report = nullptr;
    // The report is not among the dialogs Click returned, so it is looked up among the visible
    // top-level windows.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("importReportWindow") && top->isVisible())
            report = top->findChild<QPlainTextEdit*>(QStringLiteral("importReport"));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->toPlainText().contains(QStringLiteral("вращающийся звук «spin:300+4/10»")));
    report->window()->close();

    const QString bad = dir.filePath(QStringLiteral("bad.gnaural"));
    QFile badFile(bad);
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
    // Neither tag is closed, which makes the XML invalid.
    badFile.write("<schedule><voice>");
    badFile.close();
    // The import above left the program marked as changed. Without this the question about changes
    // would come before the file dialog and take its answer.
    ProgramModified = false;
    const auto before = TakeProgramSnapshot();
    std::string message;
    EXPECT_EQ(Click("openProgramButton", InTurn({ChooseFile(bad),
                                                 [&](QDialog* box) {
                                                     message = static_cast<QMessageBox*>(box)->text().toStdString();
                                                     box->accept();
                                                 }})),
              (std::vector<std::string>{"openDialog", "sessionMessage"}));
    EXPECT_NE(message.find("Не удалось импортировать сеанс."), std::string::npos) << message;
    EXPECT_NE(message.find("файл не является правильным XML"), std::string::npos) << message;
    EXPECT_EQ(CurrentProgram, before->Header);
    // The header alone would miss a half-finished import that had already replaced the parameter
    // table.
    EXPECT_EQ(Parameters, before->Parameters);
}

} // namespace
