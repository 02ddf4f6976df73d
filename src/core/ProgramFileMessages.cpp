/*
 * Builds the messages shown when a program file cannot be used. ProgramReadMessage first goes by
 * the problem the reader reported and, for the remaining kinds, asks the file system what is wrong
 * with the path. NotAProgramMessage covers a file that was read but not recognised. Both fill in
 * the file name through Said.
 */
#include "core/ProgramFileMessages.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace sonavis {
namespace {

// The text with its %1 still in place is the key of the translation, so the name goes in only
// after the lookup. Where no translation is found, translate gives back the source text.
std::string Said(const char* context, const char* text, const std::string& file) {
    return QCoreApplication::translate(context, text).arg(QString::fromStdString(file)).toStdString();
}

} // namespace

std::string ProgramReadMessage(const std::string& path, const ProgramFileError& error, bool readPartInUse) {
    // The quotes around the name are the language's own: part of each text.
    const auto said = [&path](const char* text) { return Said("sonavis::ProgramFileMessages", text, path); };
    if (error.WhatWentWrong() == ProgramFileError::Problem::NotRegularFile)
        return said(QT_TRANSLATE_NOOP("sonavis::ProgramFileMessages",
                                      "«%1» — не обычный файл (канал, устройство или папка), а не файл программы "
                                      "воздействия. Программа не загружена."));
    if (error.WhatWentWrong() == ProgramFileError::Problem::TooLarge)
        return said(QT_TRANSLATE_NOOP("sonavis::ProgramFileMessages",
                                      "Файл «%1» больше, чем бывает программа воздействия (файл больше 64 МБ или в нём "
                                      "слишком длинный текст). Программа не загружена."));
    if (error.WhatWentWrong() == ProgramFileError::Problem::Damaged)
        return readPartInUse ? said(QT_TRANSLATE_NOOP("sonavis::ProgramFileMessages",
                                                      "Файл «%1» повреждён: он обрывается раньше, чем заканчивается "
                                                      "программа воздействия. Прочитанная часть программы загружена."))
                             : said(QT_TRANSLATE_NOOP("sonavis::ProgramFileMessages",
                                                      "Файл «%1» повреждён: он обрывается раньше, чем заканчивается "
                                                      "программа воздействия. Прочитанная часть не используется."));
    // From here the reader's error says too little, so the path is examined afresh. The answer
    // describes the file as it is now, which may differ from the moment the read failed.
    const QFileInfo info(QString::fromStdString(path));
    // Existence is tested first because isReadable is also false for a missing file, which would
    // then be reported as a lack of rights.
    if (!info.exists()) return said(QT_TRANSLATE_NOOP("sonavis::ProgramFileMessages", "Файл «%1» не найден."));
    // A folder can be readable, so without this test it could fall through to the general message
    // at the end.
    if (info.isDir())
        return said(
            QT_TRANSLATE_NOOP("sonavis::ProgramFileMessages", "«%1» — это папка, а не файл программы воздействия."));
    if (!info.isReadable())
        return said(QT_TRANSLATE_NOOP("sonavis::ProgramFileMessages", "Нет прав на чтение файла «%1»."));
    // Reached when the file exists, is no folder and appears readable, yet the read failed.
    return said(QT_TRANSLATE_NOOP("sonavis::ProgramFileMessages", "Не удалось прочитать файл «%1»."));
}

// The two sentences are looked up in different translation contexts; only the second carries the
// file name, after a blank line.
std::string NotAProgramMessage(const std::string& path) {
    return QCoreApplication::translate("sonavis::ProgramFile", kUnknownFormatMessage).toStdString() + "\n\n" +
           Said("sonavis::ProgramFileMessages",
                QT_TRANSLATE_NOOP("sonavis::ProgramFileMessages", "«%1» — не файл программы воздействия."), path);
}

} // namespace sonavis
