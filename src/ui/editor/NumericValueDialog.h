#pragma once
// The small dialog that sets a point of a continuous curve to a typed value: four digit
// places and the parameter's decimals, its unit beside them, "Установить" to accept.
// Main thread only.
#include <QCoreApplication>
#include <QDialog>

#include <cstdint>

#include "programs/ProgramModel.h"

class QLabel;
class QLineEdit;

namespace sonavis {

class NumericValueDialog final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(sonavis::NumericValueDialog)

public:
    explicit NumericValueDialog(QWidget* parent);

    // Shows `*value` of `parameter` modally; on acceptance stores the typed value,
    // limited to the parameter's range, in `*value` and gives true.
    static bool Ask(QWidget* parent, const ProgramParameter& parameter, int32_t* value);

private:
    void FitText();

    QLineEdit* valueEdit_;
    QLabel* unitLabel_;
};

} // namespace sonavis
