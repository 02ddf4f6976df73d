/*
 * Builds the fixed-size main window, keeps its controls and the shared AppState in step, and
 * passes start, stop and pause to a RunController whose view it is. A change in a control goes to
 * state_.Settings at once; ShowFreq, ShowAppliedProgram and the loading step copy settings back,
 * with equality checks that stop field and slider from answering each other. A 200 ms timer calls
 * Tick, which lets the controller act first and then brings the displays into line with
 * state_.Run. The constructor's order counts: controls, dialogs, controller, settings and program
 * file, then session and editor, then the timer.
 */
#include "app/MainWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSessionManager>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "app/DesktopRegistration.h"
#include "app/KeyRepeatGuard.h"
#include "app/MediaPlayer.h"
#include "app/StayAwake.h"
#include "audio/SoundThreads.h"
#include "core/FlashingLight.h"
#include "core/Language.h"
#include "core/ProgramFileMessages.h"
#include "core/ProgramSession.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/Cp1251.h"
#include "programs/EffectKinds.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "ui/audio/AudioDialogs.h"
#include "ui/editor/DialogSessionView.h"
#include "ui/editor/ProgramDescriptionWindow.h"
#include "ui/editor/ProgramEditorWindow.h"
#include "ui/editor/ProgramLibraryDialog.h"
#include "ui/help/HelpWindow.h"
#include "ui/video/VideoDialogs.h"
#include "ui/widgets/DialogLayout.h"
#include "ui/widgets/ReadableColours.h"
#include "ui/widgets/ToolIcons.h"
#include "video/FullScreenWindow.h"
#include "video/VideoThread.h"

