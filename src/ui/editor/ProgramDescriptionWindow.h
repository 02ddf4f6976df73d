#pragma once
// "Описание программы воздействия": the description of the program in use, or how to
// get one when none is. Taken anew at every showing. Main thread only.
#include <QCoreApplication>
#include <QDialog>

class QPlainTextEdit;

namespace sonavis {

struct AppState;

class ProgramDescriptionWindow final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(sonavis::ProgramDescriptionWindow)

public:
    // Shows the description of `state`'s program in use; `state` outlives the window.
    explicit ProgramDescriptionWindow(const AppState& state, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    const AppState& state_;
    QPlainTextEdit* memo_;
};

} // namespace sonavis
