#pragma once
// The program's own help window: the help pages embedded in the program (qrc:/help/, their
// English versions in qrc:/help/en/) in the language the windows speak, shown with their
// contents page, the links between topics, back and forward. It stands in for handing a
// help file to a viewer of the desktop, so the help works on a machine without a web
// browser and nothing is written to a shared temporary folder.
// Main thread only.
#include <QCoreApplication>
#include <QUrl>
#include <QWidget>

#include "core/Language.h"

class QTextBrowser;

namespace sonavis {

// The contents pages: the Russian help's, and the English help's.
inline constexpr const char* kHelpContentsUrl = "qrc:/help/index.html";
inline constexpr const char* kEnglishHelpContentsUrl = "qrc:/help/en/index.html";

// The contents page of the help in `language`.
QUrl HelpContentsUrl(UiLanguage language);
// The contents page of the help in the language the windows speak (InstalledLanguage()).
QUrl HelpContentsUrl();

class HelpWindow final : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(sonavis::HelpWindow)

public:
    // A window of its own above `owner`, which it never keeps the program running for,
    // open on HelpContentsUrl().
    explicit HelpWindow(QWidget* owner = nullptr);

    // Shows the window, or brings it to the front (out of the task bar when minimised)
    // where it was left.
    void ShowInFront();

private:
    void ShowTitle();

    QTextBrowser* browser_;
};

} // namespace sonavis
