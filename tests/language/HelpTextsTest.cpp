// Built twice, as the other texts tests: the help of the language installed names the
// editor's menus and items by the texts the editor shows in that language, so a reader
// finds in the help what is on the screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>

#include "FindChild.h"
#include "OwnedState.h"
#include "core/Language.h"
#include "core/ProgramSession.h"
#include "ui/editor/ProgramEditorWindow.h"

using namespace sonavis;

namespace {

struct HelpLanguage {
    QString folder;
    QString open, close; // the quotes the help's pages put around an item's name
};

HelpLanguage InstalledHelp() {
    if (InstalledLanguage() == UiLanguage::English)
        return {QStringLiteral(":/help/en/"), QStringLiteral("“"), QStringLiteral("”")};
    return {QStringLiteral(":/help/"), QStringLiteral("«"), QStringLiteral("»")};
}

class HelpTexts : public OwnedStateTest {};

TEST_F(HelpTexts, TheEditorsMenusAndPopupByTheirShownTexts) {
    const HelpLanguage language = InstalledHelp();
    QFile file(language.folder + QStringLiteral("interface.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString help = QString::fromUtf8(file.readAll()).simplified(); // a line break reads as a blank
    ProgramSession session{app};
    ProgramEditorWindow editor(session);
    for (const char* name : {"fileMenu", "editMenu", "popupMenu"}) {
        SCOPED_TRACE(name);
        const QMenu* menu = Child<QMenu>(editor, name);
        QStringList shown;
        if (!menu->title().isEmpty()) shown << QString(menu->title()).remove(QLatin1Char('&'));
        for (const QAction* action : menu->actions())
            if (!action->isSeparator()) shown << QString(action->text()).remove(QLatin1Char('&'));
        for (const QString& text : shown)
            EXPECT_TRUE(help.contains(language.open + text + language.close)) << text.toStdString();
    }
}

} // namespace
