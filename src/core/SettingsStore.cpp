#include "core/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>

#include <cstdlib>

#include "core/Settings.h"
#include "core/SettingsValues.h"

namespace sonavis {
namespace {

QString Name(const char* name) {
    return QString::fromLatin1(name);
}

// A stored number as the 32-bit value it stands for; false for anything else.
bool ReadNumber(const QVariant& stored, uint32_t& raw) {
    bool ok = false;
    const qlonglong number = stored.toLongLong(&ok); // false for texts and lists that are no number
    if (!ok || number < INT32_MIN || number > static_cast<qlonglong>(UINT32_MAX)) return false;
    raw = static_cast<uint32_t>(number);
    return true;
}

} // namespace

std::string SettingsFilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.config";
    }
    return base + "/Lorvant/Sonavis.conf";
}

bool LoadSettings() {
    const QString path = QString::fromStdString(SettingsFilePath());
    const QFileInfo info(path);
    if (!info.exists()) return false;
    if (!info.isReadable()) return true;
    QSettings store(path, QSettings::IniFormat);
    if (store.status() != QSettings::NoError) return true;

    for (const PersistedNumber& value : PersistedNumbers()) {
        uint32_t raw = 0;
        if (ReadNumber(store.value(Name(value.name)), raw)) value.set(Settings, raw);
    }
    const QVariant fileName = store.value(Name(kFileNameValue));
    if (fileName.typeId() == QMetaType::QString) Settings.BS_WAV_FileName.Set(fileName.toString().toStdString());
    return true;
}

void SaveSettings() {
    const QString path = QString::fromStdString(SettingsFilePath());
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return;
    QSettings store(path, QSettings::IniFormat);
    for (const PersistedNumber& value : PersistedNumbers())
        store.setValue(Name(value.name), static_cast<qulonglong>(value.get(Settings)));
    store.setValue(Name(kFileNameValue), QString::fromStdString(Settings.BS_WAV_FileName.Get()));
    store.sync();
}

} // namespace sonavis
