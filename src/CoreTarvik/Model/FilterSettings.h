#pragma once

#include <optional>

namespace Utilities {
class XmlElement;
class XmlWriter;
} // namespace Utilities

/// The parameters of one channel's filter chain.
struct FilterParams {
    /// As a cut-off: derived from the scanner's speed. As `cc_rate`: the figure-six filter.
    static constexpr int Auto = -1;

    bool median_active = false;
    bool median_continuous = false; ///< The median runs as continuous nulling.
    float median_hz = 5;            ///< The median's window when sampling by time.
    float median_cm = 5;            ///< The median's window when sampling by distance.
    int median_continuous_cutoff = 20;
    bool spike_active = false;
    int spike_length = 9; ///< Data points.
    bool ma_active = false;
    int ma_length = 11;         ///< Data points of the moving average.
    float greenzone_cutoff = 0; ///< The spike filter leaves larger signals alone; volts or divisions.
    int low_cut = 10;           ///< High-pass cut-off, Hz.
    int high_cut = 100;         ///< Low-pass cut-off, Hz.
    int hilobp_sharpness = 3;   ///< Of the high-pass and the low-pass: 0 short, 1 full, 2 and 3 thinned out.
    int cc_rate = 11;           ///< Data points of the continuous-nulling filter.
    bool hp_active = false;
    bool lp_active = false;
    bool cc_active = false;

    [[nodiscard]] bool hasGreenzone() const { return greenzone_cutoff > 0.001f; }
    /// Without a limit the spike filter runs first; with one it needs the scaled signal, and runs last.
    [[nodiscard]] bool preSpikeActive() const { return spike_active && !hasGreenzone(); }
    [[nodiscard]] bool postSpikeActive() const { return spike_active && hasGreenzone(); }
    /// Both passes on at set cut-offs, the low-pass at or under the high-pass, so that no band is left between them.
    [[nodiscard]] bool passesOutOfOrder() const
    {
        return hp_active && lp_active && low_cut != Auto && high_cut != Auto && high_cut <= low_cut;
    }

    /// The high-pass and low-pass cut-offs that run, in Hz; none for a pass that is off.
    struct Band {
        std::optional<int> highPass;
        std::optional<int> lowPass;
    };
    /// A cut-off set to automatic takes the figure given for it. A low-pass at or under the high-pass leaves no band,
    /// and its taps would turn the signal over: an automatic cut-off gives way to one that was set, and of two set
    /// ones, or two automatic ones, the low-pass does. A pass whose automatic figure is not known runs, as `Auto`.
    [[nodiscard]] Band bandInUse(std::optional<int> autoLowPassHz, std::optional<int> autoHighPassHz) const;

    bool operator==(const FilterParams&) const = default;
};

[[nodiscard]] bool differs(const FilterParams& a, const FilterParams& b);

/// Filter parameters that know how they were last loaded or saved.
class FilterSettings : public FilterParams {
public:
    [[nodiscard]] const FilterParams& params() const { return *this; }
    [[nodiscard]] bool Modified() const { return differs(params(), saved); }
    /// The band filters' sharpness differs from the one last loaded or saved.
    [[nodiscard]] bool SharpnessModified() const { return hilobp_sharpness != saved.hilobp_sharpness; }
    void markSaved() { saved = *this; }

    /// Takes the other's values, and its saved ones too when asked. True when a value changed.
    bool assign(const FilterSettings& other, bool copyCached = false);

    void saveTo(Utilities::XmlWriter& writer) const;
    /// Reads the filters inside a channel's element; throws `Base::CorruptData`. Old files give continuous nulling as
    /// a frequency, which `legacySampleRate`, in samples per second, turns into a length. A low-pass that a file holds
    /// at or under its high-pass is read switched off.
    void loadFrom(const Utilities::XmlElement& channel, std::optional<int> legacySampleRate = {});

private:
    FilterParams saved;
};
