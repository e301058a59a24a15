#pragma once

#include "Instrument/InstrumentConfig.h"

#include <optional>
#include <vector>

namespace Simulated {

/// Everything that was staged for one configuration.
struct Setup {
    BasicConfig basic;
    EncoderConfig axial;
    EncoderConfig transverse;
    std::vector<ChannelConfig> channels;
    bool continuous = false;
};

/// How a coil is wired, and so what it responds to.
enum class Sensing { Absolute, Differential, AxialRow, TransverseRow, CrossCoil };

/// One coil at one frequency: the source of one (horizontal, vertical) pair of every slice.
struct Element {
    Sensing sensing = Sensing::Absolute;
    int coil = 0;
    int coilsInRow = 1;
    int hertz = 0;
    float drive = 0;
    int position = 0;      ///< In the multiplexer's round, which reads all three inputs in each time slot.
    int frequencySlot = 0; ///< Which of a balance record's two frequencies is this element's.

    [[nodiscard]] int input() const { return position % BalanceRegisters::link_MAX_QTY_INPUT; }
    [[nodiscard]] int timeSlot() const { return position / BalanceRegisters::link_MAX_QTY_INPUT; }
    /// Its balance record, and its bit among the saturation words.
    [[nodiscard]] int record() const { return input() * BalanceRegisters::link_MAX_QTY_TIME_SLOT + timeSlot(); }
};

/// The words of a slice: the elements' pairs, two words for each encoder, the saturation words and two of flags.
class SliceLayout {
public:
    static constexpr int FlagWords = 2;

    /// None when the hardware cannot run this set-up.
    [[nodiscard]] static std::optional<SliceLayout> of(const Setup& setup);

    [[nodiscard]] const Setup& setup() const { return source; }
    /// In the order of their pairs.
    [[nodiscard]] const std::vector<Element>& elements() const { return pairs; }
    /// The pair of each coil of a channel; empty for a channel that does not exist.
    [[nodiscard]] std::vector<int> pairsOf(int chan) const;
    [[nodiscard]] int wordsPerSlice() const;
    /// Slices per second, given how long the multiplexer must dwell on each time slot.
    [[nodiscard]] int highestRate() const;

private:
    struct Run {
        int first = 0;
        int count = 0;
    };

    void place(int chan);

    Setup source;
    std::vector<Element> pairs;
    std::vector<Run> channels;
};

} // namespace Simulated
