// Every settings dialog and value dialog carries a Russian caption that its width shows
// whole, and its buttons show their captions whole.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "OwnedState.h"
#include "programs/ProgramModel.h"
#include "ui/audio/AudioDialogs.h"
#include "ui/video/VideoDialogs.h"
#include "ui/widgets/DialogLayout.h"

using namespace sonavis;

namespace {

// One Cyrillic character is enough, so a caption may also hold Latin letters or digits. An empty
// string gives false, which makes a dialog without a title fail.
bool Russian(const QString& text) {
    for (const QChar c : text)
        if (c.script() == QChar::Script_Cyrillic) return true;
    return false;
}

class DialogCaptions : public OwnedStateTest {};

TEST_F(DialogCaptions, RussianAndWhole) {
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.push_back(std::make_unique<AudioSettingsDialog>(app, std::vector<std::string>{}));
    dialogs.push_back(std::make_unique<SoundEffectDialog>(app));
    dialogs.push_back(std::make_unique<BackgroundSoundDialog>(app));
    dialogs.push_back(std::make_unique<VideoSettingsDialog>(app));
    dialogs.push_back(std::make_unique<VisualEffectDialog>(app));
    for (const auto& dialog : dialogs) {
        const QString title = dialog->windowTitle();
        EXPECT_TRUE(Russian(title)) << title.toStdString();
        EXPECT_GE(dialog->width(), CaptionWidth(title)) << title.toStdString();
        // findChildren searches the whole tree below the dialog, so buttons nested inside other
        // widgets are measured too. Each must be at least 12 pixels wider than its text in its own
        // font: a caption of 60 pixels needs a button of 72.
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 12)
                << button->text().toStdString();
    }
}

} // namespace
