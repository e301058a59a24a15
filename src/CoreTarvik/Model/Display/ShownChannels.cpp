/*
 * Turns the stored head channel into the channels that one, two or three planes show together. The
 * head and companion queries first go through validatedHeadChan, which brings head_chan into range
 * and then answers with a head that the current display mode can show. Stepping starts from that
 * same validated head, so the operator moves on from what is on screen. Acquisition and review
 * each have their own display mode and partly their own rules. Weld arrays skip most of the index
 * arithmetic and move among the axial, transversal and merge members of a channel set.
 */
#include "CoreTarvik/Model/Display/ShownChannels.h"

#include "CoreTarvik/Model/OneOf.h"
#include "CoreTarvik/Model/TarvoTechnique.h"

using Acq = AcqDisplayMode;
using Review = ReviewDisplayMode;

namespace {

/// `value` modulo `count`, never negative; 0 when there is nothing to count.
int wrapped(int value, int count)
{
    // A C++ remainder takes the sign of the dividend, so the count is added before the second
    // remainder: -1 of 5 gives (-1 + 5) % 5 = 4.
    return count > 0 ? (value % count + count) % count : 0;
}

bool isWeld(const TarvoTechnique& technique)
{
    return DisplayModes::DetermineAppMode(technique) == AppMode::BUTT_ARRAY;
}

int counterpart(int chan, WeldChannels from, WeldChannels to)
{
    if (chan == from.axial)
        return to.axial;
    if (chan == from.transversal)
        return to.transversal;
    // A channel that is not in `from` comes back unchanged.
    return chan == from.merge ? to.merge : chan;
}

int stepWithin(WeldChannels set, int chan, int step, bool withMerge)
{
    // Upwards the cycle is axial, transversal, merge and back to axial; without a valid merge it
    // alternates between the first two. A channel outside the set enters it at axial.
    if (step > 0)
        return chan == set.axial ? set.transversal : chan == set.transversal && withMerge ? set.merge : set.axial;
    // Downwards the cycle is reversed, and a channel outside the set, like the merge itself, goes
    // to transversal.
    if (step < 0)
        return chan == set.transversal ? set.axial : chan == set.axial && withMerge ? set.merge : set.transversal;
    return chan;
}

bool showsSameFreqPair(Acq mode)
{
    return isOneOf(mode, Acq::DUAL_VERT_WATERFALL_DUAL_CSCAN_SAME_FREQ, Acq::DUAL_WATERFALL_SAME_FREQ,
                   Acq::DUAL_LISS_DUAL_STRIP_SAME_FREQ);
}

bool showsDiffFreqPair(Acq mode)
{
    return isOneOf(mode, Acq::DUAL_VERT_WATERFALL_DUAL_CSCAN_DIFF_FREQ, Acq::DUAL_WATERFALL_DIFF_FREQ,
                   Acq::DUAL_LISS_DUAL_STRIP_DIFF_FREQ, Acq::DUAL_VERT_WATERFALL_DUAL_LISS);
}

template <class Mode>
bool showsThreeLiss(Mode mode)
{
    return isOneOf(mode, Mode::HORZ_STRIP_CSCAN_THREE_LISS, Mode::HORZ_STRIP_THREE_LISS);
}

bool isMix(const DataSetFacts& data, int chan)
{
    const TarvoTechChannel* const channel = data.technique.GetChan(chan);
    return channel && channel->IsMix();
}

int nextChan(const DataSetFacts& data, int chan)
{
    return wrapped(chan + 1, data.NumChans());
}

int nextMerge(const DataSetFacts& data, int merge)
{
    // A weld array's merge is its own companion. Elsewhere merges cycle: with 4 raw and mix
    // channels and 2 merges, 4 gives 5, and 5 goes back to 4.
    if (isWeld(data.technique))
        return merge;
    return merge + 1 < data.NumChans() ? merge + 1 : data.rawAndMixChans;
}

int sisterOrNext(const DataSetFacts& data, int chan)
{
    // Merges are sorted out first, because only raw and mix channels are asked for a sister.
    if (chan >= data.rawAndMixChans)
        return nextMerge(data, chan);
    const TarvoTechChannel* const channel = data.technique.GetChan(chan);
    return channel && channel->Sister() ? channel->Sister()->Chan() : nextChan(data, chan);
}

std::vector<int> channelsOfType(const DataSetFacts& data, ChanType type)
{
    std::vector<int> chans;
    // The result is in ascending order, which DriveGroups relies on for its first and last
    // channel. Layer and merge channels are never looked at.
    for (int chan = 0; chan < data.rawAndMixChans; ++chan)
        if (const TarvoTechChannel* const channel = data.technique.GetChan(chan); channel && channel->Type() == type)
            chans.push_back(chan);
    return chans;
}

/// A multi-drive technique's channels of the head channel's kind, absolute or reflection, and those of the other kind.
struct DriveGroups {
    int head;
    std::vector<int> own, other;

