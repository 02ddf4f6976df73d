#pragma once
// Keeps the settings record between starts in one per-user file,
// $XDG_CONFIG_HOME/Lorvant/Sonavis.conf (~/.config when the variable is unset).
#include <string>

namespace sonavis {

struct SettingsRecord;

std::string SettingsFilePath();

// Gives false when the settings file does not exist: the program's first start; nothing
// is read or created then. Gives true when it exists, also when it cannot be read (the
// settings keep their values then). Values missing from the file, or of the wrong type
// (not a whole number that fits 32 bits, or not a text for the file name), leave their
// fields as they are; the others are cut to their field's width (SettingsText.h). A
// FIFO, a device or a folder in the file's place, or a file beyond 64 MB, is not read:
// `problem`, when given, then receives what to tell the user, in Russian.
bool LoadSettings(SettingsRecord& settings, std::string* problem = nullptr);

// Writes every persisted value, replacing the file whole and synced to the disk. False,
// with `error` naming the file, when it cannot be written; the old file is then as it was.
bool SaveSettings(const SettingsRecord& settings, std::string* error = nullptr);

} // namespace sonavis
