#pragma once
// Keeps a held key from pressing a button over and over. The start button must not
// start and stop the flashing light with the keyboard's auto-repeat, also where the
// repeats reach it unmarked (the full-screen window takes the focus between them).
#include <QElapsedTimer>
#include <QHash>
#include <QObject>

namespace sonavis {

class KeyRepeatGuard final : public QObject {
public:
    explicit KeyRepeatGuard(QObject* parent) : QObject(parent) {}

    // A press closer than this to the same key's last release is the key held down.
    static constexpr qint64 kRepeatWindowMs = 150;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer clock_;
    QHash<int, qint64> lastRelease_; // key -> ms on clock_
    QHash<int, bool> swallowed_;     // presses kept from the button, whose releases go too
};

} // namespace sonavis