// The window's texts are translated in the context "sonavis::MainWindow", named in full
// rather than through tr(): lupdate, which reads the sources without their include paths,
// would file tr()'s texts under a context without the namespace.
namespace sonavis {
namespace {

QFont BoldLabelFont() {
    QFont font(QStringLiteral("Arial"), 9);
    font.setBold(true);
    return font;
}

// A picture from the desktop's icon theme by `themeName`, Qt's own `picture` where the
// theme has none.
QToolButton* SmallButton(QWidget* parent, int x, int y, const QString& hint, const char* themeName,
                         QStyle::StandardPixmap picture) {
    // The parent owns the button, so callers that just connect it need not keep the pointer.
    auto* button = new QToolButton(parent);
    button->setGeometry(x, y, 23, 22);
    button->setToolTip(hint);
    button->setIcon(ToolIcon(themeName, picture, *parent->style()));
    button->setAutoRaise(true);
    ShowKeyboardFocus(button);
    return button;
}

// The run length in minutes; an emptied field means no limit (0).
class MinutesBox final : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // QSpinBox takes an empty field for unfinished input. Accepting it here lets valueFromText
    // turn it into 0; both overrides trim first, so a field of blanks counts as empty in both.
    QValidator::State validate(QString& text, int& position) const override {
        return text.trimmed().isEmpty() ? QValidator::Acceptable : QSpinBox::validate(text, position);
    }
    int valueFromText(const QString& text) const override {
        return text.trimmed().isEmpty() ? 0 : QSpinBox::valueFromText(text);
    }
};

// Up and Down in a field step its value, as the arrows beside it do.
class StepKeys final : public QObject {
public:
    // The filter does not know what it steps: it calls `step` with true for Up and false for Down.
    // It handles key presses, so a held key steps repeatedly through the keyboard's auto-repeat.
    StepKeys(QObject* parent, std::function<void(bool up)> step) : QObject(parent), step_(std::move(step)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                step_(key == Qt::Key_Up);
                // Consumed, so the field itself does not also act on the arrow key.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> step_;
};

// Where the text of a one-line field sits: the baseline of its font, centred as the
// field centres it.
int TextBaseline(QWidget* field) {
    // A field at y 5, 23 high, with a font 15 high and an ascent of 12, has its baseline at 5 +
    // (23 - 15 + 1) / 2 + 12 = 21; the division is a whole-number one, giving 4.
    const QFontMetrics metrics(field->font());
    return field->y() + (field->height() - metrics.height() + 1) / 2 + metrics.ascent();
}

// Moves `row` right, and `last` too (which gives up width to keep its right edge), so
// that the first of them starts a gap right of the widest of `labels`.
void ShiftClearOf(std::initializer_list<QLabel*> labels, std::initializer_list<QWidget*> row, QWidget* last) {
    // For a label at x 5 that needs 200 pixels and a list at x 190, 290 wide, the shift is 205 + 8
    // - 190 = 23. The list moves to 213 and narrows to 267, so its right edge stays at 480.
    constexpr int kGap = 8;
    int right = 0;
    for (QLabel* label : labels)
        right = std::max(right, label->x() + label->sizeHint().width());
    // With an empty row, `last` is itself the first widget and must not be null; with a filled row
    // it may be.
    QWidget* first = row.size() > 0 ? *row.begin() : last;
    const int shift = right + kGap - first->x();
    // Widgets move right or stay: labels narrower than the design allowed for leave the places as
    // they were.
    if (shift <= 0) return;
    for (QWidget* widget : row)
        widget->move(widget->x() + shift, widget->y());
    if (last) last->setGeometry(last->x() + shift, last->y(), last->width() - shift, last->height());
}

QString InWindowsDecimals(QString number) {
    // Russian writes a decimal comma; English keeps the point.
    if (InstalledLanguage() == UiLanguage::Russian) number.replace(QLatin1Char('.'), QLatin1Char(','));
    return number;
}

// The entries keep the order of `kinds`, and the callers store the chosen index as the effect's
// number in the settings. Reordering such a table would therefore change what a stored number
// selects.
QComboBox* List(QWidget* parent, int x, int y, std::span<const KindName> kinds) {
    auto* box = new QComboBox(parent);
    box->setGeometry(x, y, 290, 22);
    for (const KindName& kind : kinds)
        box->addItem(ShownKindName(kind.name));
    const QColor navy(0, 0, 128); // the design's; a lighter navy on a dark palette
    KeepReadable(box, navy, QPalette::Text, QPalette::Base);
    KeepReadable(box, navy, QPalette::ButtonText, QPalette::Button);
    return box;
}

} // namespace

// Frequencies are whole hundredths of a hertz, with at most four digits. 1234 gives "12.34"; 780
// is padded to " 780" and gives " 7.80", the leading blank being left for the caller to trim or to
// turn into a zero.
QString FreqText(int32_t freq) {
    QString s = QString::number(freq).rightJustified(4, QLatin1Char(' '));
    return s.mid(0, 2) + QLatin1Char('.') + s.mid(2, 2);
}

QString ScreenLimitText(int32_t freq, double refreshHz) {
    // The rate as the system gives it, to the hundredth, without needless zeros ("60", "59,94").
    QString rate = QString::number(refreshHz, 'f', 2);
    // The two fixed decimals ensure that the loop meets the point before the whole part: "60.00"
    // becomes "60." and then "60", keeping its own zero, while "59.94" is left alone.
    while (rate.endsWith(QLatin1Char('0')))
        rate.chop(1);
    if (rate.endsWith(QLatin1Char('.'))) rate.chop(1);
    const QString hertz = FreqText(freq).trimmed();
    return QCoreApplication::translate(
               "sonavis::MainWindow",
               "Частота %1 Гц выше половины частоты обновления экрана (%2 Гц): свет не мигает, а горит ровно")
        .arg(InWindowsDecimals(hertz), InWindowsDecimals(rate));
}

MainWindow::MainWindow(AppState& state, const std::string& programFile, WaveOutputFactory makeOutput,
                       MessageSink messages)
    : state_(state), messages_(std::move(messages)), makeOutput_(std::move(makeOutput)) {
    setWindowTitle(QCoreApplication::translate("sonavis::MainWindow", "Сонавис"));
    setFixedSize(550, 280);
    // Its size is fixed: no maximise button (the hints count only when customised).
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 8));
    BuildControls();

    std::string deviceError;
    audioSettingsDialog_ = std::make_unique<AudioSettingsDialog>(state_, ListOutputDevices(&deviceError), this);
    soundEffectDialog_ = std::make_unique<SoundEffectDialog>(state_, this);
    videoSettingsDialog_ = std::make_unique<VideoSettingsDialog>(state_, this);
    visualEffectDialog_ = std::make_unique<VisualEffectDialog>(state_, this);
    fullScreen_ = std::make_unique<FullScreenWindow>(state_.Run);
    backgroundSoundDialog_ = std::make_unique<BackgroundSoundDialog>(state_, this);
    // The controller gets this window as its view. Dialogs and full-screen window exist by now,
    // but the program editor, which ShowAppliedProgram uses, is made further down, so no run may
    // begin before the constructor is through.
    controller_ = std::make_unique<RunController>(state_, static_cast<RunControllerView&>(*this));

    // Fills the controls, so it comes after BuildControls. It also sets ProgramInUse, which
    // decides below whether the edit button starts enabled.
    LoadSettingsAndProgram(programFile);
    // The editor after a program named on the command line has been read.
    programSession_ = std::make_unique<ProgramSession>(state_);
    programDialogs_ = std::make_unique<DialogSessionView>(this, state_.Program);
    programEditor_ = std::make_unique<ProgramEditorWindow>(*programSession_);
    programDescription_ = std::make_unique<ProgramDescriptionWindow>(state_, this);
    editProgramButton_->setEnabled(state_.Run.ProgramInUse);
    stayAwake_ = new StayAwake(this);
    // The media keys act through the button's own handler.
    mediaPlayer_ = new MediaPlayer(MediaPlayerCommands{[this] {
                                                           // StartOrStop and PauseOrResume are toggles, so the
                                                           // state is checked before either is called. A play
                                                           // command thus resumes a paused run, starts a
                                                           // stopped one and leaves a running one alone, where
                                                           // a bare toggle would stop it.
                                                           if (state_.Run.RunStatus == RunState::Paused)
                                                               PauseOrResume();
                                                           else if (state_.Run.RunStatus == RunState::Stopped)
                                                               StartOrStop();
                                                       },
                                                       [this] {
                                                           // Pausing acts on a started run alone; without the
                                                           // check a second pause command would resume it.
                                                           if (state_.Run.RunStatus == RunState::Started)
                                                               PauseOrResume();
                                                       },
                                                       [this] {
                                                           // A paused run can be stopped too, but a stopped one
                                                           // must not be started by a stop command.
                                                           if (state_.Run.RunStatus != RunState::Stopped) StartOrStop();
                                                       },
                                                       [this] {
                                                           // Restores the window when it is minimised, which
                                                           // raise() and activateWindow() alone would not do.
                                                           showNormal();
                                                           raise();
                                                           activateWindow();
                                                       }},
                                   QDBusConnection::sessionBus(), this);
    // Set going once the objects Tick reaches have been made. It runs on between runs too, so five
    // times a second the window catches up with changes of state.
    tickTimer_ = new QTimer(this);
    tickTimer_->setObjectName(QStringLiteral("tickTimer"));
    tickTimer_->setInterval(200);
    connect(tickTimer_, &QTimer::timeout, this, [this] { Tick(); });
    tickTimer_->start();
    // The desktop session ends (logout, shutdown): the same offer to save as on closing,
    // and "Отмена" asks the session manager to stay.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // The Modified test comes first, so the session manager is asked for permission to
        // interact only when there is a question to put. Where it refuses, no dialog may be shown
        // and the shutdown goes on.
        if (!state_.Program.Modified || !manager.allowsInteraction()) return;
        const bool goOn = programSession_->ConfirmQuit(*programDialogs_);
        // Ends the interaction that allowsInteraction() opened, so that other programs can put
        // their own questions. It is needed whichever answer the user gave.
        manager.release();
        if (!goOn) manager.cancel();
    });
}

// Lambdas connected with `this` as their context count as received by this window, so
// disconnect(this) covers them as well. The search goes through children at every depth.
MainWindow::~MainWindow() {
    // The children die after this body, and some still signal as they go (the frequency
    // field's editingFinished as it loses focus): nothing may reach this window then.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    // Destroyed here, while the view it refers to is still a whole MainWindow, rather than later
    // among the members.
    controller_.reset();
}

