/*
 * Shows the description from the program's header in a read-only text box, converted from CP1251
 * to Unicode. The constructor only builds the empty box; showEvent centres the window and reads
 * the state, so an edit made while the window stays open appears at its next showing.
 */
#include "ui/editor/ProgramDescriptionWindow.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "core/Status.h"
#include "programs/Cp1251.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"

namespace sonavis {
namespace {

QString NoProgramText() {
    return ProgramDescriptionWindow::tr(
               "     На данный момент программа воздействия не используется. Вы можете открыть "
               "существующую программу либо создать новую, запустив редактор программ.\n"
               "     Дополнительные файлы программ воздействия вы можете скачать с сайта %1")
        .arg(QString::fromUtf8(kMakerWebSite));
}

} // namespace

ProgramDescriptionWindow::ProgramDescriptionWindow(const AppState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("programDescriptionWindow"));
    setWindowTitle(tr("Описание программы воздействия"));
    resize(557, 415);
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(13);
    setFont(font);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("memo"));
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo_);
}

void ProgramDescriptionWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    memo_->clear();
    // The flag decides, not the text: a program in use with an empty description gives an empty
    // box, not the hint.
    if (!state_.Run.ProgramInUse) {
        memo_->setPlainText(NoProgramText());
        return;
    }
    // CR, LF or both start a new line.
    QString text = QString::fromStdString(Utf8FromCp1251(state_.Program.Header.Description));
    // Pairs must go first: "a\r\nb" becomes "a\nb". Replacing single CRs first would make it
    // "a\n\nb" and show a blank line that the description does not have.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    memo_->setPlainText(text);
}

} // namespace sonavis
