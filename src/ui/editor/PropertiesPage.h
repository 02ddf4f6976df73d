#pragma once
// The editor's page "Статические параметры": the program's name, date, author,
// description, length and repeat flag. Each change of a field is an edit of the
// program; showing a program is not. Main thread only.
#include <QCoreApplication>
#include <QWidget>

#include <functional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace sonavis {

class ProgramSession;

class PropertiesPage final : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(sonavis::PropertiesPage)

public:
    PropertiesPage(ProgramSession& session, QWidget* parent);

    // Shows CurrentProgram's header in the fields.
    void ShowProgram();
    // After the length field has moved ProgramPosition.
    std::function<void()> positionMoved;

private:
    void ChangeLength();

    ProgramSession& session_;
    QLineEdit* nameEdit_;
    QDateEdit* datePicker_;
    QLineEdit* authorEdit_;
    QPlainTextEdit* descriptionMemo_;
    QSpinBox* lengthEdit_;
    QCheckBox* repeatingBox_;
};

} // namespace sonavis
