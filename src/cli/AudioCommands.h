#pragma once
// sonavis-cli commands that make sound: render to a WAV file, play through the sound
// server, list the output devices.
#include <QStringList>

namespace sonavis::cli {

int RenderCommand(const QStringList& arguments);
int PlayCommand(const QStringList& arguments);
int DevicesCommand(const QStringList& arguments);

} // namespace sonavis::cli
