#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cmath>

#include "audio/AudioThread.h"
#include "audio/BackgroundSounds.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Status.h"
#include "programs/ProgramFile.h"
#include "programs/ScriptUtils.h"
#include "ui/audio/AudioDialogs.h"
#include "ui/video/VideoDialogs.h"
#include "ui/widgets/DialogLayout.h"
#include "video/FullScreenWindow.h"
#include "video/VideoThread.h"

namespace sonavis {
namespace {

QFont BoldLabelFont() {
    QFont font(QStringLiteral("Arial"), 9);
    font.setBold(true);
    return font;
}

QToolButton* SmallButton(QWidget* parent, int x, int y, const char* hint, QStyle::StandardPixmap picture) {
    auto* button = new QToolButton(parent);
    button->setGeometry(x, y, 23, 22);
    button->setToolTip(U(hint));
    button->setIcon(parent->style()->standardIcon(picture));
    button->setAutoRaise(true);
    return button;
}

QComboBox* List(QWidget* parent, int x, int y, std::initializer_list<const char*> items) {
    auto* box = new QComboBox(parent);
    box->setGeometry(x, y, 290, 22);
    for (const char* item : items)
        box->addItem(U(item));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 128)); // navy
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    box->setPalette(palette);
    return box;
}

} // namespace

QString FreqText(int32_t freq) {
    QString s = QString::number(freq).rightJustified(4, QLatin1Char(' '));
    return s.mid(0, 2) + QLatin1Char('.') + s.mid(2, 2);
}

TMainForm::TMainForm(const std::string& programFile, WaveOutputFactory makeOutput, bool quiet)
    : quietMessages(quiet), makeOutput_(std::move(makeOutput)) {
    setWindowTitle(U("Сонавис"));
    setFixedSize(550, 280);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 8));
    BuildControls();

    std::string deviceError;
    audioSettings_ = std::make_unique<TAudioSettingsForm>(ListOutputDevices(&deviceError), this);
    audioEffectSettings_ = std::make_unique<TAudioEffectSettingsForm>(this);
    videoSettings_ = std::make_unique<TVideoSettingsForm>(this);
    videoEffectSettings_ = std::make_unique<TVideoEffectSettingsForm>(this);
    fullScreen_ = std::make_unique<TFullScreenForm>();
    backSoundsSettings_ = std::make_unique<TBackSoundsSettingsForm>(this);
    controller_ = std::make_unique<RunController>(static_cast<RunControllerView&>(*this));

    FormCreate(programFile);
    ControlTimer = new QTimer(this);
    ControlTimer->setInterval(200);
    connect(ControlTimer, &QTimer::timeout, this, [this] { ControlTimerTimer(); });
    ControlTimer->start();
}

TMainForm::~TMainForm() {
    controller_.reset();
}

