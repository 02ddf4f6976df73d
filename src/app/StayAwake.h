#pragma once
// Keeps the desktop awake while a run goes on: asks the desktop not to blank the screen
// or lock (the freedesktop screen saver's Inhibit, or the desktop portal's where that is
// what the session bus offers) and logind not to let the system sleep. Each hold dies
// with the process (a cookie the service drops with our bus name, a descriptor the
// kernel closes), so a crash releases it too. Without a bus it does nothing and says
// nothing. Calls never wait for an answer: a service that hangs holds up no run.
// Main thread only.
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace sonavis {

inline constexpr const char* kStayAwakeApplication = "Sonavis";
// Shown by the desktop (translated in the context "sonavis::StayAwake").
inline constexpr const char* kStayAwakeReason = QT_TRANSLATE_NOOP("sonavis::StayAwake", "Сеанс стимуляции");

class StayAwake final : public QObject {
public:
    // `session`: the desktop's bus; `system`: where logind answers. Either may be
    // disconnected.
    StayAwake(QDBusConnection session, QDBusConnection system, QObject* parent = nullptr);
    // The desktop's buses of this process.
    explicit StayAwake(QObject* parent = nullptr);
    ~StayAwake() override;

    // Holds while `awake`, releases otherwise; repeating a state changes nothing.
    void SetAwake(bool awake);
    bool Awake() const { return awake_; }

private:
    void Acquire();
    void Release();
    void AskScreenSaver();
    void AskPortal();
    void AskLogind();

    QDBusConnection session_;
    QDBusConnection system_;
    bool awake_ = false;
    // What is held, shared with the answers on their way: an answer to an older acquire
    // (also one that comes after this object is gone) is let go at once.
    struct Holds {
        uint64_t generation = 0;           // counts each acquire and release
        std::optional<uint32_t> cookie;    // the screen saver's
        QString portalRequest;             // the portal's request object
        QDBusUnixFileDescriptor sleepLock; // logind's: held open until release
    };
    std::shared_ptr<Holds> holds_ = std::make_shared<Holds>();
};

} // namespace sonavis
