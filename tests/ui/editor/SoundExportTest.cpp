/*
 * Exports a twelve-second session through the editor's export functions and checks the files'
 * bytes, the messages and what is left in the directory. The fixture saves the program to a
 * temporary directory before each test, so the command line can render from disk the same program
 * the export takes from app. Settings, the program and the run's status are shared by the fixture,
 * the export and the sound thread, so each test sets them up before the call that reads them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "OwnedState.h"
#include "audio/FileOutput.h"
#include "audio/SoundThreads.h"
#include "audio/SynthInputFromSettings.h"
#include "audio/synthesis/AudioEffects.h"
#include "core/MixLevels.h"
#include "core/ProgramSession.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "ui/editor/ProgramEditorWindow.h"
#include "ui/editor/SoundExport.h"

using namespace sonavis;

namespace {

class SoundExport : public ::testing::Test, protected OwnedState {
protected:
    void SetUp() override {
        ResetSettings();
        NewProgram(app.Program);
        // Twelve seconds: the volume falls to half at 6 s, the effect turns to white-noise
        // beats at 8 s, the brook behind it all.
        CurrentProgram.Long = 12;
        // Break points are placed in milliseconds while Long counts seconds: 6000 is the middle of
        // the twelve seconds.
        AddBreakPoint(app.Program, kParamVolume, 6000, 50);
        AddBreakPoint(app.Program, kParamAudioEffect, 8000, 4);
        Settings.BackSound = 8;
        // SaveProgram is given no path, so the name must be set first. The saved p.snv is then the
        // directory's one file, which the listings in later tests rely on.
        CurrentProgram.FileName = dir_.filePath(QStringLiteral("p.snv")).toStdString();
        SaveProgram(app.Program);
    }
    void TearDown() override { ProgramInUse = false; }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // An unreadable file gives an empty array, so two missing files would compare equal. Tests
    // that compare two files therefore check the size of one as well.
    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir_;
};

TEST_F(SoundExport, TheFileMenuOffersIt) {
    ProgramSession session{app};
    ProgramEditorWindow editor(session);
    auto* file = editor.findChild<QMenu*>(QStringLiteral("fileMenu"));
    ASSERT_NE(file, nullptr);
    auto* item = editor.findChild<QAction*>(QStringLiteral("exportSoundItem"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Экспорт звука…"));
    EXPECT_TRUE(file->actions().contains(item));
    // Its neighbour ends with the same ellipsis.
    EXPECT_EQ(editor.findChild<QAction*>(QStringLiteral("saveProgramAsItem"))->text(),
              QStringLiteral("Сохранить как…"));
    EXPECT_NE(std::string(kSoundExportFilter).find("*.flac"), std::string::npos);
}

// The editor's export is the command line's session render, byte for byte.
TEST_F(SoundExport, WritesWhatTheCommandLineRenders) {
    KeepNoiseSeed(987654); // where an earlier run left the noise: the export starts afresh
    for (const char* name : {"editor.wav", "editor.flac"}) {
        SCOPED_TRACE(name);
        // Starts as true, so the false expected below can only come from the export itself.
        bool cancelled = true;
        EXPECT_EQ(ExportSessionSoundTo(app, nullptr, Path(name).toStdString(), &cancelled), "");
        EXPECT_FALSE(cancelled);
        EXPECT_FALSE(ProgramInUse) << "the program is in use only while it exports";
        EXPECT_EQ(Settings.AudioEffect, 1) << "the settings are as they were";
        // Dropping the six letters of "editor" keeps the extension: "editor.flac" gives
        // "cli.flac", so both sides write the same kind of file.
        const QString cli = Path("cli") + QString::fromLatin1(name).mid(6);
        QProcess render;
        render.start(QString::fromUtf8(SONAVIS_CLI),
                     {QStringLiteral("render"), QStringLiteral("--program"), Path("p.snv"),
                      QStringLiteral("--background"), QStringLiteral("8"), QStringLiteral("--seconds"),
                      QStringLiteral("12"), QStringLiteral("-o"), cli});
        ASSERT_TRUE(render.waitForFinished(60000));
        ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
        const QByteArray exported = Bytes(Path(name));
        // 12 * 44100 is 529200 bytes, a floor that keeps two empty files from passing as equal.
        EXPECT_GT(exported.size(), 12 * 44100);
        EXPECT_TRUE(exported == Bytes(cli)) << "the same file as sonavis-cli writes";
    }
}

TEST_F(SoundExport, ACancelledExportLeavesNothing) {
    CurrentProgram.Long = 3600;
    // Queued before the export because that call returns only when the export has ended. The
    // lambda runs while the export handles events, and looks for the progress dialog among the
    // top-level widgets since the test holds no pointer to it. An hour of sound leaves it
    // something to interrupt.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(widget)) progress->cancel();
    });
    bool cancelled = false;
    // A cancel is no error: the message is empty as after a success, and only the flag tells the
    // two apart.
    EXPECT_EQ(ExportSessionSoundTo(app, nullptr, Path("long.mp3").toStdString(), &cancelled), "");
    EXPECT_TRUE(cancelled);
    // Hidden files are listed too, so a temporary whose name starts with a dot would also be
    // found.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.snv")})
        << "neither the file nor its temporary";
}

TEST_F(SoundExport, WhatCannotBeWrittenIsSaid) {
    Settings.BitsPerSample = 32;
    EXPECT_NE(ExportSessionSoundTo(app, nullptr, Path("x.flac").toStdString()).find("24"), std::string::npos);
    EXPECT_NE(ExportSessionSoundTo(app, nullptr, Path("x.aac").toStdString()), "");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.snv")});
}

// A run plays beside an export: the export is the file it is alone, and the run's sound
// stays its own (binaural beats from the settings, never the program's effects).
TEST_F(SoundExport, ARunPlaysBesideItAndNeitherChangesTheOther) {
    // The expected sound below is rendered with one constant gain, so a fade in the run would make
    // its first buffers differ.
    Settings.FadeInSeconds = 0;
    Settings.FadeOutSeconds = 0;
    ProgramPosition = 0;
    ASSERT_EQ(ExportSessionSoundTo(app, nullptr, Path("alone.wav").toStdString()), "");

    // Shared with the thread's output, so the bytes are still there to compare after the thread is
    // gone.
    auto played = std::make_shared<std::vector<uint8_t>>();
    const uint64_t run = ++RunNumber;
    RunStatus = RunState::Started;
    {
        // The pauses let the run play before, during and after the export. Stopping is set before
        // the block ends and destroys the thread, and played is read only after that.
        StimulationSoundThread thread(app, run, [played] {
            return MakeFileOutput(FileOutputOptions{"", true, played});
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(ExportSessionSoundTo(app, nullptr, Path("beside.wav").toStdString()), "");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        RunStatus = RunState::Stopping;
    }
    RunStatus = RunState::Stopped;

    const QByteArray alone = Bytes(Path("alone.wav"));
    EXPECT_GT(alone.size(), 12 * 44100);
    EXPECT_TRUE(alone == Bytes(Path("beside.wav"))) << "the same file as without the run";

    ASSERT_GE(played->size(), 2 * AudioBufferSize);
    SynthState expected;
    ResetSampleClock(expected, 0);
    expected.MixGain = CurrentLevels(app.Settings).stimulationGain; // the brook plays beside it
    std::vector<uint8_t> buffer(AudioBufferSize);
    // The synth state carries over from one buffer to the next, so they must be rendered in order
    // from the start. An incomplete last buffer is skipped: two and a half buffers give two
    // comparisons.
    for (std::size_t at = 0; at + AudioBufferSize <= played->size(); at += AudioBufferSize) {
        RenderBuffer(expected, SynthInputFromSettings(app), buffer.data());
        ASSERT_TRUE(std::equal(buffer.begin(), buffer.end(), played->begin() + static_cast<long>(at)))
            << "the run's sound at byte " << at;
    }
}

// The message boxes the export shows, read and closed as they come.
class MessageBoxReader {
public:
    MessageBoxReader() {
        // The timer fires inside a modal box's own event loop, which is how a box gets closed
        // while the call that opened it is still waiting. The reader must therefore exist before
        // that call.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                // A box already accepted is hidden but may not be deleted yet; without this check
                // its text could be recorded twice.
                if (!box || !box->isVisible()) continue;
                texts.push_back(box->text().toStdString());
                box->accept();
            }
        });
        timer_.start(20);
    }
    std::vector<std::string> texts;

private:
    QTimer timer_;
};

TEST_F(SoundExport, ItSaysWhenItIsDoneAndWhere) {
    CurrentProgram.Long = 2;
    MessageBoxReader boxes;
    ExportSessionSoundAndSay(app, nullptr, Path("done.flac").toStdString());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], SoundExportDoneMessage(Path("done.flac").toStdString()));
    EXPECT_NE(boxes.texts[0].find("закончен"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("«" + Path("done.flac").toStdString() + "»"), std::string::npos) << boxes.texts[0];
    EXPECT_TRUE(QFile::exists(Path("done.flac")));

    // A failure says what went wrong instead, and no "done".
    ExportSessionSoundAndSay(app, nullptr, Path("x.aac").toStdString());
    // The reader keeps collecting, so the count includes the first export's box and the failure's
    // text is at index 1.
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[1].find("закончен"), std::string::npos) << boxes.texts[1];
}

} // namespace
