/*
 * Describes to Qt's meta-object system what the bus sees: the class info names the interface, the
 * properties become its readable values and the public slots its methods. Both adaptors hold
 * nothing but a reference to the player and ask it anew on each call, so there is no second copy
 * of the state to keep in step.
 */
#pragma once
// The two MPRIS2 interfaces of the player object, over MediaPlayer. Main thread only.
#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

namespace sonavis {

class MediaPlayer;

class MediaPlayerRootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

public:
    // The player becomes the QObject parent and deletes the adaptor with itself, so create
    // adaptors with new; the reference then stays valid for the adaptor's life.
    explicit MediaPlayerRootAdaptor(MediaPlayer& player);
    bool CanQuit() const { return false; } // closing offers to save: the window's own business
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const;
    QString DesktopEntry() const;
    QStringList SupportedUriSchemes() const { return {}; }
    QStringList SupportedMimeTypes() const { return {}; }

public slots:
    void Raise();
    // Does nothing, in keeping with CanQuit.
    void Quit() {}

private:
    MediaPlayer& player_;
};

// The three rate properties share one getter, so the lowest and highest rates both equal 1.0 and
// leave a client no other speed to choose.
class MediaPlayerControlsAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(bool CanGoNext READ No)
    Q_PROPERTY(bool CanGoPrevious READ No)
    Q_PROPERTY(bool CanPlay READ Yes)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ No)
    Q_PROPERTY(bool CanControl READ Yes)

public:
    explicit MediaPlayerControlsAdaptor(MediaPlayer& player);
    QString PlaybackStatus() const;
    double Rate() const { return 1.0; }
    QVariantMap Metadata() const;
    qlonglong Position() const; // µs
    bool CanPause() const;
    // Constant getters shared by the capability properties whose answer does not depend on the
    // run.
    bool Yes() const { return true; }
    bool No() const { return false; }

public slots:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    // From here to OpenUri the slots are empty: the interface names these methods, so they must
    // exist, while CanGoNext, CanGoPrevious and CanSeek answer false.
    void Next() {}
    void Previous() {}
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    void OpenUri(const QString&) {}

signals:
    void Seeked(qlonglong position);

private:
    MediaPlayer& player_;
};

} // namespace sonavis
