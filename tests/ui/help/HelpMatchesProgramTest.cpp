// The help pages describe the program as it is: the editor's menus and popup by their
// own texts, the background file's kinds as its dialog names them, what the command
// line writes.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QRegularExpression>

#include "FindChild.h"
#include "OwnedState.h"
#include "core/ProgramSession.h"
#include "ui/audio/AudioDialogs.h"
#include "ui/editor/ProgramEditorWindow.h"

using namespace sonavis;

namespace {

QString Page(const char* name) {
    QFile file(QStringLiteral(":/help/") + QString::fromLatin1(name));
    // As a browser reads it: a line break is a blank.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).simplified() : QString();
}

class HelpMatchesProgram : public OwnedStateTest {};

TEST_F(HelpMatchesProgram, EveryItemOfTheEditorsMenusAndPopupByItsText) {
    const QString help = Page("interface.html");
    ASSERT_FALSE(help.isEmpty());
    ProgramSession session{app};
    ProgramEditorWindow editor(session);
    for (const char* name : {"fileMenu", "editMenu", "popupMenu"}) {
        SCOPED_TRACE(name);
        const QMenu* menu = Child<QMenu>(editor, name);
        if (!menu->title().isEmpty()) {
            EXPECT_TRUE(help.contains(QStringLiteral("«") + menu->title() + QStringLiteral("»")))
                << menu->title().toStdString();
        }
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            const QString text = QString(action->text()).remove(QLatin1Char('&'));
            EXPECT_TRUE(help.contains(QStringLiteral("«") + text + QStringLiteral("»"))) << text.toStdString();
        }
    }
    // The popup closes by Esc or a click elsewhere: it has no item for that.
    EXPECT_FALSE(help.contains(QStringLiteral("Пункт «Отмена» закрывает меню")));
}

TEST_F(HelpMatchesProgram, TheBackgroundsKindsAsItsDialogNamesThem) {
    BackgroundSoundDialog dialog{app};
    const QGroupBox* box = Child<QGroupBox>(dialog, "fileGroup");
    for (const char* kind : {"WAV", "FLAC", "Ogg", "Opus", "MP3"})
        EXPECT_TRUE(box->title().contains(QString::fromLatin1(kind))) << kind;
    EXPECT_LT(box->fontMetrics().horizontalAdvance(box->title()), box->width() - 16) << "the title fits its box";

    const QString help = Page("background.html");
    EXPECT_TRUE(help.contains(QStringLiteral("<b>") + box->title() + QStringLiteral(".</b>")));
    for (const char* kind : {"FLAC", "Ogg Vorbis", "Opus", "MP3", "24-битные", "с плавающей точкой"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(kind))) << kind;
    EXPECT_FALSE(help.contains(QStringLiteral("Подходят несжатые WAV-файлы (PCM)")));
}

TEST_F(HelpMatchesProgram, TheCommandLineWritesEveryKind) {
    const QString help = Page("interface.html");
    static const QRegularExpression item(QStringLiteral("<li>Команда <code>sonavis-cli</code>.*?</li>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QString cli = item.match(help).captured(0);
    ASSERT_FALSE(cli.isEmpty());
    for (const char* kind : {"WAV", "FLAC", "Ogg", "Opus", "MP3"})
        EXPECT_TRUE(cli.contains(QString::fromLatin1(kind))) << kind;
}

} // namespace
