#pragma once
// The program session's questions and file choices as the desktop shows them: message
// boxes and file dialogs owned by the window that started the command. Main thread only.
#include <QCoreApplication>

#include <string>
#include <vector>

#include "core/ProgramSession.h"

class QWidget;

namespace sonavis {

class DialogSessionView final : public ProgramSessionView {
    Q_DECLARE_TR_FUNCTIONS(sonavis::DialogSessionView)

public:
    // The save dialog offers `program`'s file name; `program` outlives the view.
    DialogSessionView(QWidget* owner, const ProgramModel& program) : owner_(owner), program_(program) {}

    bool AskToDropChanges() override;
    SaveAnswer AskToSaveChanges() override;
    std::string ChooseFileToOpen() override;
    std::string ChooseFileToSave() override;
    void ShowMessage(const std::string& text, const std::string& caption) override;
    void ShowImportReport(const std::vector<std::string>& lines) override;

private:
    QWidget* owner_;
    const ProgramModel& program_;
};

} // namespace sonavis
