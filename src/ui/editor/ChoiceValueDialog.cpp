#include "ui/editor/ChoiceValueDialog.h"

#include <QComboBox>
#include <QPushButton>

#include <algorithm>

#include "programs/ProgramEdits.h"

namespace sonavis {

ChoiceValueDialog::ChoiceValueDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("choiceValueDialog"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(tr("Значение точки"));
    setFixedSize(255, 100);
    valueBox_ = new QComboBox(this);
    valueBox_->setObjectName(QStringLiteral("valueBox"));
    valueBox_->setGeometry(5, 5, 240, 22);
    auto* set = new QPushButton(tr("Установить"), this);
    set->setObjectName(QStringLiteral("setButton"));
    // The caption whole, whatever the font: centred as the design's 75 pixels were.
    const int setWidth =
        std::max({75, set->sizeHint().width(), set->fontMetrics().horizontalAdvance(set->text()) + 20});
    set->setGeometry(125 - setWidth / 2, 36, setWidth, 24);
    set->setDefault(true);
    connect(set, &QPushButton::clicked, this, &QDialog::accept);
}

bool ChoiceValueDialog::Ask(QWidget* parent, const ProgramParameter& parameter, int32_t* value) {
    ChoiceValueDialog dialog(parent);
    for (const std::string& item : DiscreteChoices(parameter))
        dialog.valueBox_->addItem(QString::fromStdString(item));
    // A value that is no index of the list (only a file brings one) selects nothing.
    dialog.valueBox_->setCurrentIndex(*value >= 0 && *value < dialog.valueBox_->count() ? *value : -1);
    if (dialog.exec() != QDialog::Accepted || dialog.valueBox_->currentIndex() < 0) return false;
    *value = dialog.valueBox_->currentIndex();
    return true;
}

} // namespace sonavis
