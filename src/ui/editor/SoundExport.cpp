/*
 * Writes the program in the editor to a sound file, showing progress and then the outcome.
 * ExportSessionSound asks for a path and hands it to ExportSessionSoundAndSay, which leaves the
 * work to ExportSessionSoundTo and words the result. That function fills the options from the
 * state before the first block is made, then drives a SessionExport through Begin, repeated Step
 * and Finish. A failure comes back as non-empty text and a cancellation through a separate flag,
 * so an empty result alone does not prove that a file was written.
 */
#include "ui/editor/SoundExport.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

#include "audio/SessionExport.h"
#include "audio/SynthInputFromSettings.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "programs/ProgramModel.h"

namespace sonavis {

const char* const kSoundExportFilter = "FLAC (*.flac);;WAV (*.wav);;Ogg Vorbis (*.ogg);;Opus (*.opus);;MP3 (*.mp3)";

std::string ExportSessionSoundTo(const AppState& state, QWidget* parent, const std::string& path, bool* cancelled) {
    if (cancelled) *cancelled = false;
    const std::optional<SoundFileType> type = SoundFileTypeFor(path);
    if (!type)
        return QCoreApplication::translate("sonavis::SoundExport", "Неизвестный вид звукового файла: %1")
            .arg(QString::fromStdString(path))
            .toStdString();

    // The export's own copy of the session: the program in the editor with the settings
    // as they stand, whatever a run beside it does meanwhile.
    SessionExportOptions options;
    options.path = path;
    options.type = *type;
    options.format = PcmFormatFromSettings(state.Settings);
    // A rate the file type does not take gives way to 48000 if the type takes that; otherwise the
    // settings' rate goes to Begin unchanged.
    if (!TakesRate(*type, options.format.SamplesPerSec) && TakesRate(*type, 48000))
        options.format.SamplesPerSec = 48000;
    options.sound = SynthInputFromSettings(state);
    // Set after the whole of `sound` is assigned, which would otherwise overwrite it.
    options.sound.Program = state.Program.Snapshot();
    // Needs the final rate, so it follows the 48000 fallback: a Long of 60 then gives 2,880,000
    // frames. The 64-bit factor matters, since at 48000 a 32-bit product would overflow past a
    // Long of 89,478.
    options.frames = uint64_t{options.sound.Program->Header.Long} * options.format.SamplesPerSec;
    options.followProgramEffect = true;
    options.followProgramBackgroundVolume = true;
    options.background = state.Settings.BackSound;
    options.backgroundFile = state.Settings.BS_WAV_FileName.Get();
    options.backgroundVolume = state.Settings.BackSoundVolume;

    SessionExport session;
    const auto writeFailure = [&session] {
        return QCoreApplication::translate("sonavis::SoundExport", "Не удалось записать файл: %1")
            .arg(QString::fromStdString(session.Error()))
            .toStdString();
    };
    if (!session.Begin(options)) return writeFailure();

    const QString name = QFileInfo(QString::fromStdString(path)).fileName();
    QProgressDialog progress(
        QCoreApplication::translate("sonavis::SoundExport", "Экспорт звука в файл «%1»…").arg(name),
        QCoreApplication::translate("sonavis::SoundExport", "Отмена"), 0, 1000, parent);
    progress.setObjectName(QStringLiteral("soundExportProgress"));
    progress.setWindowTitle(QCoreApplication::translate("sonavis::SoundExport", "Экспорт звука"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    int shown = 0;
    while (session.Step()) {
        // 1,440,000 of 2,880,000 frames gives 500. The floor of 1 avoids a division by zero when
        // the program's length is 0.
        const int permille = static_cast<int>(session.FramesDone() * 1000 / std::max<uint64_t>(options.frames, 1));
        // A modal progress dialog handles events inside setValue, so a click on "Отмена" is
        // noticed when the permille next changes, not at each block.
        if (permille != shown) progress.setValue(shown = permille); // lets the dialog answer
        if (progress.wasCanceled()) {
            if (cancelled) *cancelled = true;
            return {}; // the session's temporary file goes with it
        }
    }
    // Step also ends the loop on an error, so the error is looked at first and Finish runs only on
    // a session without one.
    if (!session.Error().empty() || !session.Finish()) return writeFailure();
    progress.setValue(1000);
    return {};
}

void ExportSessionSound(const AppState& state, QWidget* parent) {
    const QFileInfo program(QString::fromStdString(state.Program.Header.FileName));
    // Only the last suffix is replaced: "calm.v2.abc" suggests "calm.v2.flac", in the program's
    // own folder.
    const QString suggested = program.fileName().isEmpty()
                                  ? QStringLiteral("session.flac")
                                  : program.dir().filePath(program.completeBaseName() + QStringLiteral(".flac"));
    QString selected;
    QString path =
        QFileDialog::getSaveFileName(parent, QCoreApplication::translate("sonavis::SoundExport", "Экспорт звука"),
                                     suggested, QString::fromUtf8(kSoundExportFilter), &selected);
    if (path.isEmpty()) return;
    if (!SoundFileTypeFor(path.toStdString())) {
        // The kind chosen in the dialog's list, when the name has no extension of its own.
        const qsizetype open = selected.indexOf(QLatin1String("(*")), close = selected.indexOf(QLatin1Char(')'));
        // Skips "(*" and stops before ")": "Opus (*.opus)" yields ".opus", and "evening" becomes
        // "evening.opus".
        if (open >= 0 && close > open) path += selected.mid(open + 2, close - open - 2);
    }
    ExportSessionSoundAndSay(state, parent, path.toStdString());
}

std::string SoundExportDoneMessage(const std::string& path) {
    const std::string absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
    return QCoreApplication::translate("sonavis::SoundExport", "Экспорт звука закончен.\n\nФайл: «%1»")
        .arg(QString::fromStdString(absolute))
        .toStdString();
}

void ExportSessionSoundAndSay(const AppState& state, QWidget* parent, const std::string& path) {
    bool cancelled = false;
    const std::string failure = ExportSessionSoundTo(state, parent, path, &cancelled);
    // Checked before the text, because a cancelled export returns the same empty string as a
    // finished one.
    if (cancelled) return;
    const bool done = failure.empty();
    QMessageBox box(done ? QMessageBox::Information : QMessageBox::NoIcon,
                    done ? QCoreApplication::translate("sonavis::SoundExport", "Экспорт звука")
                         : QCoreApplication::translate("sonavis::SoundExport", "Ошибка"),
                    QString::fromStdString(done ? SoundExportDoneMessage(path) : failure), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("soundExportResult"));
    box.exec();
}

} // namespace sonavis
