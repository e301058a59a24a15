#pragma once

#include "Platform/Clock.h"
#include "Utilities/Storage/Paths.h"

#include <QImage>

class QMediaPlayer;

/// Plays a video at up to four times its speed, forwards or backwards, and hands out its frames.
class VideoPlayer : public QObject {
    Q_OBJECT

public:
    /// `volume` is from 0 to 1.
    VideoPlayer(Platform::Clock& clock, float volume);
    ~VideoPlayer() override;

    /// Starts at normal speed.
    void open(const Utilities::Path& file);

    [[nodiscard]] bool isPlaying() const { return playing; }
    /// Negative is backwards.
    [[nodiscard]] int rate() const { return speed; }
    [[nodiscard]] std::chrono::milliseconds position() const;
    /// How much has been played, from 0 to 1.
    [[nodiscard]] double progress() const;

    void togglePause();
    void forward();
    void backward();

signals:
    void frameReady(const QImage& frame);
    void changed();

private:
    void play(int rate);
    void pause();
    void stepBack();

    std::unique_ptr<QMediaPlayer> player;
    /// Few decoders run backwards, so that is done by seeking in a paused video.
    Platform::Timer rewinding;
    std::chrono::milliseconds rewoundTo{};
    bool playing = false;
    int speed = 1;
};
