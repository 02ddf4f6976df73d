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

// The save dialog's choices, FLAC first.
extern const char* const kSoundExportFilter;

// Asks for a file, exports to it and says what went wrong in a message box.
void ExportSessionSound(QWidget* parent);

// The export to `path` with its progress dialog: empty when written or cancelled
// (`*cancelled` tells which), else what went wrong.
std::string ExportSessionSoundTo(QWidget* parent, const std::string& path, bool* cancelled = nullptr);

} // namespace sonavis
