#pragma once
// The settings file's text, made and read in memory: the INI form QSettings writes and
// reads ([General], one key=value a line), so files of earlier versions read as they
// were and the files written here read in QSettings too. Nothing touches a file here:
// the store reads and writes whole files (programs/WholeFile.h).
#include <string>

namespace sonavis {

struct SettingsRecord;

// Every persisted value of Settings as the settings file's text.
std::string ComposeSettings(const SettingsRecord& settings);

// Takes the values of `text` into Settings. Values missing, or of the wrong type (not a
// whole number that fits 32 bits, or not a text for the file name), leave their fields
// as they are; the others are cut to their field's width. Any bytes at all are taken.
void ParseSettings(SettingsRecord& settings, const std::string& text);

} // namespace sonavis
