#pragma once
// "Библиотека программ": the programs that come with Sonavis, each with its length and
// purpose, the chosen one's description and a picture of its frequency curve as the
// editor draws it. Accepting it names the program to put in use (ChosenId).
#include <QCoreApplication>
#include <QDialog>

#include <string>
#include <vector>

#include "programs/library/ProgramLibrary.h"

class QLabel;
class QPlainTextEdit;
class QTreeWidget;

namespace sonavis {

class ProgramLibraryDialog final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(sonavis::ProgramLibraryDialog)

public:
    explicit ProgramLibraryDialog(QWidget* parent = nullptr);

    // The program chosen when the dialog was accepted; empty otherwise.
    std::string ChosenId() const;

private:
    void ShowChosen();

    std::vector<LibraryProgram> programs_;
    QTreeWidget* list_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLabel* curve_ = nullptr;
};

} // namespace sonavis
