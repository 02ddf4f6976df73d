/*
 * Swallows key presses that are auto-repeats or follow the same key's release within 150 ms, along
 * with the releases belonging to them, so a held key acts once.
 */
#include "app/KeyRepeatGuard.h"

#include <QKeyEvent>

namespace sonavis {

bool KeyRepeatGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    if (!clock_.isValid()) clock_.start();
    const auto* key = static_cast<QKeyEvent*>(event);
    const qint64 now = clock_.elapsed();
    if (event->type() == QEvent::KeyPress) {
        const auto last = lastRelease_.constFind(key->key());
        const bool held = key->isAutoRepeat() || (last != lastRelease_.cend() && now - *last < kRepeatWindowMs);
        swallowed_[key->key()] = held;
        return held;
    }
    // Stamped for swallowed releases too, so a long hold keeps renewing the window.
    lastRelease_[key->key()] = now;
    if (key->isAutoRepeat()) return true;
    return swallowed_.take(key->key());
}

} // namespace sonavis
