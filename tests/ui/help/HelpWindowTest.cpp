// The help window: opens on the contents page of the help in the windows' language, every
// link between the pages of each language's help resolves, the English pages are English
// throughout, and back, forward and the contents button walk the pages a user has seen.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <set>
#include <string>
#include <vector>

#include "ui/help/HelpWindow.h"

using namespace sonavis;

namespace {

const QUrl kContents(QString::fromLatin1(kHelpContentsUrl));

// The help in each language: its contents page, the folder of its embedded pages, and the
// topics its contents list, in order.
struct HelpLanguage {
    const char* name;
    UiLanguage language;
    const char* contents;
    const char* folder;
    const char* contentsHeading;
    const char* safetyWord;
    std::vector<const char*> topics;
};

const HelpLanguage kHelpLanguages[] = {
    {"Russian",
     UiLanguage::Russian,
     kHelpContentsUrl,
     ":/help",
     "Содержание",
     "эпилепси",
     {"Назначение программы и принципы работы", "Теория аудио/видеостимуляции мозга",
      "Описание методов звукового воздействия", "Описание методов зрительного воздействия",
      "Использование фонового звучания (шума)", "Описание интерфейса и элементов программы"}},
    {"English",
     UiLanguage::English,
     kEnglishHelpContentsUrl,
     ":/help/en",
     "Contents",
     "epilep",
     {"Purpose of the program and how it works", "Theory of audio-visual brain stimulation",
      "Sound stimulation methods", "Visual stimulation methods", "Using background sound (noise)",
      "The program's windows and controls"}},
};

// A set of names, readable in a failure's message.
std::string Listed(const std::set<QString>& names) {
    std::string listed;
    for (const QString& name : names)
        listed += name.toStdString() + ' ';
    return listed;
}

QString ReadResource(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The embedded pages of a folder, as the browser's addresses.
std::set<QString> EmbeddedPages(const QString& folder) {
    std::set<QString> pages;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files))
        pages.insert(QStringLiteral("qrc") + folder + QLatin1Char('/') + name);
    return pages;
}

QTextBrowser* Browser(HelpWindow& window) {
    return window.findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
}

QAction* Action(HelpWindow& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

// Every link of the document shown, in the order of the text.
std::vector<QString> Links(const QTextDocument& document) {
    std::vector<QString> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty() &&
                (links.empty() || links.back() != format.anchorHref()))
                links.push_back(format.anchorHref());
        }
    return links;
}

// Every anchor name a link can point to.
std::set<QString> Anchors(const QTextDocument& document) {
    std::set<QString> anchors;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            for (const QString& name : it.fragment().charFormat().anchorNames())
                anchors.insert(name);
    return anchors;
}

TEST(HelpWindow, OpensOnTheContentsOfTheHelpInTheWindowsLanguage) {
    EXPECT_EQ(HelpContentsUrl(UiLanguage::Russian), kContents);
    EXPECT_EQ(HelpContentsUrl(UiLanguage::English), QUrl(QString::fromLatin1(kEnglishHelpContentsUrl)));
    // The tests run with the program's own texts.
    ASSERT_EQ(InstalledLanguage(), UiLanguage::Russian);
    EXPECT_EQ(HelpContentsUrl(), kContents);

    HelpWindow window;
    window.ShowInFront();
    QTextBrowser* browser = Browser(window);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(browser->source(), kContents);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Справка: Содержание"));
}

// In each language the safety warning comes first, then the six topics in order.
TEST(HelpWindow, EachContentsPageWarnsFirstThenListsTheSixTopicsInOrder) {
    HelpWindow window;
    QTextBrowser* browser = Browser(window);
    for (const HelpLanguage& help : kHelpLanguages) {
        SCOPED_TRACE(help.name);
        browser->setSource(HelpContentsUrl(help.language));
        EXPECT_EQ(browser->documentTitle(), QString::fromUtf8(help.contentsHeading));
        const QString text = browser->toPlainText();
        const qsizetype contentsAt = text.indexOf(QString::fromUtf8(help.contentsHeading));
        ASSERT_GE(contentsAt, 0);
        const qsizetype safetyAt = text.indexOf(QString::fromUtf8(help.safetyWord));
        EXPECT_GE(safetyAt, 0);
        EXPECT_LT(safetyAt, contentsAt);
        // The first link leads to the safety section.
        const std::vector<QString> links = Links(*browser->document());
        ASSERT_FALSE(links.empty());
        EXPECT_EQ(links.front(), QStringLiteral("purpose.html#safety"));
        qsizetype last = contentsAt;
        for (const char* topic : help.topics) {
            const qsizetype at = text.indexOf(QString::fromUtf8(topic), contentsAt);
            EXPECT_GT(at, last) << topic;
            last = at;
        }
    }
}

