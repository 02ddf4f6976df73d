#include "ui/editor/DialogSessionView.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "programs/ProgramModel.h"

namespace sonavis {
namespace {

// The program's texts break lines with CR (and CR LF); the message box breaks them with LF.
QString BoxText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

std::string ChooseFile(QWidget* owner, QFileDialog::AcceptMode mode, const char* objectName) {
    // Qt's own dialog, the same on every desktop, found by tests like any other window.
    QFileDialog dialog(owner);
    dialog.setObjectName(QString::fromUtf8(objectName));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setNameFilter(QString::fromUtf8(kProgramFileFilter));
    if (mode == QFileDialog::AcceptSave) {
        // The session adds ".snv" to a name typed without an extension, and a program
        // file is replaced without asking.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // The program's own file is proposed: "Сохранить как…" starts from its name.
        if (!CurrentProgram.FileName.empty()) dialog.selectFile(QString::fromStdString(CurrentProgram.FileName));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace

bool DialogSessionView::AskToDropChanges() {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kDropChangesCaption), BoxText(kDropChangesQuestion),
                    QMessageBox::Yes | QMessageBox::No, owner_);
    box.setObjectName(QStringLiteral("dropChangesQuestion"));
    return box.exec() == QMessageBox::Yes;
}

ProgramSessionView::SaveAnswer DialogSessionView::AskToSaveChanges() {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kDropChangesCaption), BoxText(kSaveBeforeClosingQuestion),
                    QMessageBox::NoButton, owner_);
    box.setObjectName(QStringLiteral("saveChangesQuestion"));
    QPushButton* save = box.addButton(QString::fromUtf8("Сохранить"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QString::fromUtf8("Не сохранять"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QString::fromUtf8("Отмена"), QMessageBox::RejectRole);
    save->setObjectName(QStringLiteral("saveButton"));
    discard->setObjectName(QStringLiteral("discardButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return SaveAnswer::Save;
    if (box.clickedButton() == discard) return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

std::string DialogSessionView::ChooseFileToOpen() {
    return ChooseFile(owner_, QFileDialog::AcceptOpen, "openDialog");
}

std::string DialogSessionView::ChooseFileToSave() {
    return ChooseFile(owner_, QFileDialog::AcceptSave, "saveDialog");
}

void DialogSessionView::ShowMessage(const std::string& text, const std::string& caption) {
    // No caption of its own: the program's name rather than a title bar left blank.
    QMessageBox box(caption.empty() ? QMessageBox::NoIcon : QMessageBox::Critical,
                    QString::fromStdString(caption.empty() ? std::string("Сонавис") : caption), BoxText(text),
                    QMessageBox::Ok, owner_);
    box.setObjectName(QStringLiteral("sessionMessage"));
    box.exec();
}

} // namespace sonavis
