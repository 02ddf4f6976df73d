/*
 * Joins the menus, the tool buttons and two pages of controls to one shared ProgramSession.
 * Commands go to the session, which asks its questions through dialogs_ and reports back through
 * the changed and fileStateChanged handlers; these refresh the pages, the title and the modified
 * mark. The pages reach each other only through this window, as when a new length on the
 * properties page moves the position on the curve page. Sizes flow from the client area through
 * LayOut to the tab widget and the curve page.
 */
#include "ui/editor/ProgramEditorWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "core/ProgramSession.h"
#include "core/Status.h"
#include "programs/CurveGeometry.h"
#include "ui/editor/CurvePage.h"
#include "ui/editor/PropertiesPage.h"
#include "ui/editor/SoundExport.h"
#include "ui/widgets/ToolIcons.h"

namespace sonavis {
namespace {

QFont WindowFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    return font;
}

} // namespace

ProgramEditorWindow::ProgramEditorWindow(ProgramSession& session, QWidget* parent)
    : QMainWindow(parent), session_(session), dialogs_(this, session.Program()) {
    setObjectName(QStringLiteral("programEditorWindow"));
    setFont(WindowFont());
    // The window is still hidden, so Qt holds the resize event back until it is shown. LayOut
    // needs client_, pages_ and curves_, which are not created yet at this point.
    FitScreen();

    client_ = new QWidget(this);
    // Without tracking, Qt reports mouse moves only while a button is held, and eventFilter would
    // miss plain hovering. The tabs and the tab bar need it for the same reason.
    client_->setMouseTracking(true);
    client_->installEventFilter(this);
    setCentralWidget(client_);
    pages_ = new QTabWidget(client_);
    pages_->setObjectName(QStringLiteral("pageControl"));
    pages_->move(kPageControlLeft, kPageControlTop);
    properties_ = new PropertiesPage(session_, pages_);
    curves_ = new CurvePage(session_, pages_);
    // On a screen too small for the page, it scrolls.
    auto* propertiesScroll = new QScrollArea(pages_);
    propertiesScroll->setObjectName(QStringLiteral("propertiesScroll"));
    propertiesScroll->setFrameShape(QFrame::NoFrame);
    propertiesScroll->setWidget(properties_);
    // The page's controls stand at fixed places without a layout, so the scroll area cannot work
    // out the room they need. The rectangle around them becomes the minimum: a larger area
    // stretches the page, a smaller one gets scroll bars.
    properties_->setMinimumSize(properties_->childrenRect().size());
    propertiesScroll->setWidgetResizable(true);
    pages_->addTab(propertiesScroll, tr("Статические параметры"));
    pages_->addTab(curves_, tr("Динамические параметры"));
    pages_->tabBar()->setMouseTracking(true);
    pages_->tabBar()->installEventFilter(this);
    pages_->setMouseTracking(true);
    pages_->installEventFilter(this);
    // Connected after both tabs are added, because adding the first tab makes it current and would
    // already emit this signal.
    connect(pages_, &QTabWidget::currentChanged, this, [this] { curves_->TrimSelected(); });
    // The properties page calls this after the session has accepted a new program length.
    properties_->positionMoved = [this] { curves_->SetPosition(); };

    BuildMenus();
    // Set only now, because ShowChange refreshes both pages and they must exist by then. These are
    // plain assignments, so the session holds one handler of each kind and a second editor window
    // would replace this one's.
    session_.changed = [this](ProgramSession::Change change) { ShowChange(change); };
    session_.fileStateChanged = [this] { ShowFileState(); };
    // The handlers report later changes only; the program already in memory has to be shown here
    // once.
    RefreshControls();
    ShowFileState();
}

ProgramEditorWindow::~ProgramEditorWindow() {
    session_.changed = nullptr; // the session may outlive the window
    session_.fileStateChanged = nullptr;
}

