#pragma once
// The run's full-screen window, a top-level window of its own, found as a user's tools
// would find it: by its object name among the application's windows.
#include <QGuiApplication>
#include <QWindow>

#include <stdexcept>

#include "video/FullScreenWindow.h"

namespace sonavis::test {

inline FullScreenWindow& TheFullScreenWindow() {
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->objectName() == QStringLiteral("fullScreenWindow")) return dynamic_cast<FullScreenWindow&>(*window);
    throw std::runtime_error("no full-screen window");
}

} // namespace sonavis::test
