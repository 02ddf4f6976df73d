// The volume button of the audio settings: it opens the desktop's volume control, and
// without one it says which to install.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "FindChild.h"
#include "OwnedState.h"
#include "ui/audio/AudioDialogs.h"

using namespace sonavis;

namespace {

// The texts of the message boxes a click brings up, each closed at once.
std::vector<QString> ClickAndReadBoxes(QToolButton* button) {
    // The click comes back once the modal box it opened is closed, so the timer has to answer from
    // inside that box's event loop. With no box the click returns at once and the list stays
    // empty.
    std::vector<QString> texts;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&texts] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts.push_back(box->text());
            box->accept();
        }
    });
    timer.start(20);
    QTest::mouseClick(button, Qt::LeftButton);
    return texts;
}

class VolumeControl : public OwnedStateTest {};

TEST_F(VolumeControl, WithoutOneTheButtonSaysWhichToInstall) {
    QTemporaryDir bin;
    // Put back right after the click and ahead of the checks, since a failing ASSERT leaves the
    // test early and would otherwise leave PATH changed for later tests.
    const QByteArray savedPath = qgetenv("PATH");
    const struct {
        const char* what;
        bool installed;
    } cases[] = {{"none installed", false}, {"pavucontrol installed", true}};
    // The order matters: both cases share one directory, and the script the second case writes
    // would be found by the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString started = bin.filePath(QStringLiteral("started"));
        if (c.installed) {
            QFile tool(bin.filePath(QStringLiteral("pavucontrol")));
            ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
            // The script needs nothing from PATH: the shell is named by its full path and echo is
            // built into it.
            tool.write("#!/bin/sh\necho started > '" + started.toUtf8() + "'\n");
            tool.close();
            tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", bin.path().toUtf8()); // nothing else to find
        AudioSettingsDialog dialog(app, {"Output"});
        dialog.show();
        const std::vector<QString> boxes = ClickAndReadBoxes(Child<QToolButton>(dialog, "volumeControlButton"));
        qputenv("PATH", savedPath);
        if (c.installed) {
            EXPECT_TRUE(boxes.empty());
            // The tool runs as a process of its own, so its file may appear some time after the
            // click; the wait ends as soon as it does.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(started); }, 10000));
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], QString::fromUtf8(kNoVolumeControlMessage));
            EXPECT_TRUE(boxes[0].contains(QStringLiteral("pavucontrol")));
        }
    }
}

} // namespace
