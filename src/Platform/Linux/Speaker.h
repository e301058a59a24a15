#pragma once

#include "Platform/Hardware.h"

#include <memory>

class QSoundEffect;

namespace Platform {

/// The host's own sound output. It is opened by the first tone, so a silent machine costs nothing until then.
class Speaker final : public Sound {
public:
    Speaker();
    ~Speaker() override;

    void playTone(const std::filesystem::path& file, double volume) override;
    void stopTone() override;
    [[nodiscard]] bool isPlaying() const override { return playing; }

private:
    std::unique_ptr<QSoundEffect> effect;
    bool playing = false;
};

} // namespace Platform
