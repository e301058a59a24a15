/*
 * Owns the raw and mix channels of a technique and reshapes them when its layout changes, while
 * keeping the settings of channels that survive. rebuild serves a new probe or mode and resize a
 * new number of frequencies or multi-drive configuration; mixes are brought into line separately
 * by updateMixes, which reads the raw channels and so has to run after them. Channels that resize
 * removes wait in a cache, from whose back they are restored, so the order in which they enter it
 * decides which returns first. rebuild and assign empty that cache, since its channels belong to
 * the former layout.
 */
#include "CoreTarvik/Model/Technique/TechniqueChannels.h"

#include "Utilities/Xml/XmlElement.h"

namespace {

TarvoTechChannel* at(const TechChannelList& list, int index)
{
    return index >= 0 && index < std::ssize(list) ? list[index].get() : nullptr;
}

/// The type of the third and last channel, in the configurations that have three.
std::optional<ChanType> thirdChannelOf(MultiDriveConfigMode multiDrive)
{
    switch (multiDrive) {
    case MultiDriveConfigMode::ABA: return ChanType::MultiDriveReflection;
    case MultiDriveConfigMode::ABB: return ChanType::MultiDriveAbsolute;
    default: return std::nullopt;
    }
}

/// Hz
int lowestFrequencyOf(ProbeType probe)
{
    return probe == ProbeType::SurfaceArray ? 100 : 5;
}

} // namespace

TarvoTechChannel* TechniqueChannels::rawAt(int index) const
{
    return at(raws, index);
}

TarvoTechChannel* TechniqueChannels::mixAt(int index) const
{
    return at(mixed, index);
}

TarvoTechChannel& TechniqueChannels::append(TechChannelList& list)
{
    // The number given here is only the place in its own list; renumber later makes mix numbers
    // follow on from the raw ones.
    return *list.emplace_back(std::make_unique<TarvoTechChannel>(*owner, static_cast<int>(list.size())));
}

TarvoTechChannel& TechniqueChannels::appendCopyOf(const TarvoTechChannel& original)
{
    append(raws).assign(original, true);
    return last();
}

void TechniqueChannels::renumber()
{
    int chan = 0;
    for (const TechChannelList* const list : {&raws, &mixed})
        for (const auto& channel : *list)
            channel->chan = chan++;
}

void TechniqueChannels::rebuild(const ChannelLayout& layout, bool isConductivity)
{
    cache.clear();
    // Two channels on the first frequency would hide the second one from a layout with one channel
    // for each frequency. Dropping the second channel turns f1, f1, f2, f2 into f1, f2, f2, and
    // cutting that to two leaves f1 and f2.
    const bool leavesMultiDrive = !layout.isMultiDrive() && raws[0]->Type() == ChanType::MultiDriveReflection;
    if (leavesMultiDrive && rawCount() > 1 && raws[0]->Freq() == raws[1]->Freq())
        raws.erase(raws.begin() + 1);
    fillTo(layout);
    renumber();

    const bool measuresConductivity =
        layout.probe == ProbeType::Conductivity || (layout.probe == ProbeType::Pencil && isConductivity);
    // Runs upwards because a channel that follows takes its frequency, and in multi-drive its
    // drive, from the one before, which must be settled by then.
    for (int i = 0; i < rawCount(); ++i) {
        TarvoTechChannel& channel = *raws[i];
        channel.type.set(layout.typeOf(i));
        channel.numcoils = layout.coilsOf(i);
        channel.filter_and_alarms_allowed = !measuresConductivity;
        if (layout.followsPrevious(i))
            channel.setFreq(raws[i - 1]->Freq());
        if (layout.followsPrevious(i) && layout.isMultiDrive())
            channel.drive.set(raws[i - 1]->Drive());
    }
}

/// New channels of the first frequency copy the first channel. Those of a later one copy the last channel, or the first
/// at half its frequency when there was only one frequency.
void TechniqueChannels::fillTo(const ChannelLayout& layout)
{
    const int count = layout.rawCount();
    if (rawCount() >= count)
        return raws.resize(count);

    // The reference is to the channel itself, not to its slot in the vector, so it stays valid
    // while the vector grows. The list must not be empty here.
    const TarvoTechChannel& first = *raws.front();
    // Looked up before the loop, since last() changes with every channel added.
    const TarvoTechChannel* const second = last().Freq() != first.Freq() ? &last() : nullptr;
    const int perFreq = count > layout.numFreqs ? 2 : 1;
    while (rawCount() < count) {
        if (rawCount() < perFreq)
            appendCopyOf(first);
        else if (second)
            appendCopyOf(*second);
        else
            appendCopyOf(first).setFreq(first.Freq() / 2);
    }
}

