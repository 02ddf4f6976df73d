/*
 * Gives the settings dialogs their common frame: a fixed size, labels at given pixels and the
 * closing buttons. MakeFixedDialog has to run before AddOkCancel, which places its buttons by the
 * dialog's current width.
 */
#include "ui/widgets/DialogLayout.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace sonavis {

int CaptionWidth(const QString& caption) {
    // The title bar's font as the desktop reports it; the frame's icon and close box
    // take about 90 pixels besides the text.
    const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    return title.horizontalAdvance(caption) + 90;
}

QLabel* PlaceLabel(QWidget* parent, const QString& text, int x, int y, bool bold) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

void RoomForCaption(QAbstractButton* button) {
    int need = button->fontMetrics().horizontalAdvance(button->text()) +
               2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    if (!button->icon().isNull()) need += button->iconSize().width() + 4;
    // Never lowers a minimum set earlier. A caption of 60 with margins of 8 and an icon of 16
    // needs 60 + 16 + 20 = 96.
    button->setMinimumWidth(std::max(button->minimumWidth(), need));
}

void MakeFixedDialog(QDialog* dialog, const QString& caption, int width, int height) {
    dialog->setWindowTitle(caption);
    dialog->setFont(QFont(QStringLiteral("Arial"), 8)); // as the main window: the layout is made for it
    // A long caption can make the dialog wider than `width`.
    dialog->setFixedSize(std::max(width, CaptionWidth(caption)), height);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void AddOkCancel(QDialog* dialog, int y, const std::function<void()>& store, bool cancel) {
    auto* ok = new QPushButton(U("OK"), dialog);
    // At a width of 330, OK starts at 140 and "Отмена" at 235, leaving 10 pixels on the right.
    ok->setGeometry(dialog->width() - (cancel ? 190 : 95), y, 85, 27);
    ok->setDefault(true);
    // Captures `store` by copy, as the caller's function object may be gone by the time of the
    // click.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, store] {
        if (store) store();
        dialog->accept();
    });
    if (!cancel) return;
    auto* cancelButton = new QPushButton(QCoreApplication::translate("sonavis::DialogLayout", "Отмена"), dialog);
    cancelButton->setGeometry(dialog->width() - 95, y, 85, 27);
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace sonavis
