#pragma once
// The program editor "Редактор программ воздействия": the tool buttons and the menus
// "Файл" and "Правка", the pages "Статические параметры" and "Динамические параметры".
// It edits the application's program in place, through the program session it shares with
// the main window. Closing it only hides it. Main thread only.
#include <QCoreApplication>
#include <QMainWindow>

#include "core/ProgramSession.h"
#include "ui/editor/DialogSessionView.h"

class QTabWidget;

namespace sonavis {

class CurvePage;
class PropertiesPage;

class ProgramEditorWindow final : public QMainWindow {
    Q_DECLARE_TR_FUNCTIONS(sonavis::ProgramEditorWindow)

public:
    ProgramEditorWindow(ProgramSession& session, QWidget* parent = nullptr);
    ~ProgramEditorWindow() override;

    // Shows the program in memory in every control, from position 0.
    void RefreshControls();
    // Shown modally over every other window; a window already shown comes to the front.
    void ShowModal();
    // Shown as an ordinary window.
    void ShowOrdinary();
    // ProgramPosition moved by a run: the position line follows.
    void ShowPosition();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void ShowChange(ProgramSession::Change change);
    // The file's name in the title, and the mark while the program has changes.
    void ShowFileState();
    void FitScreen();
    void LayOut();

    ProgramSession& session_;
    DialogSessionView dialogs_;
    QWidget* client_;
    QTabWidget* pages_;
    PropertiesPage* properties_;
    CurvePage* curves_;
    bool centred_ = false;
};

} // namespace sonavis