void ProgramEditorWindow::BuildMenus() {
    // The captions are only marked for translation here; tr() in the loop looks them up. Each
    // button is 23 wide and starts 27 after the one before (5, 32, 59), which leaves a gap of 4. A
    // new row also needs the array size and the loop limit below raised, and its own connect.
    const struct {
        int x;
        const char* hint;
        const char* name;
        QStyle::StandardPixmap picture;
    } buttons[] = {{5, QT_TR_NOOP("Создать новую программу"), "newProgramButton", QStyle::SP_FileIcon},
                   {32, QT_TR_NOOP("Открыть из файла"), "openProgramButton", QStyle::SP_DialogOpenButton},
                   {59, QT_TR_NOOP("Сохранить"), "saveProgramButton", QStyle::SP_DialogSaveButton}};
    QToolButton* tools[3];
    for (int i = 0; i < 3; ++i) {
        tools[i] = new QToolButton(client_);
        tools[i]->setGeometry(buttons[i].x, 5, 23, 22);
        tools[i]->setToolTip(tr(buttons[i].hint));
        tools[i]->setObjectName(QString::fromUtf8(buttons[i].name));
        tools[i]->setIcon(style()->standardIcon(buttons[i].picture));
        tools[i]->setAutoRaise(true);
        ShowKeyboardFocus(tools[i]);
    }
    // Each of these serves both a tool button and its menu item, so the two act alike. They
    // capture only `this`, so the copies Qt keeps stay valid after this method returns. The flag
    // given to Save is false here and true for "Сохранить как…".
    const auto newProgram = [this] { session_.NewProgramHere(dialogs_); };
    const auto open = [this] { session_.Open(dialogs_); };
    const auto save = [this] { session_.Save(dialogs_, false); };
    connect(tools[0], &QToolButton::clicked, this, newProgram);
    connect(tools[1], &QToolButton::clicked, this, open);
    connect(tools[2], &QToolButton::clicked, this, save);

    QMenu* file = menuBar()->addMenu(tr("Файл"));
    file->setObjectName(QStringLiteral("fileMenu"));
    const auto item = [](QAction* action, const char* name, QKeySequence key) {
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
    };
    item(file->addAction(style()->standardIcon(QStyle::SP_FileIcon), tr("Новый"), this, newProgram), "newProgramItem",
         QKeySequence(Qt::CTRL | Qt::Key_N));
    item(file->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), tr("Открыть"), this, open),
         "openProgramItem", QKeySequence(Qt::CTRL | Qt::Key_O));
    item(file->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("Сохранить"), this, save),
         "saveProgramItem", QKeySequence(Qt::CTRL | Qt::Key_S));
    item(file->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("Сохранить как…"), this,
                         [this] { session_.Save(dialogs_, true); }),
         "saveProgramAsItem", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    file->addAction(tr("Экспорт звука…"), this, [this] { ExportSessionSound(session_.State(), this); })
        ->setObjectName(QStringLiteral("exportSoundItem"));

    QMenu* edit = menuBar()->addMenu(tr("Правка"));
    edit->setObjectName(QStringLiteral("editMenu"));
    QAction* undo = edit->addAction(tr("Отменить"), this, [this] { session_.Undo(); });
    undo->setObjectName(QStringLiteral("undoItem"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = edit->addAction(tr("Повторить"), this, [this] { session_.Redo(); });
    redo->setObjectName(QStringLiteral("redoItem"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The items name the step they act on: "Отменить: перемещение точки".
    connect(edit, &QMenu::aboutToShow, this, [this, undo, redo] {
        const std::string undoStep = session_.History().UndoName();
        const std::string redoStep = session_.History().RedoName();
        undo->setEnabled(session_.History().CanUndo());
        // An empty step name leaves the plain caption, without a colon and nothing after it.
        undo->setText(undoStep.empty() ? tr("Отменить") : tr("Отменить: %1").arg(QString::fromStdString(undoStep)));
        redo->setEnabled(session_.History().CanRedo());
        redo->setText(redoStep.empty() ? tr("Повторить") : tr("Повторить: %1").arg(QString::fromStdString(redoStep)));
    });
}

void ProgramEditorWindow::RefreshControls() {
    properties_->ShowProgram();
    curves_->ShowNewProgram();
}

void ProgramEditorWindow::ShowFileState() {
    const QString editor = tr("Редактор программ воздействия");
    // A path ending in "sleep.dat" gives the title "sleep.dat[*] — Редактор программ воздействия";
    // a program without a file has the editor's name alone. The title is set before the modified
    // flag because Qt expects the "[*]" to be there when the flag is set.
    const std::string& path = session_.Program().Header.FileName;
    // Qt puts the changed mark at "[*]" while the window is marked modified.
    setWindowTitle(path.empty()
                       ? editor + QStringLiteral("[*]")
                       : QFileInfo(QString::fromStdString(path)).fileName() + QStringLiteral("[*] — ") + editor);
    setWindowModified(session_.Program().Modified);
}

void ProgramEditorWindow::FitScreen() {
    // The design's size, or the screen's room where that is smaller (a scaled screen).
    QSize size(650, 480);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() - QSize(10, 40); // the window frame
        // A screen with 640 x 400 available leaves 630 x 360, and the window takes that; one with
        // 1280 x 720 leaves more than enough, so it stays 650 x 480. The lower bound of 320 x 240
        // wins even where the room is smaller. The result is also the minimum size, so the user
        // can enlarge the window but not shrink it further.
        size = size.boundedTo(room).expandedTo(QSize(320, 240));
    }
    setMinimumSize(size);
    resize(size);
}

void ProgramEditorWindow::ShowChange(ProgramSession::Change change) {
    ShowFileState();
    switch (change) {
    case ProgramSession::Change::Replaced:
        RefreshControls();
        break;
    case ProgramSession::Change::Closed:
        // Refreshed before hiding, so the next showing does not begin with the closed program's
        // values.
        RefreshControls();
        hide();
        break;
    case ProgramSession::Change::Restored:
        properties_->ShowProgram();
        // The curve page is told of a changed program, not a new one; RefreshControls would start
        // it again from position 0.
        curves_->ShowChangedProgram();
        break;
    }
}

void ProgramEditorWindow::ShowModal() {
    if (isVisible()) { // the platform cannot make a shown window modal: bring it up
        raise();
        activateWindow();
        return;
    }
    // Modality takes effect when a window is shown, so it is set before show(). hideEvent takes it
    // back.
    setWindowModality(Qt::ApplicationModal);
    show();
}

// Leaves the modality alone: after an earlier hide the window is already non-modal, and one still
// shown modally stays modal.
void ProgramEditorWindow::ShowOrdinary() {
    show();
    raise();
    activateWindow();
}

void ProgramEditorWindow::ShowPosition() {
    if (isVisible()) curves_->SetPosition();
}

void ProgramEditorWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first showing centres the window; later ones keep the place the user gave it.
    if (centred_) return;
    centred_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void ProgramEditorWindow::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    // A spontaneous hide comes from the window system, for instance on minimising, and the window
    // must come back as modal as it was. Only a hide by the application itself, such as closing,
    // ends the modal showing.
    if (!event->spontaneous()) setWindowModality(Qt::NonModal);
}

void ProgramEditorWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayOut();
}

void ProgramEditorWindow::LayOut() {
    const CurvePageLayout layout = LayOutPageControl(client_->width(), client_->height());
    // The curve page learns the sizes first, because resizing the tab widget makes Qt resize the
    // pages inside it.
    curves_->SetPageControlSize(layout.pageControlWidth, layout.pageControlHeight);
    pages_->resize(layout.pageControlWidth, layout.pageControlHeight);
}

bool ProgramEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    // Over the window's own background or the tabs, the readout forgets the curve.
    if (event->type() == QEvent::MouseMove) curves_->ClearReadout();
    // The client area can change without the window doing so, for example when the menu bar's
    // height changes, so resizeEvent alone is not enough.
    if (watched == client_ && event->type() == QEvent::Resize) LayOut();
    // The filter only watches: the events still go on to the widgets they were meant for.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace sonavis
