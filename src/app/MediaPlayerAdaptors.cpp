/*
 * Answers bus calls and property reads out of one MediaPlayer. Property reads take its current
 * state, and commands go to the main window's handlers only after a check against that state.
 * Nothing here writes the state, so a command shows on the bus once the window reports the change.
 */
#include "app/MediaPlayerAdaptors.h"

#include <QCoreApplication>

#include "app/MediaPlayer.h"

namespace sonavis {

MediaPlayerRootAdaptor::MediaPlayerRootAdaptor(MediaPlayer& player) : QDBusAbstractAdaptor(&player), player_(player) {}

QString MediaPlayerRootAdaptor::Identity() const {
    return QCoreApplication::translate("sonavis::MediaPlayer", "Сонавис");
}

QString MediaPlayerRootAdaptor::DesktopEntry() const {
    return QStringLiteral("example.lorvant.Sonavis");
}

void MediaPlayerRootAdaptor::Raise() {
    // Without a raise handler the call does nothing.
    if (player_.Commands().raise) player_.Commands().raise();
}

MediaPlayerControlsAdaptor::MediaPlayerControlsAdaptor(MediaPlayer& player)
    : QDBusAbstractAdaptor(&player), player_(player) {}

QString MediaPlayerControlsAdaptor::PlaybackStatus() const {
    return player_.PlaybackStatus();
}

QVariantMap MediaPlayerControlsAdaptor::Metadata() const {
    return player_.Metadata();
}

qlonglong MediaPlayerControlsAdaptor::Position() const {
    // Milliseconds become the microseconds MPRIS counts in: 1500 ms is reported as 1500000.
    return player_.State().positionMs * 1000;
}

bool MediaPlayerControlsAdaptor::CanPause() const {
    return player_.State().canPause;
}

void MediaPlayerControlsAdaptor::Play() {
    // Stopped and paused both pass, since the one handler starts or resumes; a repeated Play
    // leaves a going run alone.
    if (player_.State().playback != MediaPlayerState::Playback::Playing) player_.Commands().play();
}

void MediaPlayerControlsAdaptor::Pause() {
    // A run that cannot pause goes on here; only PlayPause turns that case into a stop.
    if (player_.State().playback == MediaPlayerState::Playback::Playing && player_.State().canPause)
        player_.Commands().pause();
}

void MediaPlayerControlsAdaptor::PlayPause() {
    // Where a run cannot pause, the key ends it, as the window's button does.
    if (player_.State().playback != MediaPlayerState::Playback::Playing)
        player_.Commands().play();
    else if (player_.State().canPause)
        player_.Commands().pause();
    else
        player_.Commands().stop();
}

void MediaPlayerControlsAdaptor::Stop() {
    // A paused run is ended too.
    if (player_.State().playback != MediaPlayerState::Playback::Stopped) player_.Commands().stop();
}

} // namespace sonavis
