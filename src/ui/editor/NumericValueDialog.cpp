#include "ui/editor/NumericValueDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "programs/Cp1251.h"
#include "programs/ProgramEdits.h"

namespace sonavis {

NumericValueDialog::NumericValueDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("numericValueDialog"));
    // A tool window with a small caption bar, no caption text and no system buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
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
    auto* set = new QPushButton(QString::fromUtf8("Установить"), this);
    set->setObjectName(QStringLiteral("setButton"));
    set->setGeometry(5, 33, 108, 24);
    set->setDefault(true);
    connect(set, &QPushButton::clicked, this, &QDialog::accept);
}

bool NumericValueDialog::Ask(QWidget* parent, const ProgramParameter& parameter, int32_t* value) {
    NumericValueDialog dialog(parent);
    dialog.unitLabel_->setText(QString::fromStdString(Utf8FromCp1251(parameter.Units)));
    dialog.valueEdit_->setInputMask(QString::fromStdString(NumericEntryMask(parameter.Divider)));
    dialog.valueEdit_->setText(QString::fromStdString(NumericEntryText(*value, parameter.Divider)));
    dialog.valueEdit_->selectAll();
    if (dialog.exec() != QDialog::Accepted) return false; // closed otherwise: nothing is stored
    *value = NumericEntryValue(dialog.valueEdit_->displayText().toStdString(), parameter);
    return true;
}

} // namespace sonavis
