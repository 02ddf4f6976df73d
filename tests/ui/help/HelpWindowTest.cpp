// The help window: opens on the contents page, every link between the pages resolves,
// and back, forward and the contents button walk the pages a user has seen.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <set>

#include "ui/help/HelpWindow.h"

using namespace sonavis;

namespace {

const QUrl kContents(QString::fromLatin1(kHelpContentsUrl));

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

TEST(HelpWindow, OpensOnTheContentsWithTheSixTopicsInOrder) {
    HelpWindow window;
    window.ShowInFront();
    QTextBrowser* browser = Browser(window);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(browser->source(), kContents);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Справка: Содержание"));

    const QString text = browser->toPlainText();
    const char* const topics[] = {
        "Назначение программы и принципы работы", "Теория аудио/видеостимуляции мозга",
        "Описание методов звукового воздействия", "Описание методов зрительного воздействия",
        "Использование фонового звучания (шума)", "Описание интерфейса и элементов программы",
    };
    // The safety warning comes first, then the contents.
    const qsizetype contentsAt = text.indexOf(QStringLiteral("Содержание"));
    EXPECT_LT(text.indexOf(QStringLiteral("эпилепси")), contentsAt);
    qsizetype last = contentsAt;
    for (const char* topic : topics) {
        const qsizetype at = text.indexOf(QString::fromUtf8(topic), contentsAt);
        EXPECT_GT(at, last) << topic;
        last = at;
    }
}

// Walks every page reachable from the contents; each link names an embedded page and,
// when it has one, an anchor of that page; every embedded page is reached.
TEST(HelpWindow, EveryLinkBetweenThePagesResolves) {
    HelpWindow window;
    QTextBrowser* browser = Browser(window);
    std::set<QString> seen;
    std::vector<QUrl> queue = {kContents};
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
                EXPECT_TRUE(target.scheme() == QStringLiteral("http") || target.scheme() == QStringLiteral("https"));
                continue;
            }
            ASSERT_TRUE(QFile::exists(QLatin1Char(':') + target.path()));
            if (target.hasFragment()) {
                QTextDocument other;
                QFile file(QLatin1Char(':') + target.path());
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                other.setHtml(QString::fromUtf8(file.readAll()));
                EXPECT_TRUE(Anchors(other).count(target.fragment())) << "no anchor " << target.fragment().toStdString();
            }
            QUrl pageOnly = target;
            pageOnly.setFragment(QString());
            queue.push_back(pageOnly);
        }
    }
    std::set<QString> embedded;
    for (const QString& name : QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")}))
        embedded.insert(QStringLiteral("qrc:/help/") + name);
    EXPECT_EQ(seen, embedded);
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
