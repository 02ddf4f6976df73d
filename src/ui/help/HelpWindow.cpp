/*
 * Shows the embedded help in a window with back, forward and contents buttons, its colours fitted
 * to the current palette. HelpBrowser intercepts style sheets as the document loads them and
 * passes them through StyleSheetForPalette. The adapted colours are fixed at that moment, so a
 * palette change has to reload the page. HelpWindow ties the toolbar to the browser's own history
 * and renames itself at each change of source; its constructor sets the first source last, once
 * those connections exist.
 */
#include "ui/help/HelpWindow.h"

#include <QAction>
#include <QRegularExpression>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

#include "ui/widgets/ReadableColours.h"

namespace sonavis {
namespace {

// The help's style sheet over `base`, the palette's page colour: on a dark page each
// fixed background takes the mirrored lightness of its hue (a pale tint becomes a deep
// one), and each fixed text colour a tone readable on its rule's background and on the
// page alike.
QString StyleSheetForPalette(const QString& css, const QColor& base) {
    static const QRegularExpression rule(QStringLiteral("([^{}]*)\\{([^}]*)\\}"));
    // Only six-digit hex values are matched; named colours and three-digit ones stay as written.
    static const QRegularExpression background(QStringLiteral("background-color\\s*:\\s*(#[0-9a-fA-F]{6})"));
    // The leading group demands the start, a semicolon or a space before "color", so the tail of
    // "background-color" is not taken for a text colour.
    static const QRegularExpression colour(QStringLiteral("(^|[;\\s])color\\s*:\\s*(#[0-9a-fA-F]{6})"));
    const bool dark = IsDark(base);
    QString result;
    qsizetype done = 0;
    for (auto it = rule.globalMatch(css); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString body = match.captured(2);
        QColor ground = base;
        if (const QRegularExpressionMatch b = background.match(body); b.hasMatch()) {
            ground = QColor(b.captured(1));
            if (dark) {
                float h = 0, sat = 0, l = 0, a = 0;
                ground.getHslF(&h, &sat, &l, &a);
                // A lightness of 0.95 becomes 0.05, with hue and saturation kept.
                ground = QColor::fromHslF(h, sat, 1 - l, a);
            }
            body.replace(b.capturedStart(1), b.capturedLength(1), ground.name());
        }
        // Searched after the background was replaced, so the offsets belong to the body being
        // edited.
        if (const QRegularExpressionMatch c = colour.match(body); c.hasMatch()) {
            // Fitted to the rule's background first, then to the page. A tone that already has
            // enough contrast with the page passes the second call unchanged; without a background
            // in the rule, both are the page colour.
            const QColor tone = ReadableTone(ReadableTone(QColor(c.captured(2)), ground), base);
            body.replace(c.capturedStart(2), c.capturedLength(2), tone.name());
        }
        // Copies the text since the previous body, including this rule's selector and opening
        // brace, then the edited body. The closing brace is left for the next round or the final
        // return.
        result += css.mid(done, match.capturedStart(2) - done) + body;
        done = match.capturedEnd(2);
    }
    return result + css.mid(done);
}

// Reads the help's style sheet through the palette of the moment.
class HelpBrowser final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override {
        const QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::StyleSheetResource) return resource;
        const QString css = resource.typeId() == QMetaType::QByteArray ? QString::fromUtf8(resource.toByteArray())
                                                                       : resource.toString();
        return StyleSheetForPalette(css, palette().color(QPalette::Base));
    }
};

} // namespace

QUrl HelpContentsUrl(UiLanguage language) {
    return QUrl(QString::fromLatin1(language == UiLanguage::English ? kEnglishHelpContentsUrl : kHelpContentsUrl));
}

QUrl HelpContentsUrl() {
    return HelpContentsUrl(InstalledLanguage());
}

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(760, 600);

    auto* tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    browser_ = new HelpBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Addresses outside the help (the maker's site) go to the desktop's opener.
    browser_->setOpenExternalLinks(true);

    const auto action = [this, tools](const char* name, const QString& text, QStyle::StandardPixmap picture,
                                      QKeySequence::StandardKey key) {
        QAction* a = tools->addAction(style()->standardIcon(picture), text);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        return a;
    };
    QAction* back = action("helpBack", tr("Назад"), QStyle::SP_ArrowBack, QKeySequence::Back);
    QAction* forward = action("helpForward", tr("Вперёд"), QStyle::SP_ArrowForward, QKeySequence::Forward);
    // UnknownKey has no key bindings, so this action gets no shortcut.
    QAction* contents = action("helpContents", tr("Содержание"), QStyle::SP_DirHomeIcon, QKeySequence::UnknownKey);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    // home() goes back to the first source the browser was given, which is the contents page set
    // at the end of this constructor.
    connect(contents, &QAction::triggered, browser_, &QTextBrowser::home);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { ShowTitle(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(browser_);

    // A new palette: the page read again with the style sheet made for it.
    OnPaletteChange(browser_, [this] {
        // OnPaletteChange also runs this action at once, before the first setSource, when there is
        // no page to reload yet.
        if (!browser_->source().isEmpty()) browser_->reload();
    });
    browser_->setSource(HelpContentsUrl());
}

void HelpWindow::ShowInFront() {
    // Clears the minimised bit alone, so a maximised window comes back maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void HelpWindow::ShowTitle() {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? tr("Справка") : tr("Справка: %1").arg(title));
}

} // namespace sonavis
