#include "Platform/Linux/Speaker.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace Platform {

Speaker::Speaker() = default;
Speaker::~Speaker() = default;

void Speaker::playTone(const std::filesystem::path& file, double volume)
{
    const bool wasPlaying = std::exchange(playing, true);
    if (!wasPlaying && !effect && !QMediaDevices::defaultAudioOutput().isNull()) {
        effect = std::make_unique<QSoundEffect>();
        effect->setLoopCount(QSoundEffect::Infinite);
    }
    if (!effect)
        return;
    effect->setVolume(float(volume));
    if (wasPlaying)
        return;
    effect->setSource(QUrl::fromLocalFile(QString::fromStdString(file)));
    effect->play();
}

void Speaker::stopTone()
{
    playing = false;
    if (effect)
        effect->stop();
}

} // namespace Platform