    /// None when the head channel is of neither kind.
    static std::optional<DriveGroups> around(int head, const DataSetFacts& data)
    {
        // Starts by taking the head for an absolute channel and swaps the groups if it turns out
        // to be a reflection channel. The final count rejects a head in neither group, so `own` is
        // never empty afterwards.
        DriveGroups groups{head, channelsOfType(data, ChanType::MultiDriveAbsolute),
                           channelsOfType(data, ChanType::MultiDriveReflection)};
        if (std::ranges::count(groups.other, head) > 0)
            groups.own.swap(groups.other);
        return std::ranges::count(groups.own, head) > 0 ? std::optional(groups) : std::nullopt;
    }

    [[nodiscard]] int next(int step) const
    {
        // The search cannot miss, since `around` only hands out groups whose `own` holds the head.
        // With own = {0, 1, 4} and head 4, a step of +1 wraps to 0.
        const auto position = static_cast<int>(std::ranges::find(own, head) - own.begin());
        return own[wrapped(position + step, static_cast<int>(own.size()))];
    }

    /// The channel on the second or third plane. A head channel that is alone borrows from the other kind.
    [[nodiscard]] int companion(std::size_t distance) const
    {
        // With own = {4} and other = {0, 1}, distances 1 and 2 give 0 and 1. If the other kind has
        // too few channels, the lone head is its own companion.
        return own.size() == 1 && other.size() >= distance ? other[distance - 1] : next(static_cast<int>(distance));
    }

    [[nodiscard]] int stepped(int step, bool headIsMix) const
    {
        // Going up, a group ends at its mix channel; going down, at its first channel. Only there
        // does a step cross to the other kind, entering it at the front or the back respectively.
        // Elsewhere it moves within the group.
        const bool atEnd = own.size() == 1 || (step > 0 && headIsMix) || (step < 0 && head == own.front());
        if (other.empty() || !atEnd)
            return next(step);
        return step > 0 ? other.front() : other.back();
    }
};

/// What goes with a multi-drive merge: the other merge, or else the merge's own reflection channel.
std::optional<int> besideMultiDriveMerge(const DataSetFacts& data, int head)
{
    // The merges' own numbering, from 0: with 6 raw and mix channels and a layer channel, head 7
    // is merge 0. A negative result means that the head is no merge.
    const int merge = head - data.rawAndMixChans - (data.hasLayerChan ? 1 : 0);
    if (merge < 0 || !data.technique.layout().isMultiDrive())
        return std::nullopt;
    if (data.mergeChans > 1)
        return merge == 0 ? head + 1 : head - 1;
    const std::vector<int> reflection = channelsOfType(data, ChanType::MultiDriveReflection);
    if (merge < std::ssize(reflection))
        return reflection[merge];
    // Without a reflection channel to pair with, the merge is shown beside itself.
    return reflection.size() == 1 ? reflection.front() : head;
}

} // namespace

bool ShownChannels::IsAbsDiffMultiDrivePlusMixMultiDispMode(const DataSetFacts& data)
{
    const TarvoTechnique& technique = data.technique;
    // During acquisition the display mode alone decides; review also demands a multi-drive layout
    // with an active mix.
    if (data.acquiring)
        return showsThreeLiss(validateAcquireDisplayMode(technique));
    return technique.layout().isMultiDrive() && technique.MixActive() &&
           showsThreeLiss(validateReviewDisplayMode(technique));
}

