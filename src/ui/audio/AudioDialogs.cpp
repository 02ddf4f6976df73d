/*
 * Builds the three audio dialogs with fixed positions and moves values between their controls and
 * the shared Settings. Each dialog reloads its controls from Settings whenever it is shown. The
 * device, format, fade and effect values are written back by StoreToSettings, which is handed to
 * AddOkCancel. The two volume sliders write to Settings as they move, and a background file is
 * written as soon as ChooseFile has accepted it.
 */
#include "ui/audio/AudioDialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "audio/DecodedBackground.h"
#include "audio/WavFormat.h"
#include "core/AppState.h"
#include "core/MixLevels.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "ui/widgets/DialogLayout.h"
#include "ui/widgets/EffectPages.h"

namespace sonavis {
namespace {

// Gives back the same pointer with its own type, so a widget can be made, placed and kept in one
// expression. The coordinates are relative to the widget's parent.
template <typename T> T* Place(T* widget, int x, int y, int w, int h) {
    widget->setGeometry(x, y, w, h);
    return widget;
}

// The box is 80 wide unless the caller resizes it. A value set later is clamped to the range given
// here.
QSpinBox* Spin(QWidget* parent, int low, int high, int x, int y) {
    auto* spin = Place(new QSpinBox(parent), x, y, 80, 23);
    spin->setRange(low, high);
    return spin;
}

} // namespace

// Tries the programs in this order and starts the first one found on the search path. True means
// that one was found and asked to start.
bool OpenVolumeControl() {
    for (const char* program : {"pavucontrol", "pavucontrol-qt", "gnome-control-center", "mate-volume-control"}) {
        const QString path = QStandardPaths::findExecutable(U(program));
        if (path.isEmpty()) continue;
        QStringList arguments;
        // The GNOME settings program covers the whole desktop, so it is told which panel to open.
        if (std::string(program) == "gnome-control-center") arguments << QStringLiteral("sound");
        QProcess::startDetached(path, arguments);
        return true;
    }
    return false;
}

AudioSettingsDialog::AudioSettingsDialog(AppState& state, std::vector<std::string> devices, QWidget* parent)
    : QDialog(parent), state_(state) {
    MakeFixedDialog(this, tr("Настройки аудио"), 420, 285);
    deviceLabel_ = PlaceLabel(this, tr("Аудиоустройство:"), 10, 12);
    deviceBox_ = Place(new QComboBox(this), 120, 8, 255, 23);
    // The items are added in device order, so an item's index is the device number kept in
    // Settings.
    for (const std::string& name : devices)
        deviceBox_->addItem(QString::fromStdString(name));
    auto* volumeBtn = Place(new QToolButton(this), 385, 8, 23, 22);
    volumeBtn->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    volumeBtn->setToolTip(tr("Регулятор громкости"));
    volumeBtn->setObjectName(QStringLiteral("volumeControlButton"));
    connect(volumeBtn, &QToolButton::clicked, this, [this] {
        if (OpenVolumeControl()) return;
        QMessageBox box(QMessageBox::Information, tr("Регулятор громкости"), tr(kNoVolumeControlMessage),
                        QMessageBox::Ok, this);
        box.exec();
    });

    formatGroup_ = Place(new QGroupBox(tr("Параметры аудиопотока"), this), 10, 40, 270, 120);
    PlaceLabel(formatGroup_, tr("Частота дискретизации:"), 10, 28);
    rateBox_ = Place(new QComboBox(formatGroup_), 160, 24, 70, 23);
    // LoadFromSettings finds a rate by its text and StoreToSettings turns the text back into a
    // number, so the entries must stay plain digits.
    for (const char* rate : {"8000", "11025", "22050", "44100", "48000", "64000", "88200", "96000"})
        rateBox_->addItem(U(rate));
    PlaceLabel(formatGroup_, tr("Гц"), 236, 28);
    PlaceLabel(formatGroup_, tr("Число бит на фрагмент:"), 10, 68);
    bitsBox_ = Place(new QComboBox(formatGroup_), 160, 64, 70, 23);
    // The index stands for the size: it must run in steps of 8 bits from 8, as LoadFromSettings
    // and StoreToSettings compute one from the other.
    for (const char* bits : {"8", "16", "24", "32"})
        bitsBox_->addItem(U(bits));
    PlaceLabel(formatGroup_, tr("бит"), 236, 68);

    auto* volumeGroup = Place(new QGroupBox(tr("Громкость"), this), 290, 40, 120, 120);
    volumeSlider_ = Place(new QSlider(Qt::Vertical, volumeGroup), 10, 20, 24, 92);
    // The slider's value is the volume: loud at the top, and Up, Page Up and the wheel
    // turn it up, as the picture says.
    volumeSlider_->setRange(0, 100);
    volumeSlider_->setTickPosition(QSlider::NoTicks);
    PlaceLabel(volumeGroup, tr("максимум"), 40, 20);
    PlaceLabel(volumeGroup, U("------------"), 40, 58);
    PlaceLabel(volumeGroup, tr("минимум"), 40, 96);
    // Writes at once, so a run under way can follow the slider. The handler uses mixLine_, which
    // is made just below, so the slider's value must not change before that.
    connect(volumeSlider_, &QSlider::valueChanged, this, [this](int volume) {
        state_.Settings.Volume = static_cast<uint8_t>(volume);
        ShowMixLine();
    });
    // Said while it applies (core/MixLevels.h): the volumes shown stay as set.
    mixLine_ = Place(new QLabel(tr("Громкость воздействия и фона вместе больше 100 %: оба звука приглушены в равной "
                                   "мере, чтобы звук не искажался."),
                                this),
                     10, 166, 400, 34);
    mixLine_->setWordWrap(true);
    mixLine_->setObjectName(QStringLiteral("mixLine"));
    // Seconds, 0 for none; they apply from the next start (a run already going has begun).
    PlaceLabel(this, tr("Плавное начало, с:"), 10, 212);
    // Up to 60 seconds, which fits the byte StoreToSettings casts it to.
    fadeInSpin_ = Spin(this, 0, 60, 130, 208);
    fadeInSpin_->resize(50, 23);
    fadeInSpin_->setObjectName(QStringLiteral("fadeInSpin"));
    PlaceLabel(this, tr("Плавное окончание, с:"), 220, 212);
    fadeOutSpin_ = Spin(this, 0, 60, 360, 208);
    fadeOutSpin_->resize(50, 23);
    fadeOutSpin_->setObjectName(QStringLiteral("fadeOutSpin"));
    // A program moves the volumes during a run: the line follows while the dialog shows.
    mixTimer_ = new QTimer(this);
    // Twice a second. The timer is only set up here; showEvent starts it and hideEvent stops it,
    // so a hidden dialog does no work.
    mixTimer_->setInterval(500);
    connect(mixTimer_, &QTimer::timeout, this, [this] { ShowMixLine(); });

    deviceLabel_->setObjectName(QStringLiteral("deviceLabel"));
    deviceBox_->setObjectName(QStringLiteral("deviceBox"));
    rateBox_->setObjectName(QStringLiteral("rateBox"));
    bitsBox_->setObjectName(QStringLiteral("bitsBox"));
    volumeSlider_->setObjectName(QStringLiteral("volumeSlider"));
    formatGroup_->setObjectName(QStringLiteral("formatGroup"));
    // StoreToSettings leaves the volume out, as the slider has already written it.
    AddOkCancel(this, 248, [this] { StoreToSettings(); });
}

// Works the levels out afresh from Settings on each call, so the slider, the timer and
// LoadFromSettings can all use it without passing anything.
void AudioSettingsDialog::ShowMixLine() {
    mixLine_->setVisible(CurrentLevels(state_.Settings).scaled);
}

void AudioSettingsDialog::hideEvent(QHideEvent* event) {
    mixTimer_->stop();
    QDialog::hideEvent(event);
}

// Loads before the base class handles the event, so each showing begins from Settings and not from
// what was left in the controls last time.
void AudioSettingsDialog::showEvent(QShowEvent* event) {
    mixTimer_->start();
    LoadFromSettings();
    QDialog::showEvent(event);
}

void AudioSettingsDialog::LoadFromSettings() {
    const int device = state_.Settings.AudioDevice;
    // The stored number may exceed the list, for instance device 3 when only two were found. The
    // box then shows nothing, and StoreToSettings leaves the stored number alone.
    deviceBox_->setCurrentIndex(device < deviceBox_->count() ? device : -1);
    // A rate that is not in the list gives -1, hence no selection, and is likewise kept when
    // storing.
    rateBox_->setCurrentIndex(rateBox_->findText(QString::number(state_.Settings.nSamplesPerSec.load())));
    // The reverse of the sum in StoreToSettings: 16 bits give 16 / 8 - 1 = 1, the second entry.
    bitsBox_->setCurrentIndex(state_.Settings.BitsPerSample / 8 - 1);
    // If this changes the slider, its handler runs and writes the same volume back, which does no
    // harm.
    volumeSlider_->setValue(state_.Settings.Volume);
    fadeInSpin_->setValue(state_.Settings.FadeInSeconds);
    fadeOutSpin_->setValue(state_.Settings.FadeOutSeconds);
    ShowMixLine();
    // The device and the format apply from the next run; they stay as they are during one.
    const bool stopped = state_.Run.RunStatus == RunState::Stopped;
    formatGroup_->setEnabled(stopped);
    deviceLabel_->setEnabled(stopped);
    deviceBox_->setEnabled(stopped);
}

void AudioSettingsDialog::StoreToSettings() {
    // A disabled box means a run was going when the dialog was loaded, so the device is not
    // written; the two format fields follow the same rule.
    if (deviceBox_->isEnabled() && deviceBox_->currentIndex() >= 0)
        state_.Settings.AudioDevice = static_cast<uint8_t>(deviceBox_->currentIndex());
    if (formatGroup_->isEnabled() && rateBox_->currentIndex() >= 0)
        state_.Settings.nSamplesPerSec = rateBox_->currentText().toUInt();
    // Index 2 gives 2 * 8 + 8 = 24 bits.
    if (formatGroup_->isEnabled() && bitsBox_->currentIndex() >= 0)
        state_.Settings.BitsPerSample = static_cast<uint8_t>(bitsBox_->currentIndex() * 8 + 8);
    // The fades are stored even during a run, since their boxes are never disabled here.
    state_.Settings.FadeInSeconds = static_cast<uint8_t>(fadeInSpin_->value());
    state_.Settings.FadeOutSeconds = static_cast<uint8_t>(fadeOutSpin_->value());
}

SoundEffectDialog::SoundEffectDialog(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
    MakeFixedDialog(this, tr("Параметры звукового воздействия"), 310, 275);
    pages_ = Place(new QTabWidget(this), 8, 8, 294, 220);
    // The page is made without a parent because addTab takes it into the tab widget, which then
    // owns it. The tabs stand in the order of these calls.
    const auto page = [this](const QString& caption) {
        auto* widget = new QWidget;
        pages_->addTab(widget, caption);
        return widget;
    };
    QWidget* binaural = page(tr("Бинауральные биения"));
    PlaceLabel(binaural, tr("Несущая частота:"), 10, 20);
    binauralCarrier_ = Spin(binaural, 50, 1000, 10, 40);
    PlaceLabel(binaural, tr("Гц"), 95, 44);
    QWidget* am = page(tr("Амплитудная модуляция"));
    PlaceLabel(am, tr("Несущая частота:"), 10, 20);
    // This upper limit and that of isoCarrier_ are only provisional: LoadFromSettings replaces
    // both with half the sample rate.
    amCarrier_ = Spin(am, 50, 10000, 10, 40);
    PlaceLabel(am, tr("Гц"), 95, 44);
    QWidget* fm = page(tr("Частотная модуляция"));
    PlaceLabel(fm, tr("Базовая частота:"), 10, 20);
    fmBase_ = Spin(fm, 50, 5000, 10, 40);
    PlaceLabel(fm, tr("Гц"), 95, 44);
    PlaceLabel(fm, tr("Смещение базовой частоты:"), 10, 80);
    fmOffset_ = Spin(fm, 1, 500, 10, 100);
    PlaceLabel(fm, tr("Гц"), 95, 104);
    // QT_TR_NOOP only marks the texts for the translation tools; tr(caption) looks them up when
    // the page is made. These two effects have no controls, so nothing of theirs is loaded or
    // stored.
    for (const char* caption : {QT_TR_NOOP("Биения белого шума"), QT_TR_NOOP("Модуляция белого шума")})
        PlaceLabel(page(tr(caption)), tr("Дополнительных настроек не требуется"), 10, 20, true);
    QWidget* iso = page(tr("Изохронные тоны"));
    PlaceLabel(iso, tr("Несущая частота:"), 10, 20);
    isoCarrier_ = Spin(iso, 50, 10000, 10, 40);
    PlaceLabel(iso, tr("Гц"), 95, 44);
    PlaceLabel(iso, tr("Доля звучания в периоде:"), 10, 80);
    isoDuty_ = Spin(iso, 10, 90, 10, 100);
    PlaceLabel(iso, U("%"), 95, 104);
    PlaceLabel(iso, tr("Длительность фронта импульса:"), 10, 140);
    isoEdge_ = Spin(iso, 0, 25, 10, 160);
    PlaceLabel(iso, tr("% периода"), 95, 164);
    pages_->setObjectName(QStringLiteral("pages"));
    binauralCarrier_->setObjectName(QStringLiteral("binauralCarrier"));
    amCarrier_->setObjectName(QStringLiteral("amCarrier"));
    fmBase_->setObjectName(QStringLiteral("fmBase"));
    fmOffset_->setObjectName(QStringLiteral("fmOffset"));
    isoCarrier_->setObjectName(QStringLiteral("isoCarrier"));
    isoDuty_->setObjectName(QStringLiteral("isoDuty"));
    isoEdge_->setObjectName(QStringLiteral("isoEdge"));
    AddOkCancel(this, 238, [this] { StoreToSettings(); });
}

// The helper gets just the tab widget and the effect's number, so the order of the tabs matters to
// it.
void SoundEffectDialog::ShowOnlyPage(int effect) {
    ShowOnlyEffectPage(*pages_, effect);
}

// Reloads at every showing, which also brings the carrier limits in line with a sample rate
// changed since the last time.
void SoundEffectDialog::showEvent(QShowEvent* event) {
    LoadFromSettings();
    QDialog::showEvent(event);
}

void SoundEffectDialog::LoadFromSettings() {
    binauralCarrier_->setValue(state_.Settings.BinauralBeatsSettings.CarriedFrequency);
    // The carrier of amplitude modulation can go up to half the sample rate.
    amCarrier_->setMaximum(static_cast<int>(state_.Settings.nSamplesPerSec / 2));
    amCarrier_->setValue(state_.Settings.AmplitudeModulationSettings.CarriedFrequency);
    fmBase_->setValue(state_.Settings.FreqModulationSettings.BaseFrequency);
    fmOffset_->setValue(state_.Settings.FreqModulationSettings.FrequencyOffset);
    isoCarrier_->setMaximum(static_cast<int>(state_.Settings.nSamplesPerSec / 2)); // as amplitude modulation's
    isoCarrier_->setValue(state_.Settings.IsochronicTonesSettings.CarriedFrequency);
    isoDuty_->setValue(state_.Settings.IsochronicTonesSettings.Duty);
    isoEdge_->setValue(state_.Settings.IsochronicTonesSettings.Edge);
}

// The casts lose nothing while the rate is one the settings dialog offers: the highest, 96000,
// limits a carrier to 48000, below the 65535 of 16 bits, and the two percentages stay under 256.
void SoundEffectDialog::StoreToSettings() {
    state_.Settings.BinauralBeatsSettings.CarriedFrequency = static_cast<uint16_t>(binauralCarrier_->value());
    state_.Settings.AmplitudeModulationSettings.CarriedFrequency = static_cast<uint16_t>(amCarrier_->value());
    state_.Settings.FreqModulationSettings.BaseFrequency = static_cast<uint16_t>(fmBase_->value());
    state_.Settings.FreqModulationSettings.FrequencyOffset = static_cast<uint16_t>(fmOffset_->value());
    state_.Settings.IsochronicTonesSettings.CarriedFrequency = static_cast<uint16_t>(isoCarrier_->value());
    state_.Settings.IsochronicTonesSettings.Duty = static_cast<uint8_t>(isoDuty_->value());
    state_.Settings.IsochronicTonesSettings.Edge = static_cast<uint8_t>(isoEdge_->value());
}

BackgroundSoundDialog::BackgroundSoundDialog(AppState& state, QWidget* parent) : QDialog(parent), state_(state) {
    MakeFixedDialog(this, tr("Параметры фонового шума"), 380, 215);
    // Replaces the whole set of window flags, leaving a title bar with a close button. Done in the
    // constructor because changing the flags of a visible window hides it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* fileGroup = Place(new QGroupBox(tr(kBackgroundFileLabel), this), 8, 8, 364, 60);
    fileGroup->setObjectName(QStringLiteral("fileGroup"));
    fileEdit_ = Place(new QLineEdit(fileGroup), 10, 24, 310, 23);
    // Typing is barred so that a path can come in only through ChooseFile, which checks it first.
    fileEdit_->setReadOnly(true);
    auto* open = Place(new QToolButton(fileGroup), 328, 24, 23, 22);
    open->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    connect(open, &QToolButton::clicked, this, [this] { BrowseForFile(); });

    auto* volumeGroup = Place(new QGroupBox(tr("Громкость"), this), 8, 76, 364, 90);
    volumeSlider_ = Place(new QSlider(Qt::Horizontal, volumeGroup), 10, 28, 344, 30);
    volumeSlider_->setRange(0, 100);
    volumeSlider_->setPageStep(10);
    volumeSlider_->setTickInterval(10);
    volumeSlider_->setTickPosition(QSlider::TicksBelow);
    PlaceLabel(volumeGroup, U("0 %"), 10, 62);
    PlaceLabel(volumeGroup, U("100 %"), 320, 62);
    // Acts at once, like the volume in the audio settings, so there is nothing to store later.
    connect(volumeSlider_, &QSlider::valueChanged, this,
            [this](int position) { state_.Settings.BackSoundVolume = static_cast<uint8_t>(position); });
    fileEdit_->setObjectName(QStringLiteral("fileEdit"));
    volumeSlider_->setObjectName(QStringLiteral("volumeSlider"));
    // No store step is passed: the file and the volume are already in Settings by the time the
    // dialog closes.
    AddOkCancel(this, 178, {}, false);
}

void BackgroundSoundDialog::showEvent(QShowEvent* event) {
    LoadFromSettings();
    QDialog::showEvent(event);
}

// Setting the slider may run its handler, which writes the same volume back.
void BackgroundSoundDialog::LoadFromSettings() {
    fileEdit_->setText(QString::fromStdString(state_.Settings.BS_WAV_FileName.Get()));
    volumeSlider_->setValue(state_.Settings.BackSoundVolume);
}

void BackgroundSoundDialog::BrowseForFile() {
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), tr(kBackgroundFileFilter));
    // An empty path means the file dialog was cancelled; the present file stays in use.
    if (path.isEmpty()) return;
    // ChooseFile only returns its message; the box that shows it is opened here.
    const std::string message = ChooseFile(path.toStdString());
    if (message.empty()) return;
    QMessageBox box(QMessageBox::NoIcon, tr("Ошибка"), QString::fromStdString(message), QMessageBox::Ok);
    box.exec();
}

// Checks the path step by step and changes Settings and the shown path only after all checks pass,
// so a refused file leaves the earlier one in place.
std::string BackgroundSoundDialog::ChooseFile(const std::string& path) {
    // A folder is refused here too, with the same message as a missing file.
    if (!QFileInfo(QString::fromStdString(path)).isFile()) return tr(kFileNotFoundMessage).toStdString();
    try {
        // The decoder is asked only when the file is not PCM WAV. A WavFileError thrown by either
        // check becomes the message, so it does not reach the button's handler.
        if (!IsPCMWaveFile(path) && !CanDecodeSoundFile(path)) return tr(kWrongFormatMessage).toStdString();
    } catch (const WavFileError& error) {
        return error.what();
    }
    state_.Settings.BS_WAV_FileName.Set(path);
    fileEdit_->setText(QString::fromStdString(path));
    return {};
}

} // namespace sonavis
