#include "core/ProgramFileMessages.h"

#include <QFileInfo>

namespace sonavis {

std::string ProgramReadMessage(const std::string& path, const ProgramFileError& error, bool readPartInUse) {
    const std::string file = "«" + path + "»";
    if (error.WhatWentWrong() == ProgramFileError::Problem::NotRegularFile)
        return file + " — не обычный файл (канал, устройство или папка), а не файл программы воздействия. "
                      "Программа не загружена.";
    if (error.WhatWentWrong() == ProgramFileError::Problem::TooLarge)
        return "Файл " + file +
               " больше, чем бывает программа воздействия (файл больше 64 МБ или в нём слишком длинный текст). "
               "Программа не загружена.";
    if (error.WhatWentWrong() == ProgramFileError::Problem::Damaged)
        return "Файл " + file + " повреждён: он обрывается раньше, чем заканчивается программа воздействия. " +
               (readPartInUse ? "Прочитанная часть программы загружена." : "Прочитанная часть не используется.");
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists()) return "Файл " + file + " не найден.";
    if (info.isDir()) return file + " — это папка, а не файл программы воздействия.";
    if (!info.isReadable()) return "Нет прав на чтение файла " + file + ".";
    return "Не удалось прочитать файл " + file + ".";
}

std::string NotAProgramMessage(const std::string& path) {
    return std::string(kUnknownFormatMessage) + "\n\n«" + path + "» — не файл программы воздействия.";
}

} // namespace sonavis
