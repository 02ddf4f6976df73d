#pragma once
// The run as a media player on the session bus (MPRIS2, org.mpris.MediaPlayer2.sonavis):
// the keyboard's media keys, the desktop's sound menu and playerctl start, pause and
// stop it through the main window's own handlers, and see what plays and where it
// stands. Without a session bus, or with the name taken by another copy of the program,
// it does nothing and says nothing. Main thread only.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>

namespace sonavis {

inline constexpr const char* kMediaPlayerService = "org.mpris.MediaPlayer2.sonavis";

// What the player shows; the main window fills it on every change of the run.
struct MediaPlayerState {
    enum class Playback { Stopped, Playing, Paused };
    Playback playback = Playback::Stopped;
    uint64_t run = 0;      // the run's number, which names the track
    QString title;         // the program's name, or "7,80 Гц, Бинауральные биения"
    int64_t lengthMs = -1; // -1 without an end
    int64_t positionMs = 0;
    bool canPause = false;
    bool operator==(const MediaPlayerState&) const = default;
};

// The commands, the main window's handlers.
struct MediaPlayerCommands {
    std::function<void()> play;  // starts, or resumes a paused run
    std::function<void()> pause; // pauses a run going on
    std::function<void()> stop;  // ends the run
    std::function<void()> raise; // brings the main window forward
};

class MediaPlayer final : public QObject {
    Q_OBJECT

public:
    MediaPlayer(MediaPlayerCommands commands, QDBusConnection bus = QDBusConnection::sessionBus(),
                QObject* parent = nullptr);
    ~MediaPlayer() override;

    // Tells the bus what changed (PropertiesChanged) when it did.
    void Show(const MediaPlayerState& state);
    const MediaPlayerState& State() const { return state_; }
    const MediaPlayerCommands& Commands() const { return commands_; }
    QVariantMap Metadata() const;
    QString PlaybackStatus() const;

private:
    MediaPlayerCommands commands_;
    QDBusConnection bus_;
    bool registered_ = false;
    MediaPlayerState state_;
};

} // namespace sonavis
