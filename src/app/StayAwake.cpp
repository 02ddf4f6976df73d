/*
 * Turns one awake flag into up to two holds: one on the session bus, from the screen saver or else
 * the portal, and one from logind on the system bus. Acquire sends the requests and returns; the
 * answers arrive later through WhenAnswered and store what is needed to undo them in the shared
 * Holds. Release undoes what has been stored. The generation number ties the two together: an
 * answer whose number is no longer current is undone instead of stored.
 */
#include "app/StayAwake.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <functional>

namespace sonavis {
namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kLogindService = QStringLiteral("org.freedesktop.login1");
// The portal's Inhibit flags: 4 suspend, 8 idle (the screen saver and its lock).
constexpr uint32_t kPortalSuspendAndIdle = 4 | 8;

// Tells whether somebody owns the name on this bus now. A service that could be started on demand
// but is not running counts as absent, and so does a failed query.
bool Offers(const QDBusConnection& bus, const QString& service) {
    if (!bus.isConnected() || !bus.interface()) return false;
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(service);
    return registered.isValid() && registered.value();
}

// Sends `call` and hands its reply to `done` on this thread, also after the asker is gone.
void WhenAnswered(const QDBusConnection& bus, const QDBusMessage& call, std::function<void(const QDBusMessage&)> done) {
    // The watcher has no parent and is its own connection context, so it outlives the StayAwake
    // that asked and still gets the answer.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, done = std::move(done)] {
        // Deleted later because this runs inside the watcher's own signal.
        watcher->deleteLater();
        // After an error nothing was granted, so there is nothing to store or undo.
        if (!watcher->isError()) done(watcher->reply());
    });
}

} // namespace

StayAwake::StayAwake(QDBusConnection session, QDBusConnection system, QObject* parent)
    : QObject(parent), session_(std::move(session)), system_(std::move(system)) {}

StayAwake::StayAwake(QObject* parent)
    : StayAwake(QDBusConnection::sessionBus(), QDBusConnection::systemBus(), parent) {}

StayAwake::~StayAwake() {
    // Answers still on their way keep Holds alive through their own pointer, find the generation
    // changed and let their hold go.
    Release();
}

void StayAwake::SetAwake(bool awake) {
    // Without this check a second SetAwake(true) would ask again, and the new cookie would
    // overwrite the old one, which could then no longer be given back.
    if (awake == awake_) return;
    awake_ = awake;
    if (awake)
        Acquire();
    else
        Release();
}

void StayAwake::Acquire() {
    // Counted before the requests go out, because each one captures this number to recognise its
    // answer.
    ++holds_->generation;
    // The screen saver where the desktop has one; in a sandbox the portal stands for it.
    if (Offers(session_, kScreenSaverService))
        AskScreenSaver();
    else if (Offers(session_, kPortalService))
        AskPortal();
    // Asked in addition to whichever session service was found, since it guards against sleep and
    // not just the blank screen.
    if (Offers(system_, kLogindService)) AskLogind();
}

void StayAwake::AskScreenSaver() {
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                                       QStringLiteral("Inhibit"));
    call << QString::fromUtf8(kStayAwakeApplication)
         << QCoreApplication::translate("sonavis::StayAwake", kStayAwakeReason);
    // The callback captures the shared Holds, a copy of the connection and the generation, but
    // never `this`, which may be gone by then.
    WhenAnswered(session_, call,
                 [holds = holds_, bus = session_, generation = holds_->generation](const QDBusMessage& reply) mutable {
                     if (reply.arguments().isEmpty()) return;
                     const uint32_t cookie = reply.arguments().constFirst().toUInt();
                     // For example, an acquire makes the generation 1 and a quick release makes it
                     // 2. The answer carrying 1 no longer matches, so its cookie goes straight
                     // back with UnInhibit. Without this the screen would stay inhibited with
                     // nobody knowing the cookie.
                     if (generation == holds->generation) {
                         holds->cookie = cookie;
                         return;
                     }
                     QDBusMessage undo = QDBusMessage::createMethodCall(
                         kScreenSaverService, kScreenSaverPath, kScreenSaverService, QStringLiteral("UnInhibit"));
                     undo << cookie;
                     bus.send(undo);
                 });
}

void StayAwake::AskPortal() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, QStringLiteral("/org/freedesktop/portal/desktop"),
                                       QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    QVariantMap options;
    options.insert(QStringLiteral("reason"), QCoreApplication::translate("sonavis::StayAwake", kStayAwakeReason));
    // The flags go out as an unsigned 32-bit value, 4 | 8 = 12; D-Bus matches argument types
    // strictly, so a plain int would not fit the method's signature.
    call << QString() << kPortalSuspendAndIdle << options;
    WhenAnswered(session_, call,
                 [holds = holds_, bus = session_, generation = holds_->generation](const QDBusMessage& reply) mutable {
                     if (reply.arguments().isEmpty()) return;
                     // The portal answers with the path of a request object rather than a cookie;
                     // the inhibition lasts until Close is called on that object.
                     const QString request = reply.arguments().constFirst().value<QDBusObjectPath>().path();
                     if (generation == holds->generation) {
                         holds->portalRequest = request;
                         return;
                     }
                     // The answer came too late, so the request is closed at once.
                     bus.send(QDBusMessage::createMethodCall(kPortalService, request,
                                                             QStringLiteral("org.freedesktop.portal.Request"),
                                                             QStringLiteral("Close")));
                 });
}

void StayAwake::AskLogind() {
    // "sleep": suspend and hibernation, which a desktop's idle timer asks of logind;
    // "idle": logind's own idle action. "block" holds them off while the lock lives.
    QDBusMessage call =
        QDBusMessage::createMethodCall(kLogindService, QStringLiteral("/org/freedesktop/login1"),
                                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep:idle") << QString::fromUtf8(kStayAwakeApplication)
         << QCoreApplication::translate("sonavis::StayAwake", kStayAwakeReason) << QStringLiteral("block");
    // No connection is captured here, unlike the session requests: dropping the descriptor is all
    // it takes to undo this hold.
    WhenAnswered(system_, call, [holds = holds_, generation = holds_->generation](const QDBusMessage& reply) {
        // An answer to an older acquire closes with the reply.
        if (!reply.arguments().isEmpty() && generation == holds->generation)
            holds->sleepLock = reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
    });
}

void StayAwake::Release() {
    Holds& holds = *holds_;
    // Moves on even when nothing is held yet, so that answers still pending become stale and undo
    // themselves.
    ++holds.generation;
    if (holds.cookie) {
        QDBusMessage undo = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                                           QStringLiteral("UnInhibit"));
        undo << *holds.cookie;
        session_.send(undo);
        // Each hold is cleared once its undo is sent, so a second Release, as from the destructor,
        // sends nothing again.
        holds.cookie.reset();
    }
    if (!holds.portalRequest.isEmpty()) {
        session_.send(QDBusMessage::createMethodCall(kPortalService, holds.portalRequest,
                                                     QStringLiteral("org.freedesktop.portal.Request"),
                                                     QStringLiteral("Close")));
        holds.portalRequest.clear();
    }
    // The stored descriptor closes when its last copy goes, and assigning an empty one drops the
    // copy kept here.
    holds.sleepLock = QDBusUnixFileDescriptor(); // logind sees the descriptor close
}

} // namespace sonavis
