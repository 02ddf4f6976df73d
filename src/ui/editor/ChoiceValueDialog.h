#pragma once
// The small dialog that sets a point of a discrete curve to one of the parameter's
// choices. Main thread only.
#include <QCoreApplication>
#include <QDialog>

#include <cstdint>

#include "programs/ProgramModel.h"

class QComboBox;

namespace sonavis {

class ChoiceValueDialog final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(sonavis::ChoiceValueDialog)

public:
    explicit ChoiceValueDialog(QWidget* parent);

    // Shows the choices of `parameter` with `*value` selected; on acceptance with an
    // item selected stores its index in `*value` and gives true.
    static bool Ask(QWidget* parent, const ProgramParameter& parameter, int32_t* value);

private:
    QComboBox* valueBox_;
};

} // namespace sonavis
