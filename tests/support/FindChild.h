#pragma once
// Finds a window's control by its object name, as a user's tools would; a control that is
// missing fails the test instead of crashing it.
#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

template <typename T> T* Child(const QObject& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (!child) throw std::runtime_error(std::string("no control named ") + name);
    return child;
}

// The one child of its type (a window's dialog, say).
template <typename T> T* Child(const QObject& parent) {
    T* child = parent.findChild<T*>();
    if (!child) throw std::runtime_error("no such child window");
    return child;
}
