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
#include <QToolButton>

#include "audio/PCM_Format.h"
#include "core/Settings.h"
#include "core/Status.h"
#include "ui/widgets/DialogLayout.h"

namespace sonavis {
namespace {

template <typename T> T* Place(T* widget, int x, int y, int w, int h) {
    widget->setGeometry(x, y, w, h);
    return widget;
}

QSpinBox* Spin(QWidget* parent, int low, int high, int x, int y) {
    auto* spin = Place(new QSpinBox(parent), x, y, 80, 23);
    spin->setRange(low, high);
    return spin;
}

} // namespace

void OpenVolumeControl() {
    for (const char* program : {"pavucontrol", "pavucontrol-qt", "gnome-control-center", "mate-volume-control"}) {
        const QString path = QStandardPaths::findExecutable(U(program));
        if (path.isEmpty()) continue;
        QStringList arguments;
        if (std::string(program) == "gnome-control-center") arguments << QStringLiteral("sound");
        QProcess::startDetached(path, arguments);
        return;
    }
}

TAudioSettingsForm::TAudioSettingsForm(std::vector<std::string> devices, QWidget* parent) : QDialog(parent) {
    MakeFixedDialog(this, "Настройки аудио", 420, 215);
    PlaceLabel(this, "Аудиоустройство:", 10, 12);
    AudioDeviceBox = Place(new QComboBox(this), 120, 8, 255, 23);
    for (const std::string& name : devices)
        AudioDeviceBox->addItem(QString::fromStdString(name));
    auto* volumeBtn = Place(new QToolButton(this), 385, 8, 23, 22);
    volumeBtn->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    volumeBtn->setToolTip(U("Регулятор громкости"));
    connect(volumeBtn, &QToolButton::clicked, this, [this] { VolumeBtnClick(); });

    GroupBox1 = Place(new QGroupBox(U("Параметры аудиопотока"), this), 10, 40, 270, 120);
    PlaceLabel(GroupBox1, "Частота дискретизации:", 10, 28);
    HzBox = Place(new QComboBox(GroupBox1), 160, 24, 70, 23);
    for (const char* rate : {"8000", "11025", "22050", "44100", "48000", "64000", "88200", "96000"})
        HzBox->addItem(U(rate));
    PlaceLabel(GroupBox1, "Гц", 236, 28);
    PlaceLabel(GroupBox1, "Число бит на фрагмент:", 10, 68);
    BitsEdit = Place(new QComboBox(GroupBox1), 160, 64, 70, 23);
    for (const char* bits : {"8", "16", "24", "32"})
        BitsEdit->addItem(U(bits));
    PlaceLabel(GroupBox1, "бит", 236, 68);

    auto* volumeGroup = Place(new QGroupBox(U("Громкость"), this), 290, 40, 120, 120);
    VolumeTrack = Place(new QSlider(Qt::Vertical, volumeGroup), 10, 20, 24, 92);
    VolumeTrack->setRange(0, 100);
    VolumeTrack->setInvertedAppearance(true); // position 0 at the top: loud
    VolumeTrack->setTickPosition(QSlider::NoTicks);
    PlaceLabel(volumeGroup, "максимум", 40, 20);
    PlaceLabel(volumeGroup, "------------", 40, 58);
    PlaceLabel(volumeGroup, "минимум", 40, 96);
    connect(VolumeTrack, &QSlider::valueChanged, this,
            [](int position) { Settings.Volume = static_cast<uint8_t>(100 - position); });

    AddOkCancel(this, 178, [this] { OkBtnClick(); });
}

void TAudioSettingsForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TAudioSettingsForm::FormShow() {
    const int device = Settings.AudioDevice;
    AudioDeviceBox->setCurrentIndex(device < AudioDeviceBox->count() ? device : -1);
    HzBox->setCurrentIndex(HzBox->findText(QString::number(Settings.nSamplesPerSec.load())));
    BitsEdit->setCurrentIndex(Settings.BitsPerSample / 8 - 1);
    VolumeTrack->setValue(100 - Settings.Volume);
    // The device and the format apply from the next run; they stay as they are during one.
    const bool stopped = RunStatus == TRunStatus::Stopped;
    GroupBox1->setEnabled(stopped);
    AudioDeviceBox->setEnabled(stopped);
}

void TAudioSettingsForm::OkBtnClick() {
    if (AudioDeviceBox->isEnabled() && AudioDeviceBox->currentIndex() >= 0)
        Settings.AudioDevice = static_cast<uint8_t>(AudioDeviceBox->currentIndex());
    if (GroupBox1->isEnabled() && HzBox->currentIndex() >= 0) Settings.nSamplesPerSec = HzBox->currentText().toUInt();
    if (GroupBox1->isEnabled() && BitsEdit->currentIndex() >= 0)
        Settings.BitsPerSample = static_cast<uint8_t>(BitsEdit->currentIndex() * 8 + 8);
}

void TAudioSettingsForm::VolumeBtnClick() {
    OpenVolumeControl();
}

TAudioEffectSettingsForm::TAudioEffectSettingsForm(QWidget* parent) : QDialog(parent) {
    MakeFixedDialog(this, "Параметры звукового воздействия", 310, 275);
    PageControl = Place(new QTabWidget(this), 8, 8, 294, 220);
    const auto page = [this](const char* caption) {
        auto* widget = new QWidget;
        PageControl->addTab(widget, U(caption));
        return widget;
    };
    QWidget* binaural = page("Бинауральные биения");
    PlaceLabel(binaural, "Несущая частота:", 10, 20);
    Effect1_CarriedFrequency = Spin(binaural, 50, 1000, 10, 40);
    PlaceLabel(binaural, "Гц", 95, 44);
    QWidget* am = page("Амплитудная модуляция");
    PlaceLabel(am, "Несущая частота:", 10, 20);
    Effect2_CarriedFrequency = Spin(am, 50, 10000, 10, 40);
    PlaceLabel(am, "Гц", 95, 44);
    QWidget* fm = page("Частотная модуляция");
    PlaceLabel(fm, "Базовая частота:", 10, 20);
    Effect3_BaseFreqEdit = Spin(fm, 50, 5000, 10, 40);
    PlaceLabel(fm, "Гц", 95, 44);
    PlaceLabel(fm, "Смещение базовой частоты:", 10, 80);
    Effect3_OffsetFreqEdit = Spin(fm, 1, 500, 10, 100);
    PlaceLabel(fm, "Гц", 95, 104);
    for (const char* caption : {"Биения белого шума", "Модуляция белого шума"})
        PlaceLabel(page(caption), "Дополнительных настроек не требуется", 10, 20, true);
    AddOkCancel(this, 238, [this] { BitBtn1Click(); });
}

void TAudioEffectSettingsForm::ShowOnlyPage(int effect) {
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabVisible(i, i == effect - 1);
    PageControl->setCurrentIndex(effect - 1);
}

void TAudioEffectSettingsForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TAudioEffectSettingsForm::FormShow() {
    Effect1_CarriedFrequency->setValue(Settings.BinauralBeatsSettings.CarriedFrequency);
    // The carrier of amplitude modulation can go up to half the sample rate.
    Effect2_CarriedFrequency->setMaximum(static_cast<int>(Settings.nSamplesPerSec / 2));
    Effect2_CarriedFrequency->setValue(Settings.AmplitudeModulationSettings.CarriedFrequency);
    Effect3_BaseFreqEdit->setValue(Settings.FreqModulationSettings.BaseFrequency);
    Effect3_OffsetFreqEdit->setValue(Settings.FreqModulationSettings.FrequencyOffset);
}

void TAudioEffectSettingsForm::BitBtn1Click() {
    Settings.BinauralBeatsSettings.CarriedFrequency = static_cast<uint16_t>(Effect1_CarriedFrequency->value());
    Settings.AmplitudeModulationSettings.CarriedFrequency = static_cast<uint16_t>(Effect2_CarriedFrequency->value());
    Settings.FreqModulationSettings.BaseFrequency = static_cast<uint16_t>(Effect3_BaseFreqEdit->value());
    Settings.FreqModulationSettings.FrequencyOffset = static_cast<uint16_t>(Effect3_OffsetFreqEdit->value());
}

TBackSoundsSettingsForm::TBackSoundsSettingsForm(QWidget* parent) : QDialog(parent) {
    MakeFixedDialog(this, "Параметры фонового шума", 380, 215);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* fileGroup = Place(new QGroupBox(U("Путь к WAV (PCM) - файлу"), this), 8, 8, 364, 60);
    WavFileEdit = Place(new QLineEdit(fileGroup), 10, 24, 310, 23);
    WavFileEdit->setReadOnly(true);
    auto* open = Place(new QToolButton(fileGroup), 328, 24, 23, 22);
    open->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    connect(open, &QToolButton::clicked, this, [this] { OpenWAVBtnClick(); });

    auto* volumeGroup = Place(new QGroupBox(U("Громкость"), this), 8, 76, 364, 90);
    VolumeBar = Place(new QSlider(Qt::Horizontal, volumeGroup), 10, 28, 344, 30);
    VolumeBar->setRange(0, 100);
    VolumeBar->setPageStep(10);
    VolumeBar->setTickInterval(10);
    VolumeBar->setTickPosition(QSlider::TicksBelow);
    PlaceLabel(volumeGroup, "0 %", 10, 62);
    PlaceLabel(volumeGroup, "100 %", 320, 62);
    connect(VolumeBar, &QSlider::valueChanged, this,
            [](int position) { Settings.BackSoundVolume = static_cast<uint8_t>(position); });
    AddOkCancel(this, 178, {}, false);
}

void TBackSoundsSettingsForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TBackSoundsSettingsForm::FormShow() {
    WavFileEdit->setText(QString::fromStdString(Settings.BS_WAV_FileName.Get()));
    VolumeBar->setValue(Settings.BackSoundVolume);
}

void TBackSoundsSettingsForm::OpenWAVBtnClick() {
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), U("WAV (PCM) - файлы (*.wav)"));
    if (path.isEmpty()) return;
    const std::string message = ChooseFile(path.toStdString());
    if (message.empty()) return;
    QMessageBox box(QMessageBox::NoIcon, U("Ошибка"), QString::fromStdString(message), QMessageBox::Ok);
    box.exec();
}

std::string TBackSoundsSettingsForm::ChooseFile(const std::string& path) {
    if (!QFileInfo(QString::fromStdString(path)).isFile()) return kFileNotFoundMessage;
    try {
        if (!IsPCMWaveFile(path)) return kWrongFormatMessage;
    } catch (const WavFileError& error) {
        return error.what();
    }
    Settings.BS_WAV_FileName.Set(path);
    WavFileEdit->setText(QString::fromStdString(path));
    return {};
}

} // namespace sonavis
