#pragma once
// "Описание программы воздействия": the description of the program in use, or how to
// get one when none is. Taken anew at every showing. Main thread only.
#include <QCoreApplication>
#include <QDialog>

class QPlainTextEdit;

namespace sonavis {

class ProgramDescriptionWindow final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(sonavis::ProgramDescriptionWindow)

public:
    explicit ProgramDescriptionWindow(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* memo_;
};

} // namespace sonavis
