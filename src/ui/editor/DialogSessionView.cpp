#include "ui/editor/DialogSessionView.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "programs/ProgramModel.h"
#include "ui/editor/ModelTexts.h"
#include "ui/widgets/DialogLayout.h"

namespace sonavis {
namespace {

// The program's texts break lines with CR (and CR LF); the message box breaks them with LF.
QString BoxText(QString shown) {
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

std::string ChooseFile(QWidget* owner, const std::string& proposed, QFileDialog::AcceptMode mode,
                       const char* objectName) {
    // Qt's own dialog, the same on every desktop, found by tests like any other window.
    QFileDialog dialog(owner);
    dialog.setObjectName(QString::fromUtf8(objectName));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptSave)
        dialog.setNameFilter(SessionText(kProgramFileFilter));
    else
        dialog.setNameFilters({SessionText(kProgramFileFilter), SessionText(kSessionFileFilter)});
    if (mode == QFileDialog::AcceptSave) {
        // The session adds ".snv" to a name typed without an extension, and a program
        // file is replaced without asking.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // The program's own file is proposed: "Сохранить как…" starts from its name.
        if (!proposed.empty()) dialog.selectFile(QString::fromStdString(proposed));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace

bool DialogSessionView::AskToDropChanges() {
    QMessageBox box(QMessageBox::NoIcon, SessionText(kDropChangesCaption), BoxText(SessionText(kDropChangesQuestion)),
                    QMessageBox::Yes | QMessageBox::No, owner_);
    box.setObjectName(QStringLiteral("dropChangesQuestion"));
    return box.exec() == QMessageBox::Yes;
}

ProgramSessionView::SaveAnswer DialogSessionView::AskToSaveChanges() {
    QMessageBox box(QMessageBox::NoIcon, SessionText(kDropChangesCaption),
                    BoxText(SessionText(kSaveBeforeClosingQuestion)), QMessageBox::NoButton, owner_);
    box.setObjectName(QStringLiteral("saveChangesQuestion"));
    QPushButton* save = box.addButton(tr("Сохранить"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(tr("Не сохранять"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(tr("Отмена"), QMessageBox::RejectRole);
    save->setObjectName(QStringLiteral("saveButton"));
    discard->setObjectName(QStringLiteral("discardButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* button : {save, discard, cancel})
        RoomForCaption(button);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return SaveAnswer::Save;
    if (box.clickedButton() == discard) return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

std::string DialogSessionView::ChooseFileToOpen() {
    return ChooseFile(owner_, program_.Header.FileName, QFileDialog::AcceptOpen, "openDialog");
}

std::string DialogSessionView::ChooseFileToSave() {
    return ChooseFile(owner_, program_.Header.FileName, QFileDialog::AcceptSave, "saveDialog");
}

void DialogSessionView::ShowImportReport(const std::vector<std::string>& lines) {
    // Beside the program, not in its way: the user reads it while looking at the result.
    auto* window = new QDialog(owner_);
    window->setObjectName(QStringLiteral("importReportWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(tr("Что не перенесено из сеанса"));
    auto* layout = new QVBoxLayout(window);
    auto* text = new QPlainTextEdit(window);
    text->setObjectName(QStringLiteral("importReport"));
    text->setReadOnly(true);
    QString all;
    for (const std::string& line : lines)
        all += QString::fromStdString(line) + QLatin1Char('\n');
    text->setPlainText(all);
    layout->addWidget(text);
    auto* close = new QPushButton(tr("Закрыть"), window);
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);
    window->resize(560, 320);
    window->show();
}

void DialogSessionView::ShowMessage(const std::string& text, const std::string& caption) {
    // No caption of its own: the program's name rather than a title bar left blank.
    QMessageBox box(caption.empty() ? QMessageBox::NoIcon : QMessageBox::Critical,
                    caption.empty() ? tr("Сонавис") : QString::fromStdString(caption),
                    BoxText(QString::fromStdString(text)), QMessageBox::Ok, owner_);
    box.setObjectName(QStringLiteral("sessionMessage"));
    box.exec();
}

} // namespace sonavis