// Works in three passes: it creates the controls as children of the window at the design's
// coordinates and connects them, then adjusts positions to the real font sizes, then gives the
// object names. Signals that write settings are connected here, before the settings are loaded, so
// the setup values must not reach them.
void MainWindow::BuildControls() {
    const auto label = [this](const QString& text, int x, int y) {
        auto* l = new QLabel(text, this);
        l->setFont(BoldLabelFont());
        l->move(x, y);
        return l;
    };
    QLabel* freqLabel = label(QCoreApplication::translate("sonavis::MainWindow", "Частота воздействия:"), 5, 8);
    freqEdit_ = new QLineEdit(this);
    freqEdit_->setGeometry(140, 5, 38, 23);
    // Hertz as a user types them ("5", "7.8", "12.34"); the field shows the two-digit
    // form "07.80" again once the typing is done.
    freqEdit_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,4}|\\d{0,2}[.,]\\d{0,2}")), freqEdit_));
    // Room for the longest form, two digits, a separator and two digits.
    freqEdit_->setMaxLength(5);
    // textEdited comes from the user's edits and not from setText, so ShowFreq can rewrite the
    // field without its text being read back as typing.
    connect(freqEdit_, &QLineEdit::textEdited, this, [this] { TakeFreqFromText(); });
    connect(freqEdit_, &QLineEdit::editingFinished, this, [this] { EndFreqTyping(); });
    freqEdit_->installEventFilter(new StepKeys(freqEdit_, [this](bool up) {
        typingFreq_ = false; // a step ends the typing: the field shows the stepped value
        up ? StepFreqUp() : StepFreqDown();
    }));
    QLabel* hertzLabel = label(QCoreApplication::translate("sonavis::MainWindow", "Гц"), 182, 7);
    freqUp_ = new QToolButton(this);
    freqUp_->setGeometry(206, 5, 15, 11);
    freqUp_->setArrowType(Qt::UpArrow);
    freqDown_ = new QToolButton(this);
    freqDown_->setGeometry(206, 16, 15, 12);
    freqDown_->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {freqUp_, freqDown_}) {
        // A held arrow sends clicked again and again: after 400 ms it makes ten steps a second,
        // which is 0.1 Hz a second at 0.01 Hz a step.
        arrow->setAutoRepeat(true);
        arrow->setAutoRepeatDelay(400);
        arrow->setAutoRepeatInterval(100);
    }
    connect(freqUp_, &QToolButton::clicked, this, [this] { StepFreqUp(); });
    connect(freqDown_, &QToolButton::clicked, this, [this] { StepFreqDown(); });
    freqSlider_ = new QSlider(Qt::Horizontal, this);
    freqSlider_->setGeometry(228, 5, 310, 17);
    // In hundredths of a hertz: 0.01 to 99.99 Hz. The range is set before the connection below
    // because it lifts the value from 0 to 1, which would otherwise be written over the frequency
    // in the settings.
    freqSlider_->setRange(1, 9999);
    // A click beside the handle moves by a single hundredth, as the arrows do; Qt's default page
    // step is 10.
    freqSlider_->setPageStep(1);
    freqSlider_->setTickPosition(QSlider::NoTicks);
    freqSlider_->setValue(1);
    connect(freqSlider_, &QSlider::valueChanged, this, [this] { TakeFreqFromSlider(); });

    QLabel* minutesLabel =
        label(QCoreApplication::translate("sonavis::MainWindow", "Длительность воздействия:"), 5, 38);
    minutesEdit_ = new MinutesBox(this);
    minutesEdit_->setGeometry(175, 35, 60, 23);
    minutesEdit_->setRange(0, 10000);
    // The signal comes when the number changes, so LoadSettingsAndProgram calls TakeRunLength
    // itself as well.
    connect(minutesEdit_, &QSpinBox::valueChanged, this, [this] { TakeRunLength(); });
    QLabel* minutesUnit = label(QCoreApplication::translate("sonavis::MainWindow", "мин."), 238, 36);
    auto* help = SmallButton(this, 485, 35, QCoreApplication::translate("sonavis::MainWindow", "Справка"),
                             "help-contents", QStyle::SP_MessageBoxQuestion);
    help->setObjectName(QStringLiteral("helpButton"));
    connect(help, &QToolButton::clicked, this, [this] { ShowHelp(); });
    auto* about = SmallButton(this, 512, 35, QCoreApplication::translate("sonavis::MainWindow", "О программе"),
                              "help-about", QStyle::SP_MessageBoxInformation);
    about->setObjectName(QStringLiteral("aboutButton"));
    connect(about, &QToolButton::clicked, this, [this] {
        Message(QCoreApplication::translate("sonavis::MainWindow", "Сонавис").toStdString() + " 2.5\n\n" +
                    kMakerWebSite + "\n\nsupport@lorvant.example\n\nLorvant, 2006-2026",
                QCoreApplication::translate("sonavis::MainWindow", "О программе").toStdString());
    });
    auto* site = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(U(kMakerWebSite)), this);
    site->setFont(QFont(QStringLiteral("Times New Roman"), 9));
    site->move(311, 33);
    site->setCursor(Qt::PointingHandCursor);
    // Reachable with Tab; Enter opens it, as a click does.
    site->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    site->setFocusPolicy(Qt::StrongFocus);
    // Named here and not with the others at the end, because BuildLanguageChoice, called next,
    // finds the label by this name. Without it the label would not be moved clear of the language
    // button.
    site->setObjectName(QStringLiteral("webSiteLabel"));
    connect(site, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    BuildLanguageChoice();

    QLabel* soundLabel = label(QCoreApplication::translate("sonavis::MainWindow", "Вид звукового воздействия:"), 5, 69);
    soundEffectBox_ = List(this, 190, 65, SoundEffectNames());
    // activated comes from a choice by the user and not from setCurrentIndex, so loading the
    // settings or applying a program step can set the list without this handler running. The same
    // holds for the two lists below.
    connect(soundEffectBox_, &QComboBox::activated, this,
            [this](int index) { state_.Settings.AudioEffect = static_cast<uint8_t>(index); });
    connect(SmallButton(this, 485, 65,
                        QCoreApplication::translate("sonavis::MainWindow", "Настройки звукового воздействия"),
                        "preferences-other", QStyle::SP_FileDialogDetailedView),
            &QToolButton::clicked, this, [this] { OpenSoundEffectDialog(); });
    connect(SmallButton(this, 512, 65, QCoreApplication::translate("sonavis::MainWindow", "Настройки аудио"),
                        "audio-volume-high", QStyle::SP_MediaVolume),
            &QToolButton::clicked, this, [this] { audioSettingsDialog_->exec(); });

    QLabel* visualLabel =
        label(QCoreApplication::translate("sonavis::MainWindow", "Вид зрительного воздействия:"), 5, 98);
    visualEffectBox_ = List(this, 190, 95, VisualEffectNames());
    connect(visualEffectBox_, &QComboBox::activated, this,
            [this](int index) { state_.Settings.VideoEffect = static_cast<uint8_t>(index); });
    connect(SmallButton(this, 485, 95,
                        QCoreApplication::translate("sonavis::MainWindow", "Настройки зрительного воздействия"),
                        "preferences-other", QStyle::SP_FileDialogDetailedView),
            &QToolButton::clicked, this, [this] { OpenVisualEffectDialog(); });
    connect(SmallButton(this, 512, 95, QCoreApplication::translate("sonavis::MainWindow", "Настройки видео"),
                        "video-display", QStyle::SP_ComputerIcon),
            &QToolButton::clicked, this, [this] { videoSettingsDialog_->exec(); });

    QLabel* backgroundLabel =
        label(QCoreApplication::translate("sonavis::MainWindow", "Фоновое звучание (шум):"), 5, 128);
    backgroundSoundBox_ = List(this, 190, 125, BackgroundSoundNames());
    backgroundSoundBox_->setMaxVisibleItems(14);
    connect(backgroundSoundBox_, &QComboBox::activated, this,
            [this](int index) { state_.Settings.BackSound = static_cast<uint8_t>(index); });
    connect(SmallButton(this, 485, 125, QCoreApplication::translate("sonavis::MainWindow", "Настройки фонового шума"),
                        "preferences-other", QStyle::SP_FileDialogDetailedView),
            &QToolButton::clicked, this, [this] { backgroundSoundDialog_->exec(); });

    auto* group = new QLabel(this); // a frame with a title, as a group box shows it
    group->setGeometry(5, 155, 533, 50);
    group->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* groupTitle = new QLabel(QCoreApplication::translate("sonavis::MainWindow", "Программа воздействия:"), this);
    groupTitle->setFont(BoldLabelFont());
    groupTitle->move(12, 148);
    // The title lies across the frame's upper edge, from y 148 against 155, and is created after
    // it, so it is painted on top. Its filled background hides the line behind the letters.
    groupTitle->setAutoFillBackground(true);
    // The x values count from the frame's left edge at 5. Two of them, 476 and 503, also serve
    // below to recognise the edit and close buttons, so moving either means changing it there too.
    // The hints are merely marked for translation here and are translated when the button is made.
    const struct {
        int x;
        const char* hint;
        const char* name;
        const char* themeName;
        QStyle::StandardPixmap picture;
        void (MainWindow::*command)();
    } programButtons[] = {
        {7, QT_TRANSLATE_NOOP("sonavis::MainWindow", "Создать новую"), "newProgramButton", "document-new",
         QStyle::SP_FileIcon, &MainWindow::CreateProgram},
        {34, QT_TRANSLATE_NOOP("sonavis::MainWindow", "Открыть с диска"), "openProgramButton", "document-open",
         QStyle::SP_DialogOpenButton, &MainWindow::OpenProgram},
        {61, QT_TRANSLATE_NOOP("sonavis::MainWindow", "Библиотека программ…"), "libraryButton", "folder-documents",
         QStyle::SP_DirIcon, &MainWindow::OpenLibrary},
        {449, QT_TRANSLATE_NOOP("sonavis::MainWindow", "Описание программы воздействия"), "describeProgramButton",
         "document-properties", QStyle::SP_FileDialogInfoView, &MainWindow::DescribeProgram},
        {476, QT_TRANSLATE_NOOP("sonavis::MainWindow", "Редактировать программу воздействия"), "editProgramButton",
         "document-edit", QStyle::SP_FileDialogContentsView, &MainWindow::EditProgram},
        {503, QT_TRANSLATE_NOOP("sonavis::MainWindow", "Закрыть программу воздействия"), "closeProgramButton",
         "document-close", QStyle::SP_DialogCloseButton, &MainWindow::CloseProgram}};
    for (const auto& b : programButtons) {
        QToolButton* button =
            SmallButton(this, 5 + b.x, 155 + 20, QCoreApplication::translate("sonavis::MainWindow", b.hint),
                        b.themeName, b.picture);
        button->setObjectName(QString::fromUtf8(b.name));
        // The command is copied into the lambda, since this table is a local that is gone by the
        // time a button is clicked.
        connect(button, &QToolButton::clicked, this, [this, command = b.command] { (this->*command)(); });
        // Kept, because the button is enabled and disabled as programs are opened and closed.
        if (b.x == 476) editProgramButton_ = button;
        if (b.x == 503) KeepSymbolIcon(button, b.themeName, b.picture); // the cross in the text's colour
    }
    programNameLabel_ = new QLabel(QCoreApplication::translate("sonavis::RunController", kNoProgramCaption), this);
    // Spans 93 to 445, between the third button on the left, which ends at 89, and the first on
    // the right, which starts at 454.
    programNameLabel_->setGeometry(5 + 88, 155 + 21, 352, 19);
    programNameLabel_->setAlignment(Qt::AlignCenter);
    QFont nameFont = BoldLabelFont();
    programNameLabel_->setFont(nameFont);
    // Maroon, or a lighter one on a dark palette.
    KeepReadable(programNameLabel_, QColor(0x80, 0, 0), QPalette::WindowText, QPalette::Window);

    startButton_ = new QPushButton(QCoreApplication::translate("sonavis::RunController", kStartCaption), this);
    // ShowStartPicture draws the picture in the palette's text colour, so it has to be drawn anew
    // when the palette changes.
    OnPaletteChange(startButton_, [this] { ShowStartPicture(); });
    startButton_->setGeometry(7, 210, 105, 30);
    startButton_->setFont(QFont(QStringLiteral("Arial"), 9));
    // Start and pause have a guard each, so a key released on one button does not count as held on
    // the other.
    startButton_->installEventFilter(new KeyRepeatGuard(startButton_));
    connect(startButton_, &QPushButton::clicked, this, [this] { StartOrStop(); });

    pauseButton_ = new QPushButton(this); // its caption and picture follow the run
    pauseButton_->setGeometry(117, 210, 105, 30);
    pauseButton_->setFont(startButton_->font());
    pauseButton_->installEventFilter(new KeyRepeatGuard(pauseButton_));
    pauseButton_->hide(); // during a run only
    connect(pauseButton_, &QPushButton::clicked, this, [this] { PauseOrResume(); });

    screenLimitLabel_ = new QLabel(this);
    screenLimitLabel_->setGeometry(227, 206, 311, 42); // three lines beside the two buttons
    screenLimitLabel_->setWordWrap(true);
    screenLimitLabel_->hide();

    runTimeLabel_ = new QLabel(this);
    runTimeLabel_->setGeometry(7, 250, 200, 20);
    programProgress_ = new QProgressBar(this);
    programProgress_->setGeometry(215, 252, 323, 16);
    programProgress_->setTextVisible(false);
    programProgress_->hide();

    // The design's places, adjusted to the fonts at hand: each label on its field's text
    // line and clear of it, the three lists in one column.
    const auto onTextLine = [](QLabel* text, QWidget* field) {
        // The label takes the size of its text first; then its top is placed one ascent above the
        // field's baseline. With a baseline at 21 and a label ascent of 14 it goes to y 7. The
        // label's own metrics are used because its font differs from the field's.
        text->adjustSize();
        text->move(text->x(), TextBaseline(field) - text->fontMetrics().ascent());
    };
    for (auto [text, field] : {std::pair<QLabel*, QWidget*>{freqLabel, freqEdit_},
                               {hertzLabel, freqEdit_},
                               {minutesLabel, minutesEdit_},
                               {minutesUnit, minutesEdit_},
                               {soundLabel, soundEffectBox_},
                               {visualLabel, visualEffectBox_},
                               {backgroundLabel, backgroundSoundBox_}})
        onTextLine(text, field);
    // The arrows and the unit keep their distances from the field, as the whole row moves by one
    // shift; the slider takes up the loss of width.
    ShiftClearOf({freqLabel}, {freqEdit_, hertzLabel, freqUp_, freqDown_}, freqSlider_);
    // Nothing at the end of this row has width to give, so there is no last widget.
    ShiftClearOf({minutesLabel}, {minutesEdit_, minutesUnit}, nullptr);
    // The three calls measure the same labels against lists that start at the same x, so they give
    // equal shifts and the lists stay in one column.
    ShiftClearOf({soundLabel, visualLabel, backgroundLabel}, {}, soundEffectBox_);
    ShiftClearOf({soundLabel, visualLabel, backgroundLabel}, {}, visualEffectBox_);
    ShiftClearOf({soundLabel, visualLabel, backgroundLabel}, {}, backgroundSoundBox_);

    // The names by which accessibility tools and tests find the controls.
    freqEdit_->setObjectName(QStringLiteral("freqEdit"));
    freqUp_->setObjectName(QStringLiteral("freqUp"));
    freqDown_->setObjectName(QStringLiteral("freqDown"));
    freqSlider_->setObjectName(QStringLiteral("freqSlider"));
    minutesEdit_->setObjectName(QStringLiteral("minutesEdit"));
    soundEffectBox_->setObjectName(QStringLiteral("soundEffectBox"));
    visualEffectBox_->setObjectName(QStringLiteral("visualEffectBox"));
    backgroundSoundBox_->setObjectName(QStringLiteral("backgroundSoundBox"));
    programNameLabel_->setObjectName(QStringLiteral("programNameLabel"));
    screenLimitLabel_->setObjectName(QStringLiteral("screenLimitLabel"));
    startButton_->setObjectName(QStringLiteral("startButton"));
    pauseButton_->setObjectName(QStringLiteral("pauseButton"));
    runTimeLabel_->setObjectName(QStringLiteral("runTimeLabel"));
    programProgress_->setObjectName(QStringLiteral("programProgress"));
}

