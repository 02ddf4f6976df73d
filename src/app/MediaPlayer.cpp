/*
 * Publishes the state of a run on D-Bus as an MPRIS media player. The constructor exports one
 * object with two adaptors and claims a service name; if the name is refused, the object is
 * withdrawn. Show() stores each new state and, while registered, signals only the properties that
 * differ from the previous one. PlaybackStatus() and Metadata() compute their values from that
 * stored state.
 */
#include "app/MediaPlayer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>

#include "app/MediaPlayerAdaptors.h"

namespace sonavis {
namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

} // namespace

MediaPlayer::MediaPlayer(MediaPlayerCommands commands, QDBusConnection bus, QObject* parent)
    : QObject(parent), commands_(std::move(commands)), bus_(std::move(bus)) {
    new MediaPlayerRootAdaptor(*this);
    new MediaPlayerControlsAdaptor(*this);
    if (!bus_.isConnected()) return;
    // The object goes up before the name is claimed, so a client that sees the name already finds
    // the object behind it.
    if (!bus_.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors)) return;
    // Another copy of the program holds the name: that one answers the keys.
    registered_ = bus_.registerService(QString::fromUtf8(kMediaPlayerService));
    if (!registered_) bus_.unregisterObject(kObjectPath);
}

MediaPlayer::~MediaPlayer() {
    if (!registered_) return;
    bus_.unregisterService(QString::fromUtf8(kMediaPlayerService));
    bus_.unregisterObject(kObjectPath);
}

QString MediaPlayer::PlaybackStatus() const {
    switch (state_.playback) {
    case MediaPlayerState::Playback::Playing:
        return QStringLiteral("Playing");
    case MediaPlayerState::Playback::Paused:
        return QStringLiteral("Paused");
    case MediaPlayerState::Playback::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap MediaPlayer::Metadata() const {
    QVariantMap metadata;
    // Run 0 stands for no run: the metadata then holds only the NoTrack path, without title or
    // length.
    if (state_.run == 0) {
        metadata.insert(
            QStringLiteral("mpris:trackid"),
            QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
        return metadata;
    }
    metadata.insert(
        QStringLiteral("mpris:trackid"),
        QVariant::fromValue(QDBusObjectPath(QStringLiteral("/example/lorvant/Sonavis/run/%1").arg(state_.run))));
    metadata.insert(QStringLiteral("xesam:title"), state_.title);
    // MPRIS counts in microseconds, so 90000 ms goes out as 90000000; a negative length leaves the
    // entry out.
    if (state_.lengthMs >= 0) metadata.insert(QStringLiteral("mpris:length"), qlonglong{state_.lengthMs * 1000});
    return metadata;
}

void MediaPlayer::Show(const MediaPlayerState& state) {
    const MediaPlayerState before = state_;
    // Stored before the comparisons below, because PlaybackStatus() and Metadata() read state_,
    // not the argument.
    state_ = state;
    if (!registered_) return;
    // The position moves on its own; the desktop asks for it when it wants it.
    QVariantMap changed;
    if (state.playback != before.playback) changed.insert(QStringLiteral("PlaybackStatus"), PlaybackStatus());
    // The run number is part of the track id, so a new run with the same title and length is still
    // announced.
    if (state.run != before.run || state.title != before.title || state.lengthMs != before.lengthMs)
        changed.insert(QStringLiteral("Metadata"), Metadata());
    if (state.canPause != before.canPause) changed.insert(QStringLiteral("CanPause"), state.canPause);
    if (changed.isEmpty()) return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The arguments follow the PropertiesChanged signature: interface, changed values, then
    // invalidated names, here an empty list.
    signal << kPlayerInterface << changed << QStringList();
    bus_.send(signal);
}

} // namespace sonavis