void TMainForm::BuildControls() {
    const auto label = [this](const char* text, int x, int y) {
        auto* l = new QLabel(U(text), this);
        l->setFont(BoldLabelFont());
        l->move(x, y);
        return l;
    };
    label("Частота воздействия:", 5, 8);
    FreqEdit = new QLineEdit(this);
    FreqEdit->setGeometry(140, 5, 38, 23);
    // Unfilled places show the blank character '0', so " 7.80" reads 07.80.
    FreqEdit->setInputMask(QStringLiteral("99.99;0"));
    FreqEdit->setMaxLength(5);
    connect(FreqEdit, &QLineEdit::textChanged, this, [this] { FreqEditChange(); });
    label("Гц", 182, 7);
    FreqUp = new QToolButton(this);
    FreqUp->setGeometry(206, 5, 15, 11);
    FreqUp->setArrowType(Qt::UpArrow);
    FreqDown = new QToolButton(this);
    FreqDown->setGeometry(206, 16, 15, 12);
    FreqDown->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {FreqUp, FreqDown}) {
        arrow->setAutoRepeat(true);
        arrow->setAutoRepeatDelay(400);
        arrow->setAutoRepeatInterval(100);
    }
    connect(FreqUp, &QToolButton::clicked, this, [this] { FreqSpinButtonUpClick(); });
    connect(FreqDown, &QToolButton::clicked, this, [this] { FreqSpinButtonDownClick(); });
    FreqTrackBar = new QSlider(Qt::Horizontal, this);
    FreqTrackBar->setGeometry(228, 5, 310, 17);
    FreqTrackBar->setRange(1, 9999);
    FreqTrackBar->setPageStep(1);
    FreqTrackBar->setTickPosition(QSlider::NoTicks);
    FreqTrackBar->setValue(1);
    connect(FreqTrackBar, &QSlider::valueChanged, this, [this] { FreqTrackBarChange(); });

    label("Длительность воздействия:", 5, 38);
    TimeEdit = new QSpinBox(this);
    TimeEdit->setGeometry(175, 35, 60, 23);
    TimeEdit->setRange(0, 10000);
    connect(TimeEdit, &QSpinBox::valueChanged, this, [this] { TimeEditChange(); });
    label("мин.", 238, 36);
    auto* help = SmallButton(this, 485, 35, "Справка", QStyle::SP_DialogHelpButton);
    help->setEnabled(false); // the help document comes with the shell integration
    auto* about = SmallButton(this, 512, 35, "О программе", QStyle::SP_MessageBoxInformation);
    connect(about, &QToolButton::clicked, this, [this] {
        Message(std::string("Сонавис 2.5\n\n") + kMakerWebSite + "\n\nsupport@lorvant.example\n\nLorvant, 2006-2026",
                "О программе");
    });
    auto* site = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(U(kMakerWebSite)), this);
    site->setFont(QFont(QStringLiteral("Times New Roman"), 9));
    site->move(311, 33);
    site->setCursor(Qt::PointingHandCursor);
    connect(site, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });

    label("Вид звукового воздействия:", 5, 69);
    AudioEffectBox = List(this, 190, 65,
                          {"0. Отсутствует", "1. Бинауральные биения", "2. Амплитудная модуляция",
                           "3. Частотная модуляция", "4. Биения белого шума", "5. Модуляция белого шума"});
    connect(AudioEffectBox, &QComboBox::activated, this,
            [](int index) { Settings.AudioEffect = static_cast<uint8_t>(index); });
    connect(SmallButton(this, 485, 65, "Настройки звукового воздействия", QStyle::SP_FileDialogDetailedView),
            &QToolButton::clicked, this, [this] { AudioEffectSettingsBtnClick(); });
    connect(SmallButton(this, 512, 65, "Настройки аудио", QStyle::SP_MediaVolume), &QToolButton::clicked, this,
            [this] { audioSettings_->exec(); });

    label("Вид зрительного воздействия:", 5, 98);
    VideoEffectBox =
        List(this, 190, 95,
             {"0. Отсутствует", "1. Плавный стробоскоп", "2. Дискретный стробоскоп", "3. Движущиеся окружности"});
    connect(VideoEffectBox, &QComboBox::activated, this,
            [](int index) { Settings.VideoEffect = static_cast<uint8_t>(index); });
    connect(SmallButton(this, 485, 95, "Настройки зрительного воздействия", QStyle::SP_FileDialogDetailedView),
            &QToolButton::clicked, this, [this] { VideoEffectSettingsBtnClick(); });
    connect(SmallButton(this, 512, 95, "Настройки видео", QStyle::SP_ComputerIcon), &QToolButton::clicked, this,
            [this] { videoSettings_->exec(); });

    label("Фоновое звучание (шум):", 5, 128);
    BackSoundBox = List(this, 190, 125, {});
    for (int i = 0; i <= kLastBuiltInSound; ++i)
        BackSoundBox->addItem(U(BackSoundTitle(i)));
    BackSoundBox->setMaxVisibleItems(14);
    connect(BackSoundBox, &QComboBox::activated, this,
            [](int index) { Settings.BackSound = static_cast<uint8_t>(index); });
    connect(SmallButton(this, 485, 125, "Настройки фонового шума", QStyle::SP_FileDialogDetailedView),
            &QToolButton::clicked, this, [this] { backSoundsSettings_->exec(); });

    auto* group = new QLabel(this); // a frame with a title, as a group box shows it
    group->setGeometry(5, 155, 533, 50);
    group->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* groupTitle = new QLabel(U("Программа воздействия:"), this);
    groupTitle->setFont(BoldLabelFont());
    groupTitle->move(12, 148);
    groupTitle->setAutoFillBackground(true);
    // The program buttons belong to the program editor, which comes next.
    const struct {
        int x;
        const char* hint;
        QStyle::StandardPixmap picture;
    } programButtons[] = {{7, "Создать новую", QStyle::SP_FileIcon},
                          {34, "Открыть с диска", QStyle::SP_DialogOpenButton},
                          {449, "Описание программы воздействия", QStyle::SP_FileDialogInfoView},
                          {476, "Редактировать программу воздействия", QStyle::SP_FileDialogContentsView},
                          {503, "Закрыть программу воздействия", QStyle::SP_DialogCloseButton}};
    for (const auto& b : programButtons) {
        QToolButton* button = SmallButton(this, 5 + b.x, 155 + 20, b.hint, b.picture);
        button->setEnabled(false);
        if (b.x == 476) EditScriptBtn = button;
    }
    ScriptNameText = new QLabel(U(kNoProgramCaption), this);
    ScriptNameText->setGeometry(5 + 70, 155 + 21, 370, 19);
    ScriptNameText->setAlignment(Qt::AlignCenter);
    QFont nameFont = BoldLabelFont();
    ScriptNameText->setFont(nameFont);
    ScriptNameText->setStyleSheet(QStringLiteral("color: #800000"));

    StartBtn = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), U(kStartCaption), this);
    StartBtn->setGeometry(7, 210, 105, 30);
    StartBtn->setFont(QFont(QStringLiteral("Arial"), 9));
    connect(StartBtn, &QPushButton::clicked, this, [this] { StartBtnClick(); });
}

