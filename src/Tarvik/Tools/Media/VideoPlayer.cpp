/*
 * Turns a video file into a stream of images, played forward by QMediaPlayer itself and backward
 * by a timer that seeks the paused player. Changes of speed meet in play, which picks one of the
 * two ways, and the sink hands on the frames of both. While the timer is active rewoundTo is the
 * position; otherwise the player's own counts.
 */
#include "Tarvik/Tools/Media/VideoPlayer.h"

#include "Base/Log.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

using namespace std::chrono_literals;

namespace {

constexpr Base::Logger Log{"VideoPlayer"};

constexpr int fastest = 4;

} // namespace

VideoPlayer::VideoPlayer(Platform::Clock& clock, float volume)
    : player(std::make_unique<QMediaPlayer>()), rewinding(clock, 100ms)
{
    if (!QMediaDevices::defaultAudioOutput().isNull()) {
        player->setAudioOutput(new QAudioOutput(this));
        player->audioOutput()->setVolume(volume);
    }
    player->setVideoSink(new QVideoSink(this));
    connect(player->videoSink(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (frame.isValid())
            emit frameReady(frame.toImage());
    });
    connect(player.get(), &QMediaPlayer::positionChanged, this, &VideoPlayer::changed);
    connect(player.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia)
            Log.because(player->errorString()).warn("Cannot play {0}", player->source().fileName());
        if (status == QMediaPlayer::InvalidMedia || (status == QMediaPlayer::EndOfMedia && speed > 0)) {
            playing = false;
            rewinding.stop();
            emit changed();
        }
    });
    connect(&rewinding, &Platform::Timer::timeout, this, &VideoPlayer::stepBack);
}

// The timer is declared after the player and so is destroyed before it. A signal sent during the
// player's destruction would reach lambdas that use the timer, hence the disconnecting first.
VideoPlayer::~VideoPlayer()
{
    player->disconnect(this);
    player->videoSink()->disconnect(this);
}

void VideoPlayer::open(const Utilities::Path& file)
{
    rewinding.stop();
    player->setSource(QUrl::fromLocalFile(Utilities::toText(file)));
    play(1);
}

std::chrono::milliseconds VideoPlayer::position() const
{
    return rewinding.isActive() ? rewoundTo : std::chrono::milliseconds(player->position());
}

double VideoPlayer::progress() const
{
    return player->duration() > 0 ? double(position().count()) / double(player->duration()) : 0;
}

void VideoPlayer::togglePause()
{
    // Rewinding that reached the start leaves a negative speed, and resuming it would stop at
    // once, so play begins again at 1.
    playing ? pause() : play(speed < 0 && position() == 0ms ? 1 : speed);
}

void VideoPlayer::forward()
{
    play(playing && speed > 0 ? std::min(2 * speed, fastest) : 1);
}

void VideoPlayer::backward()
{
    // From 4 the first press gives 1, and the next ones -1, -2, -4 and then -4 again.
    if (!playing || speed == 1)
        play(-1);
    else
        play(speed > 1 ? 1 : std::max(2 * speed, -fastest));
}

void VideoPlayer::play(int rate)
{
    speed = rate;
    playing = player->mediaStatus() != QMediaPlayer::InvalidMedia;
    if (rate > 0) {
        rewinding.stop();
        player->setPlaybackRate(rate);
        player->play();
    } else {
        // Read before the timer starts, since position answers with rewoundTo itself from then on.
        rewoundTo = position();
        player->pause();
        rewinding.start();
    }
    emit changed();
}

void VideoPlayer::pause()
{
    playing = false;
    rewinding.stop();
    player->pause();
    emit changed();
}

void VideoPlayer::stepBack()
{
    // At speed -2 a tick of 100 ms goes back 200 ms; from 150 ms it is clamped to 0, where
    // rewinding pauses.
    rewoundTo = std::max(rewoundTo + speed * rewinding.interval(), 0ms);
    player->setPosition(rewoundTo.count());
    if (rewoundTo == 0ms)
        pause();
}
