#pragma once
// "Файл → Экспорт звука…": the program in the editor written as a sound file, the same
// file `sonavis-cli render --program FILE --background N` writes: the stimulation from
// the settings and the program's curves, with the background chosen in the main window
// mixed in as it is heard (its volume following the program's curve), over the
// program's whole length. A progress dialog shows how far it is and can cancel it; a
// cancelled export leaves nothing behind.
//
// Main thread only: the export runs there a block at a time while the progress dialog
// keeps the windows answering.
#include <string>

class QWidget;

namespace sonavis {

struct AppState;

// The save dialog's choices, FLAC first.
extern const char* const kSoundExportFilter;

// Asks for a file and exports to it with ExportSessionSoundAndSay.
void ExportSessionSound(const AppState& state, QWidget* parent);

// Exports to `path`, then says in a message box that it is done and where the file is,
// or what went wrong; a cancelled export says nothing.
void ExportSessionSoundAndSay(const AppState& state, QWidget* parent, const std::string& path);

// "Экспорт звука закончен." with the file's full path.
std::string SoundExportDoneMessage(const std::string& path);

// The export to `path` with its progress dialog: empty when written or cancelled
// (`*cancelled` tells which), else what went wrong.
std::string ExportSessionSoundTo(const AppState& state, QWidget* parent, const std::string& path,
                                 bool* cancelled = nullptr);

} // namespace sonavis
