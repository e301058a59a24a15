#pragma once

#include <QString>

class ECData;

/// A data set's channels in words, translated. `noCulture` writes numbers as files have them.
/// A channel that does not exist has empty texts.
class ChannelTexts {
public:
    explicit ChannelTexts(const ECData& data) : data(data) {}

    [[nodiscard]] QString TypeString(int chan, bool omit_mix_lbl = false) const;
    [[nodiscard]] QString Frequency(int chan, bool noCulture = false) const;
    [[nodiscard]] QString Drive(int chan, bool noCultureAlsoForceFullDriveWord = false) const;
    [[nodiscard]] QString ActiveFilters(int chan, bool shorthand, bool refl_chan_if_abs_refl_merge = false) const;
    [[nodiscard]] QString Rotation(int chan, int coil = 0, bool noCulture = false) const;
    /// The rotation of the coil under the transverse cursor.
    [[nodiscard]] QString calcDisplayRotation(int chan) const;
    [[nodiscard]] QString ScaleX(int chan, bool noCulture = false) const;
    [[nodiscard]] QString ScaleY(int chan, bool noCulture = false) const;
    [[nodiscard]] QString HoleDiameterString(bool noCulture = false) const;

private:
    const ECData& data;
};
