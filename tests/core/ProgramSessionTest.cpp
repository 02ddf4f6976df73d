/*
 * Tests the session object behind the program commands: new, open, save, close, quit, play, stop,
 * and undo and redo. A scripted view stands in for the dialogs, giving prepared answers and
 * counting questions, while the session's change callback records what it announces. Tests set the
 * program state directly where they need a starting point and go through the session for the
 * behaviour under test. The same view is often used for several commands in a row, so its counts
 * add up until it is replaced by a fresh one.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <deque>
#include <filesystem>
#include <fstream>

#include "../support/FullDisk.h"
#include "OwnedState.h"
#include "core/ProgramFileMessages.h"
#include "core/ProgramSession.h"
#include "core/Status.h"
#include "programs/Cp1251.h"
#include "programs/ProgramEdits.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"

using namespace sonavis;

namespace {

// Answers as a test tells it and counts what was asked.
class ScriptedView : public ProgramSessionView {
public:
    // The count goes up whatever the answer is, so a test can tell a question answered with no
    // from one that was not asked.
    bool AskToDropChanges() override {
        ++questions;
        return dropChanges;
    }
    SaveAnswer AskToSaveChanges() override {
        ++saveQuestions;
        return saveAnswer;
    }
    std::string ChooseFileToOpen() override {
        ++openDialogs;
        return Next();
    }
    std::string ChooseFileToSave() override {
        ++saveDialogs;
        return Next();
    }
    // Keeps the text and ignores the second argument.
    void ShowMessage(const std::string& text, const std::string&) override { messages.push_back(text); }

    // Agrees by default, so tests about other things are not stopped by this question. The save
    // question defaults to Cancel instead.
    bool dropChanges = true;
    SaveAnswer saveAnswer = SaveAnswer::Cancel;
    int saveQuestions = 0;
    // Answers for the open and save dialogs alike, used up in order from the front.
    std::deque<std::string> paths;
    int questions = 0;
    int openDialogs = 0;
    int saveDialogs = 0;
    std::vector<std::string> messages;

private:
    // An empty path stands for a cancelled dialog, so a test that queues nothing cancels every
    // file dialog it causes.
    std::string Next() {
        if (paths.empty()) return {};
        std::string path = paths.front();
        paths.pop_front();
        return path;
    }
};

// A missing file gives an empty string, so comparing two unreadable files would succeed; where
// that matters the content is checked to be non-empty first.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Session : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        ResetStatus();
        NewProgram(app.Program);
        // Set after NewProgram and recorded in order, so a test sees only the changes its own
        // commands announce.
        session.changed = [this](ProgramSession::Change change) { changes.push_back(change); };
    }
    void TearDown() override { ResetStatus(); }
    std::string Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)).toStdString(); }
    // A saved program with a break point, its file name and bytes.
    std::string SavedProgram(const char* name) {
        // Written straight into the parameters, bypassing the session, so this adds no undo step.
        Parameters[kParamFreq].BreakPoints = {{300000, 600}};
        // The file name stays set afterwards: the saved file becomes the current program's own,
        // and tests that want it to be another file give the program a different name.
        CurrentProgram.FileName = Path(name);
        SaveProgram(app.Program);
        return Bytes(CurrentProgram.FileName);
    }

    QTemporaryDir dir;
    ProgramSession session{app};
    ScriptedView view;
    std::vector<ProgramSession::Change> changes;
};

// Quitting with unsaved changes: each answer, and a save that does not happen.
TEST_F(Session, QuittingOffersToSaveAndCancelKeepsEverything) {
    using Answer = ProgramSessionView::SaveAnswer;
    const struct {
        const char* name;
        bool modified;
        Answer answer;
        const char* savePath; // what the save dialog gives ("" cancels it)
        bool quits;
        bool written;
    } cases[] = {
        {"nothing changed", false, Answer::Cancel, "", true, false},
        {"don't save", true, Answer::Discard, "", true, false},
        {"cancel", true, Answer::Cancel, "", false, false},
        {"save", true, Answer::Save, "kept", true, true},
        {"save, dialog cancelled", true, Answer::Save, "", false, false},
    };
    for (const auto& c : cases) {
        // All cases share one session and one folder, so the program, the flags, the view and the
        // file written by an earlier case are put back first.
        NewProgram(app.Program);
        ProgramModified = false;
        ProgramInUse = true;
        if (c.modified)
            session.Edit([this] { SetProgramAuthor(app.Program, Cp1251FromUtf8("me")); }, edit_step::kAuthor);
        view = ScriptedView{};
        view.saveAnswer = c.answer;
        // "kept" has no extension on purpose: the file looked for below is kept.snv, so the save
        // must add it. The empty string cancels the dialog.
        view.paths = {std::string(*c.savePath ? Path(c.savePath) : "")};
        std::filesystem::remove(Path("kept.snv"));
        EXPECT_EQ(session.ConfirmQuit(view), c.quits) << c.name;
        // An unchanged program quits without asking, so the answer given in the first case is not
        // used.
        EXPECT_EQ(view.saveQuestions, c.modified ? 1 : 0) << c.name;
        EXPECT_EQ(std::filesystem::exists(Path("kept.snv")), c.written) << c.name;
        // Choosing not to save leaves the program marked as changed; only a successful write
        // clears the mark.
        EXPECT_EQ(ProgramModified.load(), c.modified && !c.written) << c.name;
        EXPECT_EQ(view.questions, 0) << c.name; // not the drop-changes question
    }
}

TEST_F(Session, TheQuestionComesOnceOnEveryPathAndNoKeepsEverything) {
    using Command = std::function<bool(ProgramSession&, ScriptedView&)>;
    const struct {
        const char* name;
        Command command;
    } commands[] = {
        {"new here", [](ProgramSession& s, ScriptedView& v) { return s.NewProgramHere(v), true; }},
        {"new in use", [](ProgramSession& s, ScriptedView& v) { return s.NewProgramInUse(v); }},
        {"open", [](ProgramSession& s, ScriptedView& v) { return s.Open(v); }},
        {"open in use", [](ProgramSession& s, ScriptedView& v) { return s.OpenInUse(v); }},
        {"close", [](ProgramSession& s, ScriptedView& v) { return s.Close(v); }},
    };
    for (const auto& c : commands) {
        NewProgram(app.Program);
        const std::string other = SavedProgram("other.snv");
        // The program gets a name different from the file to be opened, so a wrongly performed
        // open would show in the header comparison.
        CurrentProgram.FileName = Path("mine.snv");
        ProgramInUse = true;
        session.Edit([this] { SetProgramAuthor(app.Program, Cp1251FromUtf8("me")); }, edit_step::kAuthor);
        // Taken after the edit, so it holds the unsaved author that a refusal has to preserve.
        const auto before = TakeProgramSnapshot();
        view = ScriptedView{};
        // First pass: the user refuses. The question has to come before any file dialog, and the
        // program, its marks and its undo history all stay.
        view.dropChanges = false;
        view.paths = {Path("other.snv")};
        c.command(session, view);
        EXPECT_EQ(view.questions, 1) << c.name;
        EXPECT_EQ(view.openDialogs, 0) << c.name;
        EXPECT_EQ(CurrentProgram, before->Header) << c.name;
        EXPECT_EQ(Parameters, before->Parameters) << c.name;
        EXPECT_TRUE(ProgramModified) << c.name;
        EXPECT_TRUE(ProgramInUse) << c.name;
        EXPECT_TRUE(session.History().CanUndo()) << c.name;

        // Second pass: the same command, now allowed to go on. The path queued above is still
        // there, because the refused command opened no dialog. Replacing or closing the program
        // also empties the undo history.
        view.dropChanges = true;
        c.command(session, view);
        EXPECT_EQ(view.questions, 2) << c.name;
        EXPECT_FALSE(ProgramModified) << c.name;
        EXPECT_FALSE(session.History().CanUndo()) << c.name;
        // Unchanged now: no question the next time.
        view.paths = {Path("other.snv")};
        c.command(session, view);
        EXPECT_EQ(view.questions, 2) << c.name;
    }
}

TEST_F(Session, ProgramCommandsOfTheMainWindowWaitForTheRunToEnd) {
    // With unsaved changes and a path at hand, a command that did not stop at the run state would
    // ask, open a dialog or announce a change.
    ProgramModified = true;
    RunStatus = RunState::Started;
    view.paths = {Path("x.snv")};
    EXPECT_FALSE(session.NewProgramInUse(view));
    EXPECT_FALSE(session.OpenInUse(view));
    EXPECT_FALSE(session.Close(view));
    EXPECT_EQ(view.questions, 0);
    EXPECT_EQ(view.openDialogs, 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(Session, NewAndCloseSetWhatIsInUse) {
    ProgramInUse = false;
    // A leftover position from the previous program, in milliseconds; a new program in use has to
    // start from 0.
    ProgramPosition = 5000;
    EXPECT_TRUE(session.NewProgramInUse(view));
    EXPECT_TRUE(ProgramInUse);
    EXPECT_EQ(ProgramPosition, 0u);
    session.NewProgramHere(view);
    EXPECT_TRUE(ProgramInUse); // the editor's "Новый" keeps it
    EXPECT_TRUE(session.Close(view));
    EXPECT_FALSE(ProgramInUse);
    // NewProgramHere announces the same change as NewProgramInUse; the two differ in whether they
    // touch ProgramInUse.
    EXPECT_EQ(changes, (std::vector{ProgramSession::Change::Replaced, ProgramSession::Change::Replaced,
                                    ProgramSession::Change::Closed}));
    EXPECT_EQ(view.questions, 0);
}

TEST_F(Session, SaveAndOpenRoundTripByteForByte) {
    Parameters[kParamVolume].BreakPoints = {{1000, 5}, {2000, 7}};
    SetProgramName(app.Program, Cp1251FromUtf8("Утро"));
    ProgramModified = true;
    view.paths = {Path("typed")};
    // The second argument asks for a new name. With false the dialog still comes here, because the
    // new program has no file name yet.
    ASSERT_TRUE(session.Save(view, false));
    EXPECT_EQ(CurrentProgram.FileName, Path("typed.snv")); // the extension added
    // The published snapshot has to carry the new file name too, not just the program being
    // edited.
    EXPECT_EQ(TakeProgramSnapshot()->Header.FileName, Path("typed.snv"));
    EXPECT_FALSE(ProgramModified);
    const std::string saved = Bytes(Path("typed.snv"));

    // "Сохранить" of a program with a file name asks for no path.
    ProgramModified = true;
    ASSERT_TRUE(session.Save(view, false));
    EXPECT_EQ(view.saveDialogs, 1);
    // Saving an unchanged program again gives the same bytes, so the content does not depend on
    // the moment of saving.
    EXPECT_EQ(Bytes(Path("typed.snv")), saved);

    // Clears the program first, so the break points checked after opening can only have come from
    // the file.
    session.NewProgramHere(view);
    ProgramInUse = false;
    view.paths = {Path("typed.snv")};
    ASSERT_TRUE(session.Open(view));
    EXPECT_TRUE(ProgramInUse);
    EXPECT_FALSE(ProgramModified);
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints, (std::vector<BreakPoint>{{1000, 5}, {2000, 7}}));

    // "Сохранить как…" always asks; a name with an extension keeps it.
    view.paths = {Path("copy.prog")};
    ASSERT_TRUE(session.Save(view, true));
    // The bytes match although the file name differs, so the name is not part of the content.
    EXPECT_EQ(Bytes(Path("copy.prog")), saved);
    EXPECT_EQ(view.saveDialogs, 2);
}

TEST_F(Session, CancelledDialogsChangeNothing) {
    ProgramModified = true;
    CurrentProgram.FileName = Path("kept.snv");
    // No path was queued, so the dialog returns an empty one and the save stops before touching
    // the file or the name.
    EXPECT_FALSE(session.Save(view, true));
    EXPECT_TRUE(ProgramModified);
    EXPECT_FALSE(std::filesystem::exists(Path("kept.snv")));
    EXPECT_EQ(CurrentProgram.FileName, Path("kept.snv"));
    ProgramModified = false;
    // A marker: if the cancelled open had replaced the program, this author would be gone.
    SetProgramAuthor(app.Program, Cp1251FromUtf8("still here"));
    EXPECT_FALSE(session.Open(view));
    EXPECT_EQ(CurrentProgram.Author, Cp1251FromUtf8("still here"));
    EXPECT_TRUE(changes.empty());
}

TEST_F(Session, AFailedSaveKeepsTheOldFileAndSaysSo) {
    const std::string old = SavedProgram("old.snv");
    std::filesystem::create_directory(Path("folder.snv")); // cannot be written as a file
    ProgramModified = true;
    SetProgramAuthor(app.Program, Cp1251FromUtf8("new"));
    // The chosen path is a folder, so the write fails after the dialog has been answered.
    view.paths = {Path("folder.snv")};
    EXPECT_FALSE(session.Save(view, true));
    EXPECT_TRUE(ProgramModified);
    EXPECT_EQ(Bytes(Path("old.snv")), old);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].rfind("Не удалось сохранить", 0), 0u);
    // The file name stays that of the last save, so "Сохранить" writes there.
    EXPECT_EQ(CurrentProgram.FileName, Path("old.snv"));
    EXPECT_TRUE(session.Save(view, false));
    // The author changed since the first save, so different bytes prove that the file was really
    // written this time.
    EXPECT_NE(Bytes(Path("old.snv")), old);
}

TEST(ProgramSessionTexts, TheQuestionEndsWithoutABlankBeforeItsMark) {
    EXPECT_EQ(std::string(kDropChangesQuestion), "Последние изменения не были сохранены.\r\rПродолжить?");
}

TEST_F(Session, UnreadableAndForeignFiles) {
    ProgramInUse = false;
    // The length of 9 is needed because the text contains zero bytes.
    std::ofstream(Path("foreign.snv"), std::ios::binary) << std::string("\x05\0\0\0hello", 9);
    view.paths = {Path("foreign.snv")};
    EXPECT_FALSE(session.Open(view));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], NotAProgramMessage(Path("foreign.snv")));
    EXPECT_FALSE(ProgramInUse);
    EXPECT_FALSE(ProgramModified);
    // A foreign file leaves a new default program behind, not the one that was being edited.
    EXPECT_EQ(CurrentProgram.Name, DefaultProgramName());
    EXPECT_EQ(changes.size(), 1u); // the editor shows the new program

    // A file cut short: the error is shown and the controls show what was read.
    const std::string whole = SavedProgram("whole.snv");
    // Three bytes less than the whole file: the beginning is recognised as a program, and reading
    // fails only at the end.
    std::ofstream(Path("cut.snv"), std::ios::binary) << whole.substr(0, whole.size() - 3);
    view.paths = {Path("cut.snv")};
    EXPECT_FALSE(session.Open(view));
    // The view is not reset in this test, so the second message and the second change belong to
    // this open.
    ASSERT_EQ(view.messages.size(), 2u);
    EXPECT_NE(view.messages[1].find("повреждён"), std::string::npos) << view.messages[1];
    EXPECT_NE(view.messages[1].find(Path("cut.snv")), std::string::npos) << view.messages[1];
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_FALSE(ProgramInUse);
    // Nothing is in use, so nothing is said to be loaded.
    EXPECT_EQ(view.messages[1].find("загружена"), std::string::npos) << view.messages[1];

    // A 10-byte text and random bytes are no program files, not damaged ones.
    std::ofstream(Path("notes.snv"), std::ios::binary) << "0123456789";
    // The bytes look random but come from a formula, so each run tests the same file: index 0
    // gives 6, index 1 gives 3966, whose low byte is 126.
    std::string noise(512, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919u + 13u) >> 1);
    std::ofstream(Path("noise.snv"), std::ios::binary) << noise;
    for (const char* name : {"notes.snv", "noise.snv"}) {
        view.paths = {Path(name)};
        EXPECT_FALSE(session.Open(view));
        EXPECT_EQ(view.messages.back(), NotAProgramMessage(Path(name)));
    }

    // With a program in use the part read replaces it, and the message says it is loaded.
    ProgramInUse = true;
    view.paths = {Path("cut.snv")};
    EXPECT_FALSE(session.Open(view));
    EXPECT_TRUE(ProgramInUse);
    EXPECT_NE(view.messages.back().find("Прочитанная часть программы загружена."), std::string::npos)
        << view.messages.back();
    ProgramInUse = false;
}

TEST_F(Session, PlayAndStopFromThePosition) {
    ProgramPosition = 120000;
    // The run's clock reads the position at the moment of the press.
    const double beforePlay = NowDateTime();
    session.Play();
    const double afterPlay = NowDateTime();
    EXPECT_EQ(RunStatus.load(), RunState::Starting);
    EXPECT_LE(ElapsedMs(beforePlay, RunStart), 120000);
    EXPECT_GE(ElapsedMs(afterPlay, RunStart), 120000);
    const double start = RunStart;
    session.Play(); // pressed again: nothing
    // A second press must not move the start, or the position would jump during a run that is
    // about to begin.
    EXPECT_EQ(RunStart.load(), start);
    session.Stop(); // not started yet: nothing
    EXPECT_EQ(RunStatus.load(), RunState::Starting);
    // Play only requests the run, so the test moves the state on to Started itself. Stop in turn
    // only requests the end and leaves the state at Stopping.
    RunStatus = RunState::Started;
    session.Stop();
    EXPECT_EQ(RunStatus.load(), RunState::Stopping);
}

TEST_F(Session, LengthChangesMoveThePositionToTheNewEnd) {
    ProgramPosition = 100000;
    // The length is in seconds and the position in milliseconds: 100000 lies beyond the new end,
    // 30 * 1000, and is moved there. The result tells whether the position had to move, so the
    // longer length below gives false.
    EXPECT_TRUE(session.SetLength(30));
    EXPECT_EQ(ProgramPosition, 30000u);
    EXPECT_EQ(TakeProgramSnapshot()->Header.Long, 30u);
    EXPECT_FALSE(session.SetLength(300));
    EXPECT_EQ(ProgramPosition, 30000u);
    EXPECT_TRUE(ProgramModified);
    // Typed digit by digit, one step to undo.
    ASSERT_TRUE(session.Undo());
    // Back to the default 600 s in a single step, not to the 30 in between, because successive
    // length edits are merged.
    EXPECT_EQ(CurrentProgram.Long, 600u);
    EXPECT_FALSE(session.History().CanUndo());
}

TEST_F(Session, UndoAndRedoWholeEdits) {
    CurrentProgram.FileName = Path("kept.snv");
    session.Edit([this] { AddNode(app.Program, kParamVolume, 300000, 0); }, edit_step::kAddPoint);
    // Moves between BeginDrag and EndDrag form one undo step, however many there are.
    session.BeginDrag();
    const CurveScale scale = ScaleFor(Parameters[kParamVolume], 600, 5, 589, 258);
    // Ten moves, from y = 200 down to 110, so the value at 110 is the one that the undo and redo
    // checks expect.
    for (int y = 200; y > 100; y -= 10)
        DragPoint(app.Program, kParamVolume, 0, scale, 297, y);
    session.EndDrag();
    session.BeginDrag(); // a press without a move: no step
    session.EndDrag();
    // The shared key 'N' merges these two edits into one step, as when letters are typed one after
    // another.
    session.Edit([this] { SetProgramName(app.Program, Cp1251FromUtf8("a")); }, edit_step::kName, 'N');
    session.Edit([this] { SetProgramName(app.Program, Cp1251FromUtf8("ab")); }, edit_step::kName, 'N');
    session.Edit([this] { DeleteNode(app.Program, kParamVolume, 0); }, edit_step::kDeletePoint);

    EXPECT_TRUE(Parameters[kParamVolume].BreakPoints.empty());
    // Four steps are on the history: the new point, the drag, the name and the deletion. They are
    // undone in reverse, so the point comes back first, at its dragged value.
    ASSERT_TRUE(session.Undo());
    ASSERT_EQ(Parameters[kParamVolume].BreakPoints.size(), 1u);
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints[0].Value, YToValue(scale, 110));
    ASSERT_TRUE(session.Undo()); // both letters of the name at once
    EXPECT_EQ(CurrentProgram.Name, DefaultProgramName());
    ASSERT_TRUE(session.Undo()); // the whole drag
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints, (std::vector<BreakPoint>{{300000, 95}}));
    // Undo also has to publish the restored program, since the snapshot is read separately from
    // the one being edited.
    EXPECT_EQ(TakeProgramSnapshot()->Parameters[kParamVolume].BreakPoints[0].Value, 95);
    ASSERT_TRUE(session.Undo());
    EXPECT_TRUE(Parameters[kParamVolume].BreakPoints.empty());
    EXPECT_FALSE(session.Undo());
    EXPECT_EQ(CurrentProgram.FileName, Path("kept.snv"));

    // Redoes the added point and then the drag, leaving the name and the deletion as what could
    // still be redone.
    ASSERT_TRUE(session.Redo());
    ASSERT_TRUE(session.Redo());
    EXPECT_EQ(Parameters[kParamVolume].BreakPoints[0].Value, YToValue(scale, 110));
    // A new edit drops what could have been redone.
    session.Edit([this] { SetProgramAuthor(app.Program, Cp1251FromUtf8("x")); }, edit_step::kAuthor);
    EXPECT_FALSE(session.Redo());
    EXPECT_EQ(CurrentProgram.Name, DefaultProgramName());
    // Four undos and two redos that did something. Edits and the refused undo and redo announce no
    // change.
    EXPECT_EQ(changes.size(), 6u);
}

// Saving onto a full disk keeps the old file whole, tells the user and keeps the changes
// marked unsaved (the save once reported success over an emptied file).
TEST_F(Session, SavingOntoAFullDiskKeepsTheOldFileAndTheChanges) {
    FullDisk disk;
    // Where the small disk cannot be set up the test is skipped with the reason, not failed.
    if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
    const std::string path = disk.File("evening.snv").toStdString();
    Parameters[kParamFreq].BreakPoints = {{300000, 600}};
    CurrentProgram.FileName = path;
    SaveProgram(app.Program);
    const std::string old = Bytes(path);
    // An unreadable file also reads as empty, so without this check the comparison at the end
    // could pass on two empty strings.
    ASSERT_FALSE(old.empty());
    // The disk is filled only after the first save, so that an old file exists to be preserved.
    disk.Fill();

    // An extra break point makes the content differ from the old file, so an overwrite would be
    // noticed.
    Parameters[kParamFreq].BreakPoints.push_back({400000, 700});
    ProgramModified = true;
    EXPECT_FALSE(session.Save(view, false));
    EXPECT_TRUE(ProgramModified) << "the changes are still unsaved";
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0].find("No space left on device"), std::string::npos) << view.messages[0];
    EXPECT_EQ(Bytes(path), old);
    EXPECT_EQ(CurrentProgram.FileName, path);
}

// Undo or redo back to the program as last saved or opened marks it unchanged; any other
// place, and any further edit, marks it changed.
TEST_F(Session, UndoBackToTheSavedProgramMarksItUnchanged) {
    const std::string opened = SavedProgram("opened.snv");
    const struct {
        const char* steps;    // e an edit, t typing into the name, u undo, r redo, s save, o open
        const char* modified; // ProgramModified after each step
    } cases[] = {
        {"eu", "10"},       {"eur", "101"},   {"eeuu", "1110"},   {"eeuue", "11101"}, {"esuru", "10101"},
        {"eseuu", "10101"}, {"eusr", "1001"}, {"esueu", "10111"}, // the edit after the undo drops the saved place
        {"ttu", "110"},                                           // typing makes one step
        {"tstuu", "10101"},                                       // but not across a save
        {"eoue", "1001"},                                         // an opened file has nothing to undo
        {"eeoeu", "11010"},
    };
    for (const auto& c : cases) {
        NewProgram(app.Program);
        ProgramModified = false;
        // A session of its own for each case, because the undo history and the saved place in it
        // belong to the session.
        ProgramSession fresh{app};
        int edits = 0;
        std::string modified;
        for (const char* step = c.steps; *step; ++step) {
            // A fresh view per step agrees to drop changes, so an open after an edit goes ahead.
            view = ScriptedView{};
            switch (*step) {
            case 'e':
                // No merge key is given, so each edit is a step of its own even though all carry
                // the same name. The running number makes each author text different.
                fresh.Edit(
                    [this, n = ++edits] {
                        SetProgramAuthor(app.Program, Cp1251FromUtf8("author " + std::to_string(n)));
                    },
                    edit_step::kAuthor);
                break;
            case 't':
                fresh.Edit(
                    [this] { SetProgramName(app.Program, Cp1251Text::FromBytes(CurrentProgram.Name.Bytes() + "x")); },
                    edit_step::kName, 'N');
                break;
            case 'u':
                fresh.Undo();
                break;
            case 'r':
                fresh.Redo();
                break;
            case 's':
                // Setting the file name beforehand makes the save go through without a dialog.
                CurrentProgram.FileName = Path("saved.snv");
                ASSERT_TRUE(fresh.Save(view, false)) << c.steps;
                break;
            case 'o':
                view.paths = {Path("opened.snv")};
                ASSERT_TRUE(fresh.Open(view)) << c.steps;
                break;
            }
            modified += ProgramModified ? '1' : '0';
        }
        // Traced for "esueu": the edit gives 1, the save 0, and the undo leaves the saved place,
        // giving 1. The next edit discards the redo that led back to it, so the last undo also
        // gives 1.
        EXPECT_EQ(modified, c.modified) << c.steps;
    }
}

TEST_F(Session, EachStepHasItsName) {
    EXPECT_EQ(session.History().UndoName(), "");
    session.Edit([this] { AddNode(app.Program, kParamVolume, 300000, 0); }, edit_step::kAddPoint);
    session.BeginDrag();
    const CurveScale scale = ScaleFor(Parameters[kParamVolume], 600, 5, 589, 258);
    DragPoint(app.Program, kParamVolume, 0, scale, 297, 100);
    session.EndDrag();
    session.SetLength(30);
    // The latest step is the one offered for undo. Each undo then moves its name over to the redo
    // side and uncovers the one before it, down to an empty name when nothing is left.
    EXPECT_EQ(session.History().UndoName(), "изменение длительности");
    session.Undo();
    EXPECT_EQ(session.History().UndoName(), "перемещение точки");
    EXPECT_EQ(session.History().RedoName(), "изменение длительности");
    session.Undo();
    EXPECT_EQ(session.History().UndoName(), "добавление точки");
    session.Undo();
    EXPECT_EQ(session.History().UndoName(), "");
    EXPECT_EQ(session.History().RedoName(), "добавление точки");
}

} // namespace