bool ShownChannels::showsMergeDisplay(const DataSetFacts& data)
{
    return data.acquiring ? validateAcquireDisplayMode(data.technique) == Acq::ARRAY_MERGE_DISPLAY
                          : validateReviewDisplayMode(data.technique) == Review::ARRAY_MERGE_DISPLAY;
}

bool ShownChannels::showsWeldProbeInfo(const DataSetFacts& data)
{
    return isWeld(data.technique) && validateReviewDisplayMode(data.technique) == Review::WATERFALL_PROBEINFO;
}

int ShownChannels::validatedHeadChan(const DataSetFacts& data)
{
    // Only this range correction is written back to head_chan. The substitutions below affect just
    // the answer, so the operator's choice returns when the display mode changes again.
    if (head_chan >= data.NumChans())
        head_chan = 0;
    else if (head_chan < 0)
        head_chan = data.NumChans() - 1;

    const bool onLayerChan = data.hasLayerChan && head_chan == data.rawAndMixChans;
    if (onLayerChan && ((data.measuring && !data.acquiring) || IsAbsDiffMultiDrivePlusMixMultiDispMode(data)))
        return 0;

    if (showsMergeDisplay(data)) {
        if (isWeld(data.technique))
            return weldArray.merge;
        if (head_chan >= data.rawAndMixChans)
            return head_chan;
        // Two neighbouring channels share a merge: with 8 raw and mix channels, heads 4 and 5 both
        // give 8 + 2 = 10. SecondaryChan and TertiaryChan undo this and get 4 and 5 back.
        return data.rawAndMixChans + head_chan / 2;
    }
    if (data.acquiring)
        return acquiringHead(data);
    return showsWeldProbeInfo(data) ? counterpart(head_chan, weldCrossCoils, weldArray) : head_chan;
}

int ShownChannels::acquiringHead(const DataSetFacts& data)
{
    const Acq mode = validateAcquireDisplayMode(data.technique);
    const bool showsPair = showsSameFreqPair(mode) || showsDiffFreqPair(mode);
    if (isWeld(data.technique)) {
        // This mode shows the cross coils; the other acquisition modes show the array, and the
        // pair modes always begin at its axial channel.
        if (mode == Acq::BUTT_LISS_STRIP)
            return counterpart(head_chan, weldArray, weldCrossCoils);
        return showsPair ? weldArray.axial : counterpart(head_chan, weldCrossCoils, weldArray);
    }

    // Pairs of the same frequency start at an even channel, so head 5 becomes 4.
    const int head = showsSameFreqPair(mode) ? 2 * (head_chan / 2) : head_chan;
    // A single merge has no partner to form a pair with, so the pair modes fall back to channel 0.
    const bool isLoneMerge = head >= data.rawAndMixChans && data.mergeChans < 2;
    return showsPair && isLoneMerge ? 0 : head;
}

int ShownChannels::incDecHeadChan(const DataSetFacts& data, int step)
{
    // Stores the result, so that the next query or step continues from it.
    head_chan = steppedHead(data, step);
    return head_chan;
}

int ShownChannels::steppedHead(const DataSetFacts& data, int step)
{
    const int head = validatedHeadChan(data);
    if (IsAbsDiffMultiDrivePlusMixMultiDispMode(data)) {
        const auto groups = DriveGroups::around(head, data);
        return groups ? groups->stepped(step, isMix(data, head)) : 0;
    }

    if (data.acquiring) {
        const Acq mode = validateAcquireDisplayMode(data.technique);
        const int firstMerge = data.rawAndMixChans;
        if (isWeld(data.technique)) {
            // These modes have a single possible head on a weld array, so a step changes nothing.
            if (mode == Acq::ARRAY_MERGE_DISPLAY || showsSameFreqPair(mode))
                return head;
            const WeldChannels set = mode == Acq::BUTT_LISS_STRIP ? weldCrossCoils : weldArray;
            return stepWithin(set, head, step, MergeValid(data.technique));
        }
        // Cycles among the merges only: with firstMerge 8 and 4 merges, a step up from 11 gives 8.
        if (mode == Acq::ARRAY_MERGE_DISPLAY)
            return firstMerge + wrapped(head + step - firstMerge, data.mergeChans);
        // Moves by whole pairs. A lone merge is left out of the cycle: with 4 raw and mix
        // channels, a step up from 2 gives 0 with one merge, but 4 with two.
        if (showsSameFreqPair(mode))
            return wrapped(head + (step >= 0 ? 2 : -2), data.mergeChans < 2 ? firstMerge : data.NumChans());
    }
    return showsWeldProbeInfo(data) ? stepWithin(weldArray, head, step, MergeValid(data.technique))
                                    : wrapped(head + step, data.NumChans());
}