void TechniqueChannels::updateMixes(const ChannelLayout& layout, bool mixing)
{
    // Four raw channels give two mixes; two or three give one.
    const int count = mixing ? rawCount() / 2 : 0;
    mixed.resize(std::min(count, mixCount()));
    while (mixCount() < count)
        append(mixed).is_mix.set(true);
    renumber();
    for (int i = 0; i < count; ++i)
        if (const TarvoTechChannel* const source = rawAt(layout.firstSourceOf(i)))
            mixed[i]->type.set(source->Type());
}

void TechniqueChannels::resize(const ChannelLayout& from, int numFreqs, MultiDriveConfigMode multiDrive)
{
    // `from` is the layout before the change, while the other arguments describe the one to reach.
    // A layout counts as having pairs by its actual channels, or because it is multi-drive, where
    // A_B may hold one channel for each frequency.
    const bool hasPairs = rawCount() >= 2 * from.numFreqs || from.isMultiDrive();
    const std::optional<ChanType> third = hasPairs ? thirdChannelOf(multiDrive) : std::nullopt;
    const bool paired = hasPairs && multiDrive != MultiDriveConfigMode::A_B;
    const int count = third ? 3 : paired ? 2 * numFreqs : numFreqs;

    if (from.isMultiDrive() && rawCount() == 3)
        resizeTriple(numFreqs, third);
    else if (rawCount() > count)
        shrinkTo(count, third);
    else if (rawCount() < count)
        growTo(count, from, paired, third);
    renumber();
}

void TechniqueChannels::resizeTriple(int numFreqs, std::optional<ChanType> third)
{
    const bool endsInAbsolute = last().Type() == ChanType::MultiDriveAbsolute;
    if (third) {
        // The cached channel is the one that the other triple has in third place, so the two trade
        // places. With nothing cached the channel stays and only its type changes.
        if (last().Type() != *third && !swapWithCache())
            last().type.set(*third);
    } else if (numFreqs == 2) {
        // Back to four channels: the missing one comes from the cache, or is a copy of the third
        // with the opposite type. It takes the third one's frequency, and a swap restores the
        // order of reflection before absolute.
        if (!restoreFromCache())
            appendCopyOf(last()).type.set(endsInAbsolute ? ChanType::MultiDriveReflection
                                                         : ChanType::MultiDriveAbsolute);
        last().setFreq(raws[2]->Freq());
        if (endsInAbsolute)
            std::swap(raws[2], raws[3]);
    } else {
        // The reflection channel must end up at the back of the cache, because growTo restores
        // from there and needs it before the absolute one.
        transferToCache(endsInAbsolute ? End::Front : End::Back);
    }
}

void TechniqueChannels::shrinkTo(int count, std::optional<ChanType> third)
{
    cache.clear();
    while (rawCount() > count) {
        // Going from four channels to two stores the fourth and then the third, so that they come
        // back as third and then fourth.
        transferToCache(End::Back);
        // For ABB the reflection channel left in third place is exchanged for the absolute one
        // just stored.
        if (third && last().Type() != *third)
            swapWithCache();
    }
}

void TechniqueChannels::growTo(int count, const ChannelLayout& from, bool paired, std::optional<ChanType> third)
{
    // A pair comes back whole or not at all.
    if (paired && !from.isMultiDrive() && cache.size() != 2)
        cache.clear();
    const bool hadCached = !cache.empty();

    while (rawCount() < count) {
        const bool secondOfPair = third == ChanType::MultiDriveAbsolute || rawCount() == 3;
        if (!restoreFromCache()) {
            // After a restored channel, a missing partner is copied from it and keeps its
            // frequency. Otherwise the model is a channel of the first frequency, the absolute one
            // for an absolute channel, at half the frequency: 1000 Hz gives 500, but 150 Hz on an
            // array gives 100, not 75.
            const TarvoTechChannel& model = hadCached ? last() : *raws[secondOfPair && rawCount() > 1 ? 1 : 0];
            appendCopyOf(model);
            if (!hadCached)
                last().setFreq(std::max(lowestFrequencyOf(from.probe), model.Freq() / 2));
        }
        const ChanType wanted = secondOfPair ? ChanType::MultiDriveAbsolute : ChanType::MultiDriveReflection;
        if (paired && from.isMultiDrive() && last().Type() != wanted) {
            swapWithCache();
            last().type.set(wanted);
        }
    }
}

