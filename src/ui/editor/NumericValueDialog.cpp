#include "ui/editor/NumericValueDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "programs/Cp1251.h"
#include "programs/ProgramEdits.h"
#include "ui/editor/ModelTexts.h"

namespace sonavis {

NumericValueDialog::NumericValueDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("numericValueDialog"));
    // A tool window with a small caption bar, no caption text and no system buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(tr("Значение точки"));
    setFixedSize(125, 95);
    valueEdit_ = new QLineEdit(this);
    valueEdit_->setObjectName(QStringLiteral("valueEdit"));
    valueEdit_->setGeometry(5, 5, 58, 22);
    QFont editFont(QStringLiteral("Arial"));
    editFont.setPixelSize(13);
    valueEdit_->setFont(editFont);
    unitLabel_ = new QLabel(this);
    unitLabel_->setObjectName(QStringLiteral("unitLabel"));
    unitLabel_->setGeometry(70, 7, 50, 16);
    auto* set = new QPushButton(tr("Установить"), this);
    set->setObjectName(QStringLiteral("setButton"));
    set->setGeometry(
        5, 33, std::max({108, set->sizeHint().width(), set->fontMetrics().horizontalAdvance(set->text()) + 20}), 24);
    set->setDefault(true);
    connect(set, &QPushButton::clicked, this, &QDialog::accept);
}

void NumericValueDialog::FitText() {
    // Room for every place of the mask and a margin inside the frame, however wide the
    // digits of the font at hand; the unit and the dialog move along.
    const QFontMetrics metrics(valueEdit_->font());
    valueEdit_->setTextMargins(3, 0, 3, 0);
    const int wanted = metrics.horizontalAdvance(valueEdit_->displayText()) + 22;
    valueEdit_->resize(std::max(valueEdit_->width(), wanted), valueEdit_->height());
    const int unitX = valueEdit_->geometry().right() + 8;
    unitLabel_->move(unitX, unitLabel_->y());
    const int unitWidth = std::max(unitLabel_->sizeHint().width(), 20);
    unitLabel_->resize(unitWidth, unitLabel_->height());
    const QWidget* set = findChild<QWidget*>(QStringLiteral("setButton"));
    setFixedSize(std::max({width(), unitX + unitWidth + 5, set->geometry().right() + 6}), height());
}

bool NumericValueDialog::Ask(QWidget* parent, const ProgramParameter& parameter, int32_t* value) {
    NumericValueDialog dialog(parent);
    dialog.unitLabel_->setText(UnitsCaption(parameter));
    dialog.valueEdit_->setInputMask(QString::fromStdString(NumericEntryMask(parameter.Divider)));
    dialog.valueEdit_->setText(QString::fromStdString(NumericEntryText(*value, parameter.Divider)));
    dialog.valueEdit_->selectAll();
    dialog.FitText();
    if (dialog.exec() != QDialog::Accepted) return false; // closed otherwise: nothing is stored
    *value = NumericEntryValue(dialog.valueEdit_->displayText().toStdString(), parameter);
    return true;
}

} // namespace sonavis