ShownChannels::Companion ShownChannels::SecondaryChan(const DataSetFacts& data)
{
    const int head = validatedHeadChan(data);
    if (showsMergeDisplay(data))
        return {2 * (head - data.rawAndMixChans), true};
    if (!IsAbsDiffMultiDrivePlusMixMultiDispMode(data))
        return {data.acquiring ? acquiringSecondary(data, head) : reviewSecondary(data, head)};

    if (const auto groups = DriveGroups::around(head, data))
        return {groups->companion(1)};
    // Reached when the head is neither an absolute nor a reflection channel, such as a merge.
    return {besideMultiDriveMerge(data, head).value_or(acquiringSecondary(data, head))};
}

int ShownChannels::reviewSecondary(const DataSetFacts& data, int head)
{
    const bool headAlone = isOneOf(validateReviewDisplayMode(data.technique), Review::BUTT_LISS_STRIP,
                                   Review::SWEEP_NO_WATERFALL, Review::SWEEP_NO_LISS_NO_WATERFALL);
    // Giving the head itself means that there is no separate second channel.
    return headAlone ? head : sisterOrNext(data, head);
}

int ShownChannels::acquiringSecondary(const DataSetFacts& data, int head)
{
    const TarvoTechnique& technique = data.technique;
    const Acq mode = validateAcquireDisplayMode(technique);
    if (mode == Acq::DUAL_HORZ_WATERFALL_CSCAN || showsThreeLiss(mode))
        return isWeld(technique) ? stepWithin(weldArray, head, +1, MergeValid(technique)) : nextChan(data, head);
    if (showsSameFreqPair(mode))
        return sisterOrNext(data, head);
    if (!showsDiffFreqPair(mode))
        return head;
    if (head >= data.rawAndMixChans)
        return nextMerge(data, head);
    // Skips all channels of the head's frequency. With two per frequency and 6 raw and mix
    // channels, 1 gives 3, and 5 wraps to 1 without touching the merges.
    const int chansPerFreq = technique.NumFreqs() > 1 && MultiChanPerFreqValid(technique) ? 2 : 1;
    return wrapped(head + chansPerFreq, data.rawAndMixChans);
}

ShownChannels::Companion ShownChannels::TertiaryChan(const DataSetFacts& data)
{
    const int head = validatedHeadChan(data);
    if (showsMergeDisplay(data))
        return {2 * (head - data.rawAndMixChans) + 1, true};
    if (IsAbsDiffMultiDrivePlusMixMultiDispMode(data))
        if (const auto groups = DriveGroups::around(head, data))
            return {groups->companion(2)};
    return {wrapped(head + 2, data.NumChans())};
}

void ShownChannels::MoveHeadToMixIfAvailable(const DataSetFacts& data)
{
    if (data.technique.NumMixChans() == 0)
        return;
    const int head = validatedHeadChan(data);
    // A raw head goes to the first index after the raw channels, and a mix head stays. A head
    // beyond the mix channels moves to the last channel if a merge is active.
    if (head < data.rawAndMixChans && !isMix(data, head))
        head_chan = data.technique.NumRawChans();
    else if (head >= data.rawAndMixChans && data.technique.MergeActive())
        head_chan = data.NumChans() - 1;
}

void ShownChannels::MoveHeadToMergeIfAvailable(const DataSetFacts& data)
{
    // A head already past the raw and mix channels stays where it is, and nothing happens when no
    // channel lies beyond them.
    if (validatedHeadChan(data) < data.rawAndMixChans && data.NumChans() > data.rawAndMixChans)
        head_chan = data.rawAndMixChans;
}

void ShownChannels::forceArrayChanIfButtWeld(const TarvoTechnique& technique)
{
    // Changes the stored head itself, whereas validatedHeadChan converts only its answer.
    if (isWeld(technique))
        head_chan = counterpart(head_chan, weldCrossCoils, weldArray);
}
