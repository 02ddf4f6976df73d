#pragma once
// Stand-ins for the desktop's services on the tests' private bus: each records the calls
// it gets, as the real one would see them.
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <unistd.h>

#include <poll.h>

namespace sonavis::test {

// The tests' own connection to the private bus, apart from the program's.
inline QDBusConnection StandInBus(const QString& name) {
    return QDBusConnection::connectToBus(QString::fromUtf8(qgetenv("DBUS_SESSION_BUS_ADDRESS")), name);
}

class ScreenSaverStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList calls; // "Inhibit Sonavis Сеанс стимуляции -> 7", "UnInhibit 7"
    uint held = 0;     // cookies given and not yet taken back

public slots:
    uint Inhibit(const QString& application, const QString& reason) {
        ++held;
        const uint cookie = nextCookie_++;
        calls << QStringLiteral("Inhibit %1 %2 -> %3").arg(application, reason).arg(cookie);
        return cookie;
    }
    void UnInhibit(uint cookie) {
        --held;
        calls << QStringLiteral("UnInhibit %1").arg(cookie);
    }

private:
    uint nextCookie_ = 7;
};

// logind's Manager: hands out the write end of a pipe and watches the read end, as
// logind watches its FIFO, to see the lock let go.
class LogindStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    ~LogindStandIn() override {
        for (int fd : readEnds_)
            ::close(fd);
    }
    QStringList calls;
    // Locks given whose every copy is still open.
    int Held() const {
        int held = 0;
        for (int fd : readEnds_) {
            pollfd watch{fd, POLLIN, 0};
            if (::poll(&watch, 1, 0) == 0) ++held; // no hang-up yet
        }
        return held;
    }

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode) {
        calls << QStringLiteral("Inhibit %1 %2 %3 %4").arg(what, who, why, mode);
        int ends[2];
        if (::pipe(ends) != 0) return {};
        readEnds_.push_back(ends[0]);
        QDBusUnixFileDescriptor lock(ends[1]); // a copy goes out with the reply
        ::close(ends[1]);
        return lock;
    }

private:
    std::vector<int> readEnds_;
};

// The portal's request object: Close ends the inhibition it stands for.
class PortalRequestStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    explicit PortalRequestStandIn(QStringList& calls, QObject* parent) : QObject(parent), calls_(calls) {}
public slots:
    void Close() { calls_ << QStringLiteral("Close"); }

private:
    QStringList& calls_;
};

class PortalStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

public:
    explicit PortalStandIn(QDBusConnection bus) : bus_(bus) {}
    QStringList calls;

public slots:
    QDBusObjectPath Inhibit(const QString& window, uint flags, const QVariantMap& options) {
        calls << QStringLiteral("Inhibit '%1' %2 %3")
                     .arg(window)
                     .arg(flags)
                     .arg(options.value(QStringLiteral("reason")).toString());
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1").arg(++requests_);
        bus_.registerObject(path, new PortalRequestStandIn(calls, this), QDBusConnection::ExportAllSlots);
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection bus_;
    int requests_ = 0;
};

} // namespace sonavis::test

namespace sonavis::test {

// Keeps every PropertiesChanged a player sends, as a desktop's sound menu listens.
class PropertiesRecorder : public QObject {
    Q_OBJECT

public:
    QList<QVariantMap> changes;

public slots:
    void Changed(const QString&, const QVariantMap& changed, const QStringList&) { changes << changed; }
};

} // namespace sonavis::test
