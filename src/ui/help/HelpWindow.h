#pragma once
// The program's own help window: the help pages embedded in the program (qrc:/help/),
// shown with their contents page, the links between topics, back and forward. It stands
// in for handing a help file to a viewer of the desktop, so the help works on a machine
// without a web browser and nothing is written to a shared temporary folder.
// Main thread only.
#include <QCoreApplication>
#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace sonavis {

inline constexpr const char* kHelpContentsUrl = "qrc:/help/index.html";

class HelpWindow final : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(sonavis::HelpWindow)

public:
    // A window of its own above `owner`, which it never keeps the program running for.
    explicit HelpWindow(QWidget* owner = nullptr);

    // Shows the window, or brings it to the front (out of the task bar when minimised)
    // where it was left.
    void ShowInFront();

private:
    void ShowTitle();

    QTextBrowser* browser_;
};

} // namespace sonavis
