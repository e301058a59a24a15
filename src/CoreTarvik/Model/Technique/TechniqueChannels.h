#pragma once

#include "CoreTarvik/Model/TarvoTechChannel.h"
#include "CoreTarvik/Model/Technique/ChannelLayout.h"

#include <deque>
#include <memory>
#include <span>
#include <vector>

using TechChannelList = std::vector<std::unique_ptr<TarvoTechChannel>>;

/// A technique's raw and mix channels, kept in step with its layout. Nothing here announces a change.
/// Sisters and mix sources are looked up, never stored, so none can outlive its channel.
class TechniqueChannels {
public:
    explicit TechniqueChannels(TarvoTechnique& owner) : owner(&owner) {}

    [[nodiscard]] const TechChannelList& raw() const { return raws; }
    [[nodiscard]] const TechChannelList& mixes() const { return mixed; }
    [[nodiscard]] int rawCount() const { return static_cast<int>(raws.size()); }
    [[nodiscard]] int mixCount() const { return static_cast<int>(mixed.size()); }

    /// Null where there is none.
    [[nodiscard]] TarvoTechChannel* rawAt(int index) const;
    [[nodiscard]] TarvoTechChannel* mixAt(int index) const;

    /// Makes the raw channels those of the layout, keeping what settings it can.
    void rebuild(const ChannelLayout& layout, bool isConductivity);
    /// Goes to another number of frequencies or multi-drive configuration. Channels that leave are kept, and come back
    /// with their settings.
    void resize(const ChannelLayout& from, int numFreqs, MultiDriveConfigMode multiDrive);
    void updateMixes(const ChannelLayout& layout, bool mixing);

    struct Excitation {
        float drive;
        ChanType type;
        bool filterAndAlarmsAllowed = true;
        FilterSettings filters;
    };
    /// Replaces every channel by one raw channel of one coil for each frequency.
    void replace(std::span<const int> frequencies, const Excitation& excitation);

    void assign(const TechniqueChannels& other, bool withTwins);
    [[nodiscard]] bool modified() const;
    void markSaved();

    void saveTo(Utilities::XmlWriter& writer) const;

    struct ReadContext {
        ChannelLayout layout;
        bool mixing;
        bool isConductivity;
        int samplesPerSecond;
    };
    /// Reads the channels in a technique's element into empty lists. Throws `Base::CorruptData`, also when they do not
    /// fit the layout.
    void loadFrom(const Utilities::XmlElement& technique, const ReadContext& context);

private:
    enum class End { Front, Back };

    [[nodiscard]] TarvoTechChannel& last() const { return *raws.back(); }
    TarvoTechChannel& append(TechChannelList& list);
    TarvoTechChannel& appendCopyOf(const TarvoTechChannel& original);
    void renumber();
    void fillTo(const ChannelLayout& layout);
    [[nodiscard]] bool fits(const ChannelLayout& layout) const;

    void transferToCache(End end);
    bool restoreFromCache();
    bool swapWithCache();
    void resizeTriple(int numFreqs, std::optional<ChanType> third);
    void shrinkTo(int count, std::optional<ChanType> third);
    void growTo(int count, const ChannelLayout& from, bool paired, std::optional<ChanType> third);

    TarvoTechnique* owner;
    TechChannelList raws;
    TechChannelList mixed;
    std::deque<std::unique_ptr<TarvoTechChannel>> cache;
};
