#pragma once
// The texts of the program model and the program session that the editor shows: Russian
// in the model (files store them, playback matches them), in the windows' language on
// screen. Their sources mark them for translation under the contexts named here. (The
// history's step names and the discrete choices come translated already.)
#include <QCoreApplication>
#include <QString>

#include <string>

#include "programs/ProgramModel.h"

namespace sonavis {

// A parameter's name and units: the built-in ones translated, a file's own as written.
inline QString ParameterCaption(const ProgramParameter& parameter) {
    return QString::fromStdString(ShownParameterName(parameter));
}
inline QString UnitsCaption(const ProgramParameter& parameter) {
    return QString::fromStdString(ShownUnits(parameter));
}

// The curve's popup items (ProgramEdits.h).
inline QString PopupCaption(const char* item) {
    return QCoreApplication::translate("sonavis::ProgramEdits", item);
}

// The program session's questions and file filters (core/ProgramSession.h).
inline QString SessionText(const char* text) {
    return QCoreApplication::translate("sonavis::ProgramSession", text);
}

} // namespace sonavis
