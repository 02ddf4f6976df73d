#include "core/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

#include "core/Settings.h"
#include "core/SettingsValues.h"
#include "programs/WholeFile.h"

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

bool SaveSettings(std::string* error) {
    const std::string path = SettingsFilePath();
    std::string why;
    const auto fail = [&](std::string what) {
        if (error) *error = std::move(what);
        return false;
    };
    if (!QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath()))
        return fail(path + ": cannot create the folder");
    // QSettings neither reports a failed write nor syncs: it composes the file in a
    // private folder, and the bytes go in place as every other saved file does.
    const QTemporaryDir scratch;
    if (!scratch.isValid()) return fail(path + ": no room for a temporary file");
    const QString draft = scratch.filePath(QStringLiteral("Sonavis.conf"));
    {
        QSettings store(draft, QSettings::IniFormat);
        for (const PersistedNumber& value : PersistedNumbers())
            store.setValue(Name(value.name), static_cast<qulonglong>(value.get(Settings)));
        store.setValue(Name(kFileNameValue), QString::fromStdString(Settings.BS_WAV_FileName.Get()));
        store.sync();
        if (store.status() != QSettings::NoError) return fail(path + ": cannot compose the settings");
    }
    std::string bytes;
    if (!ReadWholeFile(draft.toStdString(), bytes, why)) return fail(why);
    // A draft cut short by a full temporary folder lacks some of its values.
    if (QSettings(draft, QSettings::IniFormat).allKeys().size() !=
        static_cast<qsizetype>(PersistedNumbers().size()) + 1)
        return fail(path + ": cannot compose the settings");
    if (!SaveWholeFile(path, bytes, why)) return fail(why);
    return true;
}

} // namespace sonavis