void TechniqueChannels::transferToCache(End end)
{
    cache.insert(end == End::Front ? cache.begin() : cache.end(), std::move(raws.back()));
    raws.pop_back();
}

bool TechniqueChannels::restoreFromCache()
{
    if (cache.empty())
        return false;
    raws.push_back(std::move(cache.back()));
    cache.pop_back();
    return true;
}

bool TechniqueChannels::swapWithCache()
{
    if (cache.empty())
        return false;
    // Stored at the front so that the restore, which takes from the back, brings another channel
    // and not the same one.
    transferToCache(End::Front);
    return restoreFromCache();
}

void TechniqueChannels::replace(std::span<const int> frequencies, const Excitation& excitation)
{
    *this = TechniqueChannels(*owner);
    for (const int frequency : frequencies) {
        TarvoTechChannel& channel = append(raws);
        channel.freq.set(frequency);
        channel.drive.set(excitation.drive);
        channel.type.set(excitation.type);
        channel.filter_and_alarms_allowed = excitation.filterAndAlarmsAllowed;
        channel.filters = excitation.filters;
        channel.markSaved();
    }
}

void TechniqueChannels::assign(const TechniqueChannels& other, bool withTwins)
{
    cache.clear();
    for (const auto& [own, theirs] : {std::pair(&raws, &other.raws), std::pair(&mixed, &other.mixed)}) {
        // Channels that both sides have are assigned in place, so pointers to them stay valid.
        // Surplus ones go, and new ones always take the twins as well.
        own->resize(std::min(own->size(), theirs->size()));
        for (std::size_t i = 0; i < theirs->size(); ++i) {
            const bool isNew = i == own->size();
            (isNew ? append(*own) : *own->at(i)).assign(*theirs->at(i), withTwins || isNew);
        }
    }
    renumber();
}

bool TechniqueChannels::modified() const
{
    return std::ranges::any_of(raws, &TarvoTechChannel::Modified) ||
           std::ranges::any_of(mixed, &TarvoTechChannel::Modified);
}

void TechniqueChannels::markSaved()
{
    std::ranges::for_each(raws, &TarvoTechChannel::markSaved);
    std::ranges::for_each(mixed, &TarvoTechChannel::markSaved);
}

void TechniqueChannels::saveTo(Utilities::XmlWriter& writer) const
{
    for (const TechChannelList* const list : {&raws, &mixed})
        for (const auto& channel : *list)
            channel->saveTo(writer);
}

void TechniqueChannels::loadFrom(const Utilities::XmlElement& technique, const ReadContext& context)
{
    for (const Utilities::XmlElement* const element : technique.findAll("TarvoTechChannel")) {
        auto channel = std::make_unique<TarvoTechChannel>(*owner, 0);
        channel->loadFrom(*element, context.samplesPerSecond);
        // Counts the channels read so far, raw and mix, so this is the channel's place in the
        // file.
        channel->numcoils = context.layout.coilsOf(rawCount() + mixCount());
        channel->filter_and_alarms_allowed = context.layout.probe == ProbeType::SurfaceArray || !context.isConductivity;
        (channel->IsMix() ? mixed : raws).push_back(std::move(channel));
    }
    // Also drops mixes that were read when mixing is off, adds missing ones and numbers all
    // channels, which were created as 0.
    updateMixes(context.layout, context.mixing);
    if (!fits(context.layout))
        throw Base::CorruptData("the channels do not fit the technique");
}

bool TechniqueChannels::fits(const ChannelLayout& layout) const
{
    for (int i = 0; i < rawCount(); ++i)
        if (layout.sisterOf(i, false, rawCount()) >= rawCount())
            return false;
    for (int i = 0; i < mixCount(); ++i)
        if (layout.sisterOf(i, true, rawCount()) >= mixCount() || layout.secondSourceOf(i, rawCount()) >= rawCount())
            return false;
    return rawCount() >= layout.numFreqs;
}