void MainWindow::BuildLanguageChoice() {
    auto* button = SmallButton(this, 458, 35, QCoreApplication::translate("sonavis::MainWindow", "Язык"),
                               "preferences-desktop-locale", QStyle::SP_FileDialogListView);
    button->setObjectName(QStringLiteral("languageButton"));
    // The web address keeps clear of it, moving left only where its font makes it too wide.
    if (auto* site = findChild<QLabel*>(QStringLiteral("webSiteLabel"))) {
        // The button is at 458, so the address must end by 454. Starting at 311 and 160 wide it
        // would reach 471, and is moved to 454 - 160 = 294.
        const int right = button->x() - 4;
        if (site->x() + site->sizeHint().width() > right) site->move(right - site->sizeHint().width(), site->y());
    }
    // Owned by the button, and through the menu so are the group and its actions; languageChoices_
    // merely points to them.
    auto* menu = new QMenu(QCoreApplication::translate("sonavis::MainWindow", "Язык"), button);
    menu->setObjectName(QStringLiteral("languageMenu"));
    auto* group = new QActionGroup(menu); // one choice at a time
    // The two languages by their own names, whatever the windows speak now.
    const QString names[] = {QCoreApplication::translate("sonavis::MainWindow", "Как на рабочем столе"),
                             QStringLiteral("Русский"), QStringLiteral("English")};
    // Paired with `names` by position, so the two lists must keep the same order and length.
    const uint8_t choices[] = {kLanguageOfDesktop, kLanguageRussian, kLanguageEnglish};
    for (std::size_t i = 0; i < std::size(choices); ++i) {
        QAction* action = menu->addAction(names[i]);
        action->setCheckable(true);
        // ShowLanguageChoice finds the entry to check by this number, not by its position or its
        // translated text.
        action->setData(choices[i]);
        group->addAction(action);
        // triggered comes from the user's choice and not from setChecked, so ShowLanguageChoice
        // can set the marks without calling ChooseLanguage.
        connect(action, &QAction::triggered, this, [this, choice = choices[i]] { ChooseLanguage(choice); });
        languageChoices_.push_back(action);
    }
    // The button looks like its neighbours (no menu arrow) and opens the menu under it.
    connect(button, &QToolButton::clicked, this,
            [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
}

void MainWindow::ShowLanguageChoice() {
    for (QAction* action : languageChoices_)
        action->setChecked(action->data().toUInt() == state_.Settings.Language);
}

void MainWindow::ChooseLanguage(uint8_t choice) {
    // Choosing the language already set neither saves nor shows a message.
    if (state_.Settings.Language == choice) return;
    state_.Settings.Language = choice;
    ShowLanguageChoice();
    std::string error;
    // Saved at once rather than on closing, and the whole of the settings with it. After a failure
    // the choice still stands in state_.Settings, so closeEvent tries to save it again.
    if (!SaveSettings(state_.Settings, &error)) {
        Message(QCoreApplication::translate("sonavis::MainWindow", "Не удалось сохранить настройки.").toStdString() +
                    "\n\n" + error,
                QCoreApplication::translate("sonavis::MainWindow", "Ошибка").toStdString());
        return;
    }
    // The user is told in a message; nothing here rebuilds the controls, whose texts were
    // translated as they were made.
    Message(QCoreApplication::translate("sonavis::MainWindow", kLanguageChangedMessage).toStdString(),
            QCoreApplication::translate("sonavis::MainWindow", "Язык").toStdString());
}

void MainWindow::LoadSettingsAndProgram(const std::string& programFile) {
    // What start-up has to say waits until the window is on the screen, so the boxes
    // stand over it rather than in a corner.
    std::string settingsProblem;
    // Two outcomes need a word to the user: false means there was nothing to load, while true with
    // a text in settingsProblem means that something went wrong on the way.
    if (!LoadSettings(state_.Settings, &settingsProblem)) { // the first start: no settings saved yet
        WhenShown([this] {
            Message(QCoreApplication::translate("sonavis::MainWindow", kFirstStartGreeting).toStdString(),
                    QCoreApplication::translate("sonavis::MainWindow", "Сонавис").toStdString());
            ShowHelp();
        });
    } else if (!settingsProblem.empty()) {
        // The text is captured by value, because the action may run long after this function has
        // returned.
        WhenShown([this, settingsProblem] {
            Message(settingsProblem, QCoreApplication::translate("sonavis::MainWindow", "Ошибка").toStdString());
        });
    }
    RegisterWithDesktop();
    if (!programFile.empty()) {
        try {
            // A false result means that the file is not a program, and an exception that reading
            // it failed. ProgramInUse is set on success alone, so in both other cases the window
            // starts without a program.
            if (LoadProgram(state_.Program, programFile)) {
                state_.Run.ProgramInUse = true;
            } else {
                const std::string text = NotAProgramMessage(programFile);
                WhenShown([this, text] { Message(text); });
            }
        } catch (const ProgramFileError& error) {
            // Composed here, since the exception is gone once the handler ends, and the delayed
            // action needs just the finished text.
            const std::string text = ProgramReadMessage(programFile, error, state_.Run.ProgramInUse);
            WhenShown([this, text] {
                Message(text, QCoreApplication::translate("sonavis::MainWindow", "Ошибка").toStdString());
            });
        }
    }
    ShowFreq();
    // The setting is in milliseconds and the field in whole minutes: 300000 shows as 5, and
    // 100000, which is 1.67 minutes, as 2.
    minutesEdit_->setValue(static_cast<int>(std::nearbyint(state_.Settings.Long / 60000.0)));
    // Called even though the field's signal leads here too, because setValue is silent when the
    // number stays the same. A stored 20000 rounds to 0, which the field already holds; this call
    // then makes the setting 0 as well.
    TakeRunLength();
    soundEffectBox_->setCurrentIndex(state_.Settings.AudioEffect);
    visualEffectBox_->setCurrentIndex(state_.Settings.VideoEffect);
    backgroundSoundBox_->setCurrentIndex(state_.Settings.BackSound);
    ShowLanguageChoice();
}

void MainWindow::ShowFreq() {
    // Zeros take the place of the blanks, so 780 shows as "07.80" and 5 as "00.05".
    const QString text = FreqText(state_.Settings.Freq).replace(QLatin1Char(' '), QLatin1Char('0'));
    // Not while the user types there: "5" stays "5" until the typing is done.
    const bool typing = freqEdit_->hasFocus() && FreqFromTyping(freqEdit_->text()) == state_.Settings.Freq;
    if (freqEdit_->text() != text && !typing) freqEdit_->setText(text);
    // The slider's valueChanged runs TakeFreqFromSlider, which finds the setting equal and does
    // nothing, so the calls end there.
    if (freqSlider_->value() != state_.Settings.Freq) freqSlider_->setValue(state_.Settings.Freq);
}

// Returns hundredths of a hertz, or 0 for text that is empty or cannot be read; 0 lies below the
// lowest frequency, 1, so callers can tell it apart. The result is not limited at the top: "100"
// gives 10000, and refusing that is left to TakeFreqFromText.
int32_t FreqFromTyping(const QString& typed) {
    const QString text = typed.trimmed();
    qsizetype point = text.indexOf(QLatin1Char('.'));
    // A comma counts as the separator only when there is no point. With two separators the second
    // ends up in one of the parts and fails the digit test below.
    if (point < 0) point = text.indexOf(QLatin1Char(','));
    QString whole = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // Also bounds the arithmetic: four digits and two decimals give at most 999999, well within an
    // int32_t.
    if (whole.size() > 4 || fraction.size() > 2) return 0;
    for (const QString& part : {whole, fraction})
        for (QChar c : part)
            if (!c.isDigit()) return 0;
    // The fraction is filled up on the right, so "7.8" is 7 * 100 + 80 = 780; read plainly, the 8
    // would make it 7.08. An empty part counts as 0, so ".5" gives 50.
    return whole.toInt() * 100 + fraction.leftJustified(2, QLatin1Char('0')).toInt();
}

void MainWindow::TakeFreqFromText() {
    if (!typingFreq_) { // the first key of this typing: its frequency is the one to fall back on
        typingFreq_ = true;
        freqBeforeTyping_ = state_.Settings.Freq;
    }
    // From a frequency of 780, typing "1", "12", "123" gives 100, then 1200, then 12300. The last
    // is out of range, and the frequency goes back to 780, where the typing began, not to 1200.
    int32_t value = FreqFromTyping(freqEdit_->text());
    if (value < 1) return;                       // emptied while typing: the frequency stays
    if (value > 9999) value = freqBeforeTyping_; // above 99.99 Hz: refused
    state_.Settings.Freq = value;
    // The setting is changed before the slider, so the slider's handler finds them equal and does
    // not call ShowFreq while the user types.
    if (freqSlider_->value() != state_.Settings.Freq) freqSlider_->setValue(state_.Settings.Freq);
}

// Once the focus has gone, ShowFreq writes the full form, "5" becoming "05.00". An emptied field
// reads as 0, which matches no frequency, so it gets the current one back even if it keeps the
// focus.
void MainWindow::EndFreqTyping() {
    typingFreq_ = false;
    ShowFreq();
}

void MainWindow::StepFreqUp() {
    // One step is 0.01 Hz. At the end of the range the setting stays, and ShowFreq still restores
    // the field's text if it differs.
    if (state_.Settings.Freq < 9999) state_.Settings.Freq = state_.Settings.Freq + 1;
    ShowFreq();
}

void MainWindow::StepFreqDown() {
    if (state_.Settings.Freq > 1) state_.Settings.Freq = state_.Settings.Freq - 1;
    ShowFreq();
}

void MainWindow::TakeFreqFromSlider() {
    // Equal values mean that the slider was moved by ShowFreq or TakeFreqFromText, not by the
    // user. Without this test their call would come back to ShowFreq and overwrite what is being
    // typed.
    if (freqSlider_->value() != state_.Settings.Freq) {
        state_.Settings.Freq = freqSlider_->value();
        ShowFreq();
    }
}

void MainWindow::TakeRunLength() {
    // 0 stays 0 and means no limit. The field's largest value, 10000 minutes, gives 600000000 ms,
    // which fits a uint32_t.
    state_.Settings.Long = static_cast<uint32_t>(minutesEdit_->value()) * 60000u;
}

void MainWindow::StartOrStop() {
    controller_->StartOrStop();
    // Shows the new state at once rather than at the next tick, up to 200 ms later.
    FollowRun();
}

void MainWindow::PauseOrResume() {
    controller_->PauseOrResume();
    FollowRun();
}

void MainWindow::Tick() {
    // The controller goes first, as it may change the run's state, which the two calls after it
    // display.
    controller_->Tick();
    ShowScreenLimit();
    FollowRun();
}

// Brings whatever depends on the run's state into line with it. It is called after each command
// and on each tick, so it must be cheap and harmless to repeat when nothing has changed.
void MainWindow::FollowRun() {
    ShowRunTime();
    const bool paused = state_.Run.RunStatus == RunState::Paused;
    pauseButton_->setVisible(paused || state_.Run.RunStatus == RunState::Started);
    const QString pauseCaption =
        QCoreApplication::translate("sonavis::RunController", paused ? kResumeCaption : kPauseCaption);
    // Text and icon are replaced together when the caption changes. The button is created without
    // a text, so the first call sets both, even though the button is still hidden.
    if (pauseButton_->text() != pauseCaption) {
        pauseButton_->setText(pauseCaption);
        pauseButton_->setIcon(SymbolIcon(paused ? "media-playback-start" : "media-playback-pause",
                                         paused ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause, *style(),
                                         pauseButton_->palette().color(QPalette::ButtonText)));
    }
    // Asked for during a started run alone; a paused run no longer keeps the computer awake.
    stayAwake_->SetAwake(state_.Run.RunStatus == RunState::Started);
    const RunTime time = controller_->Time();
    MediaPlayerState player;
    player.canPause = true;
    // With no run going on, the title, length and position keep the defaults of MediaPlayerState.
    if (time.running) {
        player.playback = paused ? MediaPlayerState::Playback::Paused : MediaPlayerState::Playback::Playing;
        player.run = state_.Run.RunNumber;
        // The name in a program's header is in code page 1251 and has to be converted before Qt
        // reads it as UTF-8.
        player.title =
            state_.Run.ProgramInUse ? QString::fromStdString(Utf8FromCp1251(state_.Program.Header.Name)) : RunTitle();
        // A program that does not repeat lasts as long as itself. Otherwise the length is that of
        // the limited run: 120000 ms gone and 180000 left make 300000. A negative remainder means
        // no limit, and -1 is passed on.
        player.lengthMs = time.programLengthMs > 0 && !state_.Program.Header.Repeating ? time.programLengthMs
                          : time.remainingMs >= 0 ? time.elapsedMs + time.remainingMs
                                                  : -1;
        // A program with a length gives the position within it; without one, the time since the
        // start is used.
        player.positionMs = time.programLengthMs > 0 ? time.programMs : time.elapsedMs;
    }
    mediaPlayer_->Show(player);
}

// Titles a run without a program. The sound effect gives the name, and the visual effect takes its
// place when the sound effect is 0.
QString MainWindow::RunTitle() const {
    const QString hertz = InWindowsDecimals(FreqText(state_.Settings.Freq).trimmed());
    const QComboBox* effect = state_.Settings.AudioEffect != 0 ? soundEffectBox_ : visualEffectBox_;
    // The list's text without its number: "1. Бинауральные биения".
    QString name = effect->currentText();
    name.remove(QRegularExpression(QStringLiteral("^\\d+\\.\\s*")));
    return QCoreApplication::translate("sonavis::MainWindow", "%1 Гц, %2").arg(hertz, name);
}

void MainWindow::ShowRunTime() {
    const RunTime time = controller_->Time();
    const QString text = QString::fromStdString(RunTimeText(time));
    // Set on a change alone, as this runs on every tick and the text may well be the same as
    // before.
    if (runTimeLabel_->text() != text) runTimeLabel_->setText(text);
    programProgress_->setVisible(time.running && time.programLengthMs > 0);
    // The hidden bar is left as it is: a range of 0 to 0 would turn it into Qt's busy indicator.
    if (time.programLengthMs <= 0) return;
    // Seconds: an int holds a program of any length.
    programProgress_->setRange(0, static_cast<int>(std::min<int64_t>(time.programLengthMs / 1000, INT32_MAX)));
    programProgress_->setValue(static_cast<int>(std::min<int64_t>(time.programMs / 1000, INT32_MAX)));
}

void MainWindow::ShowScreenLimit() {
    // The full-screen window is asked only during a started run and while it is visible; in other
    // cases the answer is taken as 0, which hides the note. A pause therefore removes it as well.
    const int32_t held =
        state_.Run.RunStatus == RunState::Started && fullScreen_->isVisible() ? fullScreen_->HeldLightFreq() : 0;
    if (held == 0) {
        screenLimitLabel_->hide();
        return;
    }
    const QString text = ScreenLimitText(held, fullScreen_->RefreshRate());
    if (screenLimitLabel_->text() != text) screenLimitLabel_->setText(text);
    screenLimitLabel_->show();
}

void MainWindow::OpenSoundEffectDialog() {
    // Effect 0 means that none is chosen, so there is no page of settings to show and the user is
    // told so instead.
    if (state_.Settings.AudioEffect == 0) {
        Message(QCoreApplication::translate("sonavis::MainWindow", kNoAudioEffectMessage).toStdString());
        return;
    }
    soundEffectDialog_->ShowOnlyPage(state_.Settings.AudioEffect);
    soundEffectDialog_->exec();
}

void MainWindow::OpenVisualEffectDialog() {
    if (state_.Settings.VideoEffect == 0) {
        Message(QCoreApplication::translate("sonavis::MainWindow", kNoVideoEffectMessage).toStdString());
        return;
    }
    // The dialog has pages for several effects; it is narrowed to the chosen one before it opens.
    // The check above keeps 0 from being passed as a page.
    visualEffectDialog_->ShowOnlyPage(state_.Settings.VideoEffect);
    visualEffectDialog_->exec();
}

void MainWindow::ShowHelp() {
    // Made when first asked for, and used again by later calls as long as help_ is set.
    if (!help_) help_ = new HelpWindow(this);
    help_->ShowInFront();
}

void MainWindow::CreateProgram() {
    // False means that no new program was taken into use, so the editor stays closed and the edit
    // button as it was.
    if (!programSession_->NewProgramInUse(*programDialogs_)) return;
    editProgramButton_->setEnabled(true);
    programEditor_->ShowModal();
}

void MainWindow::OpenProgram() {
    programSession_->OpenInUse(*programDialogs_);
    // The outcome is read from ProgramInUse. If nothing was opened while another program was in
    // use, that one remains and so does its enabled button.
    if (state_.Run.ProgramInUse) editProgramButton_->setEnabled(true);
}

void MainWindow::OpenLibrary() {
    // The program may not be exchanged under a run, and a paused run counts as one.
    if (state_.Run.RunStatus != RunState::Stopped) return;
    ProgramLibraryDialog library(this);
    if (library.exec() != QDialog::Accepted) return;
    // The dialog is a local object, so the chosen id is read while it still exists. The button is
    // enabled only if the session did take the program.
    if (programSession_->UseLibraryProgram(*programDialogs_, library.ChosenId())) editProgramButton_->setEnabled(true);
}

void MainWindow::CloseProgram() {
    programSession_->Close(*programDialogs_);
    // Checked after the call, because the program may still be in use, and must then stay
    // editable.
    if (!state_.Run.ProgramInUse) editProgramButton_->setEnabled(false);
}

void MainWindow::EditProgram() {
    programEditor_->ShowOrdinary();
}

void MainWindow::DescribeProgram() {
    programDescription_->exec();
}

// Runs `action` at once when the window is visible, else queues it for the first showEvent. Queued
// actions run later in the order they were added, so they must not capture locals by reference.
void MainWindow::WhenShown(std::function<void()> action) {
    if (messages_ || isVisible()) { // a test's sink takes messages at once
        action();
        return;
    }
    whenShown_.push_back(std::move(action));
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Done once, so that a window hidden and shown again stays where the user put it.
    if (!placed_) { // centred on the screen, before the first box that stands over it
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The frame, title bar included, is centred in the part of the screen that panels
            // leave free. move() counts from the frame's corner as well, so the two agree.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    if (whenShown_.empty()) return;
    // After the window manager has placed the window.
    QTimer::singleShot(0, this, [this] {
        std::vector<std::function<void()>> actions;
        // The queue is emptied before the actions run. They open message boxes, which process
        // events, so another showEvent may arrive meanwhile; it then finds nothing to run a second
        // time, and actions added by then do not disturb the loop.
        actions.swap(whenShown_);
        for (auto& action : actions)
            action();
    });
}

// Waits until the user closes the box, unless a sink takes the text. Events go on being handled
// meanwhile, so ticks still arrive while a caller waits here.
void MainWindow::Message(const std::string& text, const std::string& caption) {
    if (messages_) {
        messages_(text, caption);
        return;
    }
    // No caption of its own: the program's name rather than a title bar left blank.
    QMessageBox box(QMessageBox::NoIcon,
                    caption.empty() ? QCoreApplication::translate("sonavis::MainWindow", "Сонавис")
                                    : QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, this);
    box.exec();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Unsaved changes to the program are offered for saving first; "Отмена" keeps
    // everything open, the run included.
    if (!programSession_->ConfirmQuit(*programDialogs_)) {
        event->ignore();
        return;
    }
    // Closing ends the program, whatever goes on: the run stops (its full-screen window
    // would otherwise keep the application alive with nothing to end it by).
    controller_->Stop();
    std::string error;
    // A failed save is reported, but the window closes all the same.
    if (!SaveSettings(state_.Settings, &error))
        Message(QCoreApplication::translate("sonavis::MainWindow", "Не удалось сохранить настройки.").toStdString() +
                    "\n\n" + error,
                QCoreApplication::translate("sonavis::MainWindow", "Ошибка").toStdString());
    QWidget::closeEvent(event);
    // Leaves the event loop even if another top-level window, such as the program editor, is still
    // open.
    QCoreApplication::quit();
}

void MainWindow::TellTrouble(const std::string& utf8) {
    if (messages_) {
        messages_(utf8, QCoreApplication::translate("sonavis::MainWindow", "Сонавис").toStdString());
        return;
    }
    // Not modal: the run and its control tick go on while the message is shown.
    auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::translate("sonavis::MainWindow", "Сонавис"),
                                QString::fromStdString(utf8), QMessageBox::Ok, this);
    // open() returns at once, so the box cannot be a local object like the one in Message; it
    // lives on the heap and deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool MainWindow::ConfirmFlashingLight() {
    // Over whichever window asked for the run (the editor's play button, or this one).
    QWidget* over = QApplication::activeModalWidget();
    if (!over) over = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("sonavis::FlashingLight", kFlashingLightCaption),
                    QCoreApplication::translate("sonavis::FlashingLight", kFlashingLightQuestion),
                    QMessageBox::Yes | QMessageBox::No, over ? over : this);
    box.setObjectName(QStringLiteral("flashingLightQuestion"));
    // Enter pressed without looking declines, and so does closing the box: the light needs an
    // explicit yes.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void MainWindow::SetStartCaption(const char* caption) {
    // `caption` is the untranslated source text. The shown text must be set before
    // ShowStartPicture, which chooses the picture by it.
    startButton_->setText(QCoreApplication::translate("sonavis::RunController", caption));
    ShowStartPicture();
}

void MainWindow::ShowStartPicture() {
    // The picture follows the caption rather than the run's state, so it stays right when a
    // palette change alone leads here. Any caption but the stop one gives the start picture.
    const bool stops = startButton_->text() == QCoreApplication::translate("sonavis::RunController", kStopCaption);
    startButton_->setIcon(SymbolIcon(stops ? "media-playback-stop" : "media-playback-start",
                                     stops ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay, *style(),
                                     startButton_->palette().color(QPalette::ButtonText)));
}

void MainWindow::SetFullScreenVisible(bool visible) {
    fullScreen_->SetShown(visible);
}

void MainWindow::SetProgramName(const std::string& utf8) {
    const QString name = QString::fromStdString(utf8);
    // An unchanged name is not set again, which spares the label a repaint.
    if (programNameLabel_->text() != name) programNameLabel_->setText(name);
}

// Reads the new values from state_.Settings, so they must be there before this call; the step just
// tells which controls to refresh. The editor's position is updated in every case.
void MainWindow::ShowAppliedProgram(const AppliedProgramStep& step) {
    programEditor_->ShowPosition();
    if (step.freq) ShowFreq();
    if (step.audioEffect) soundEffectBox_->setCurrentIndex(state_.Settings.AudioEffect);
    if (step.videoEffect) visualEffectBox_->setCurrentIndex(state_.Settings.VideoEffect);
    if (step.backSound) backgroundSoundBox_->setCurrentIndex(state_.Settings.BackSound);
}

// The caller receives the workers and owns them. Stimulation sound and picture share one clock, so
// both measure the run by the same time; the background sound is given none. Each worker gets the
// run's number, and the two sound threads the same output factory.
std::vector<std::unique_ptr<RunWorker>> MainWindow::StartWorkers(uint64_t run, std::shared_ptr<SessionClock> clock) {
    std::vector<std::unique_ptr<RunWorker>> workers;
    workers.push_back(std::make_unique<StimulationSoundThread>(state_, run, makeOutput_, clock));
    workers.push_back(std::make_unique<VideoThread>(state_, run, *fullScreen_, clock));
    workers.push_back(std::make_unique<BackgroundSoundThread>(state_, run, makeOutput_));
    return workers;
}

} // namespace sonavis
