#pragma once
// The program session's questions and file choices as the desktop shows them: message
// boxes and file dialogs owned by the window that started the command. Main thread only.
#include <string>

#include "core/ProgramSession.h"

class QWidget;

namespace sonavis {

class DialogSessionView final : public ProgramSessionView {
public:
    explicit DialogSessionView(QWidget* owner) : owner_(owner) {}

    bool AskToDropChanges() override;
    SaveAnswer AskToSaveChanges() override;
    std::string ChooseFileToOpen() override;
    std::string ChooseFileToSave() override;
    void ShowMessage(const std::string& text, const std::string& caption) override;

private:
    QWidget* owner_;
};

} // namespace sonavis