void TMainForm::FormCreate(const std::string& programFile) {
    LoadSettings();
    if (!programFile.empty()) {
        try {
            if (LoadProgram(programFile)) {
                ProgramInUse = true;
            } else {
                Message(kUnknownFormatMessage);
            }
        } catch (const ProgramFileError& error) {
            Message(error.what(), "Ошибка");
        }
    }
    ShowFreq();
    TimeEdit->setValue(static_cast<int>(std::nearbyint(Settings.Long / 60000.0)));
    TimeEditChange();
    AudioEffectBox->setCurrentIndex(Settings.AudioEffect);
    VideoEffectBox->setCurrentIndex(Settings.VideoEffect);
    BackSoundBox->setCurrentIndex(Settings.BackSound);
}

void TMainForm::ShowFreq() {
    const QString text = FreqText(Settings.Freq).replace(QLatin1Char(' '), QLatin1Char('0'));
    if (FreqEdit->displayText() != text) FreqEdit->setText(text);
    if (FreqTrackBar->value() != Settings.Freq) FreqTrackBar->setValue(Settings.Freq);
}

void TMainForm::FreqEditChange() {
    const QString shown = FreqEdit->displayText();
    QString digits = shown.mid(0, 2) + shown.mid(3, 2);
    int i = 0;
    while (i < digits.size() && digits[i] == QLatin1Char(' '))
        ++i;
    uint32_t value = 0;
    for (; i < digits.size() && digits[i].isDigit(); ++i)
        value = value * 10 + digits[i].digitValue();
    value &= 0xFFFF;
    if (value == 0) return; // emptied while typing: the frequency stays
    Settings.Freq = static_cast<int32_t>(value);
    ShowFreq();
}

void TMainForm::FreqSpinButtonUpClick() {
    if (Settings.Freq < 9999) Settings.Freq = Settings.Freq + 1;
    ShowFreq();
}

void TMainForm::FreqSpinButtonDownClick() {
    if (Settings.Freq > 1) Settings.Freq = Settings.Freq - 1;
    ShowFreq();
}

void TMainForm::FreqTrackBarChange() {
    if (FreqTrackBar->value() != Settings.Freq) Settings.Freq = FreqTrackBar->value();
    ShowFreq();
}

void TMainForm::TimeEditChange() {
    Settings.Long = static_cast<uint32_t>(TimeEdit->value()) * 60000u;
}

void TMainForm::StartBtnClick() {
    controller_->StartBtnClick();
}

void TMainForm::ControlTimerTimer() {
    controller_->ControlTimerTimer();
}

void TMainForm::AudioEffectSettingsBtnClick() {
    if (Settings.AudioEffect == 0) {
        Message(kNoAudioEffectMessage);
        return;
    }
    audioEffectSettings_->ShowOnlyPage(Settings.AudioEffect);
    audioEffectSettings_->exec();
}

void TMainForm::VideoEffectSettingsBtnClick() {
    if (Settings.VideoEffect == 0) {
        Message(kNoVideoEffectMessage);
        return;
    }
    videoEffectSettings_->ShowOnlyPage(Settings.VideoEffect);
    videoEffectSettings_->exec();
}

void TMainForm::Message(const std::string& text, const std::string& caption) {
    lastMessage = text;
    if (quietMessages) return;
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok,
                    this);
    box.exec();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    SaveSettings();
    QWidget::closeEvent(event);
}

void TMainForm::SetStartCaption(const char* caption) {
    StartBtn->setText(U(caption));
}

void TMainForm::SetFullScreenVisible(bool visible) {
    fullScreen_->SetShown(visible);
}

void TMainForm::SetProgramName(const std::string& utf8) {
    const QString name = QString::fromStdString(utf8);
    if (ScriptNameText->text() != name) ScriptNameText->setText(name);
}

void TMainForm::ShowAppliedProgram(const AppliedProgramStep& step) {
    if (step.freq) ShowFreq();
    if (step.audioEffect) AudioEffectBox->setCurrentIndex(Settings.AudioEffect);
    if (step.videoEffect) VideoEffectBox->setCurrentIndex(Settings.VideoEffect);
    if (step.backSound) BackSoundBox->setCurrentIndex(Settings.BackSound);
}

std::vector<std::unique_ptr<RunWorker>> TMainForm::StartWorkers(uint64_t run) {
    std::vector<std::unique_ptr<RunWorker>> workers;
    workers.push_back(std::make_unique<TAudioThread>(run, makeOutput_));
    workers.push_back(std::make_unique<TVideoThread>(run, *fullScreen_));
    workers.push_back(std::make_unique<TBackAudioThread>(run, makeOutput_));
    return workers;
}

} // namespace sonavis
