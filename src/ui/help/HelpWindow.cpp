#include "ui/help/HelpWindow.h"

#include <QAction>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace sonavis {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(760, 600);

    auto* tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Addresses outside the help (the maker's site) go to the desktop's opener.
    browser_->setOpenExternalLinks(true);

    const auto action = [this, tools](const char* name, const char* text, QStyle::StandardPixmap picture,
                                      QKeySequence::StandardKey key) {
        QAction* a = tools->addAction(style()->standardIcon(picture), QString::fromUtf8(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        return a;
    };
    QAction* back = action("helpBack", "Назад", QStyle::SP_ArrowBack, QKeySequence::Back);
    QAction* forward = action("helpForward", "Вперёд", QStyle::SP_ArrowForward, QKeySequence::Forward);
    QAction* contents = action("helpContents", "Содержание", QStyle::SP_DirHomeIcon, QKeySequence::UnknownKey);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(contents, &QAction::triggered, browser_, &QTextBrowser::home);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { ShowTitle(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(browser_);

    browser_->setSource(QUrl(QString::fromLatin1(kHelpContentsUrl)));
}

void HelpWindow::ShowInFront() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void HelpWindow::ShowTitle() {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QString::fromUtf8("Справка") : QString::fromUtf8("Справка: ") + title);
}

} // namespace sonavis
