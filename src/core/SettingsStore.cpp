#include "core/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdlib>

#include "core/SettingsText.h"
#include "programs/WholeFile.h"

namespace sonavis {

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

bool LoadSettings(SettingsRecord& settings, std::string* problem) {
    const std::string path = SettingsFilePath();
    if (!QFileInfo::exists(QString::fromStdString(path))) return false;
    // Read whole, without blocking and within the bound: a FIFO or a device in the
    // file's place is refused, never waited on.
    std::string bytes, error;
    ReadProblem why = ReadProblem::None;
    if (!ReadWholeFile(path, bytes, error, &why)) {
        const QString file = QString::fromStdString(path);
        if (problem && why == ReadProblem::NotRegularFile)
            *problem =
                QCoreApplication::translate("sonavis::SettingsStore",
                                            "Файл настроек «%1» — не обычный файл (канал, устройство или папка). "
                                            "Он не прочитан: действуют начальные настройки.")
                    .arg(file)
                    .toStdString();
        else if (problem && why == ReadProblem::TooLarge)
            *problem = QCoreApplication::translate(
                           "sonavis::SettingsStore",
                           "Файл настроек «%1» больше 64 МБ. Он не прочитан: действуют начальные настройки.")
                           .arg(file)
                           .toStdString();
        return true;
    }
    ParseSettings(settings, bytes);
    return true;
}

bool SaveSettings(const SettingsRecord& settings, std::string* error) {
    const std::string path = SettingsFilePath();
    std::string why;
    if (!QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath())) {
        if (error) *error = path + ": cannot create the folder";
        return false;
    }
    // Composed in memory and written as every whole file is: nothing is drafted in a
    // temporary folder that a killed process would leave behind.
    if (!SaveWholeFile(path, ComposeSettings(settings), why)) {
        if (error) *error = std::move(why);
        return false;
    }
    return true;
}

} // namespace sonavis