// In each language, walks every page reachable from its contents; each link names an
// embedded page and, when it has one, an anchor of that page; every embedded page of that
// language is reached, and none of the other's.
TEST(HelpWindow, EveryLinkBetweenThePagesResolves) {
    HelpWindow window;
    QTextBrowser* browser = Browser(window);
    for (const HelpLanguage& help : kHelpLanguages) {
        SCOPED_TRACE(help.name);
        std::set<QString> seen;
        std::vector<QUrl> queue = {HelpContentsUrl(help.language)};
        while (!queue.empty()) {
            const QUrl page = queue.back();
            queue.pop_back();
            if (!seen.insert(page.toString()).second) continue;
            browser->setSource(page);
            ASSERT_EQ(browser->source(), page);
            ASSERT_FALSE(browser->toPlainText().trimmed().isEmpty()) << page.toString().toStdString();
            EXPECT_FALSE(browser->documentTitle().isEmpty()) << page.toString().toStdString();
            for (const QString& href : Links(*browser->document())) {
                const QUrl target = page.resolved(QUrl(href));
                SCOPED_TRACE(page.toString().toStdString() + " -> " + href.toStdString());
                if (target.scheme() != QStringLiteral("qrc")) {
                    EXPECT_TRUE(target.scheme() == QStringLiteral("http") ||
                                target.scheme() == QStringLiteral("https"));
                    continue;
                }
                ASSERT_TRUE(QFile::exists(QLatin1Char(':') + target.path()));
                if (target.hasFragment()) {
                    QTextDocument other;
                    QFile file(QLatin1Char(':') + target.path());
                    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                    other.setHtml(QString::fromUtf8(file.readAll()));
                    EXPECT_TRUE(Anchors(other).count(target.fragment()))
                        << "no anchor " << target.fragment().toStdString();
                }
                QUrl pageOnly = target;
                pageOnly.setFragment(QString());
                queue.push_back(pageOnly);
            }
        }
        EXPECT_EQ(Listed(seen), Listed(EmbeddedPages(QString::fromLatin1(help.folder))));
    }
}

// Each English page is the Russian one's peer: the same file names, every section a link
// can point to, the language declared, and not a Cyrillic letter left.
TEST(HelpWindow, TheEnglishPagesMatchTheRussianOnesAndAreEnglishThroughout) {
    const std::set<QString> russian = EmbeddedPages(QStringLiteral(":/help"));
    std::set<QString> english;
    for (const QString& page : EmbeddedPages(QStringLiteral(":/help/en")))
        english.insert(QString(page).replace(QStringLiteral("/help/en/"), QStringLiteral("/help/")));
    EXPECT_EQ(Listed(english), Listed(russian));
    EXPECT_EQ(russian.size(), 7U);
    for (const QString& page : russian) {
        const QString name = QUrl(page).fileName();
        SCOPED_TRACE(name.toStdString());
        const QString ru = ReadResource(QStringLiteral(":/help/") + name);
        const QString en = ReadResource(QStringLiteral(":/help/en/") + name);
        ASSERT_FALSE(en.isEmpty());
        EXPECT_TRUE(en.contains(QStringLiteral("<html lang=\"en\">")));
        EXPECT_TRUE(en.contains(QStringLiteral("href=\"../help.css\"")));
        QTextDocument ruDocument;
        QTextDocument enDocument;
        ruDocument.setHtml(ru);
        enDocument.setHtml(en);
        EXPECT_EQ(Listed(Anchors(enDocument)), Listed(Anchors(ruDocument)));
        for (qsizetype at = 0; at < en.size(); ++at) {
            const char16_t c = en.at(at).unicode();
            if (c >= 0x0400 && c <= 0x052F) {
                ADD_FAILURE() << "a Cyrillic letter in: " << en.mid(std::max<qsizetype>(0, at - 30), 60).toStdString();
                break;
            }
        }
    }
}

TEST(HelpWindow, BackForwardAndContentsWalkTheVisitedPages) {
    HelpWindow window;
    window.ShowInFront();
    QTextBrowser* browser = Browser(window);
    QAction* back = Action(window, "helpBack");
    QAction* forward = Action(window, "helpForward");
    QAction* contents = Action(window, "helpContents");
    ASSERT_TRUE(back && forward && contents);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());

    // Follow a link from the keyboard, as a reader without a mouse would: the first
    // link of the contents is the safety warning.
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    EXPECT_EQ(browser->source().path(), QStringLiteral("/help/purpose.html"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Справка: Назначение программы и принципы работы"));
    EXPECT_TRUE(back->isEnabled());

    browser->setSource(QUrl(QStringLiteral("qrc:/help/sound.html")));
    back->trigger();
    EXPECT_EQ(browser->source().path(), QStringLiteral("/help/purpose.html"));
    EXPECT_TRUE(forward->isEnabled());
    forward->trigger();
    EXPECT_EQ(browser->source().path(), QStringLiteral("/help/sound.html"));
    contents->trigger();
    EXPECT_EQ(browser->source(), kContents);
}

} // namespace
