#pragma once

#include "CoreTarvik/Model/DepthCurveSettings.h"
#include "CoreTarvik/Model/Display/DisplayTypes.h"
#include "CoreTarvik/Model/FilterSettings.h"
#include "CoreTarvik/Model/Technique/TechniqueTypes.h"
#include "CoreTarvik/Model/Tracked.h"

class TarvoTechnique;

/// One raw or mix channel of a technique, which announces the channel's changes as its own.
/// The technique makes and destroys channels whenever its layout changes: keep the number or a `QPointer`.
class TarvoTechChannel : public QObject {
public:
    using Curves = DepthCurveSettings;

    TarvoTechChannel(TarvoTechnique& owner, int chan) : owner(owner), chan(chan) {}

    [[nodiscard]] TarvoTechnique& TechParent() const { return owner; }
    /// Its place among the raw channels and then the mixes.
    [[nodiscard]] int Chan() const { return chan; }
    [[nodiscard]] bool IsMix() const { return *is_mix; }
    [[nodiscard]] bool Editing() const;

    /// The channel that shares its frequency, or null.
    [[nodiscard]] TarvoTechChannel* Sister() const;
    /// The sources of a mix; null for a raw channel.
    [[nodiscard]] TarvoTechChannel* ParentPri() const;
    [[nodiscard]] TarvoTechChannel* ParentSec() const;

    // A mix gives these of its first source.
    [[nodiscard]] int Freq() const { return *source().freq; }     ///< Hz
    [[nodiscard]] float Drive() const { return *source().drive; } ///< V
    [[nodiscard]] ChanType Type() const { return *source().type; }
    [[nodiscard]] int NumCoils() const { return source().numcoils; }
    /// The frequency of a mix's second source; 0 for a raw channel.
    [[nodiscard]] int Freq2() const;
    void setFreq(int hz);
    void setDrive(float volts) { update(drive, volts); }
    void setType(ChanType value) { update(type, value); }

    /// False for a conductivity channel, whose alarm and curves then read as off.
    [[nodiscard]] bool FilterAndAlarmsAllowed() const { return filter_and_alarms_allowed; }
    [[nodiscard]] const FilterSettings& Filters() const { return filters; }
    void assignFilterParams(const FilterSettings& settings);

    /// The values are those of `ChannelSettings`.
    [[nodiscard]] int AlarmState() const { return filter_and_alarms_allowed ? *alarm_state : 0; }
    [[nodiscard]] int AlarmType() const { return *alarm_type; }
    void setAlarmState(int state) { update(alarm_state, state); }
    void setAlarmType(int value) { update(alarm_type, value); }

    // There is one depth curve for percent and one for all the length units.
    [[nodiscard]] Curves::CurveState CurveState(DepthUnit unit) const;
    [[nodiscard]] Curves::CurveType CurveType(DepthUnit unit) const { return curve(unit).type; }
    [[nodiscard]] Curves::CurveMode CurveMode(DepthUnit unit) const { return curve(unit).mode; }
    void setCurveState(DepthUnit unit, Curves::CurveState state);
    void setCurveType(DepthUnit unit, Curves::CurveType value);
    void setCurveMode(DepthUnit unit, Curves::CurveMode mode);
    [[nodiscard]] Curves::CurveState LenCurveState() const { return CurveState(DepthUnit::MM); }
    [[nodiscard]] Curves::CurveType LenCurveType() const { return len_curve->type; }
    [[nodiscard]] Curves::CurveMode LenCurveMode() const { return len_curve->mode; }
    [[nodiscard]] Curves::CurveState PctCurveState() const { return CurveState(DepthUnit::PCT); }
    [[nodiscard]] Curves::CurveType PctCurveType() const { return pct_curve->type; }
    [[nodiscard]] Curves::CurveMode PctCurveMode() const { return pct_curve->mode; }

    // What differs from the stored technique.
    [[nodiscard]] bool Modified() const;
    [[nodiscard]] bool FreqModified() const { return freq.modified(); }
    [[nodiscard]] bool DriveModified() const { return drive.modified(); }
    [[nodiscard]] bool TypeModified() const { return type.modified(); }
    [[nodiscard]] bool IsMixModified() const { return is_mix.modified(); }
    [[nodiscard]] bool AlarmStateModified() const { return alarm_state.modified() || alarm_type.modified(); }
    [[nodiscard]] bool CurveStateModified() const { return len_curve.modified() || pct_curve.modified(); }
    [[nodiscard]] bool FiltersModified() const { return filters.Modified(); }

private:
    friend class TechniqueChannels;

    struct CurveChoice {
        Curves::CurveState state = Curves::CurveState::Off;
        Curves::CurveType type = Curves::CurveType::Velmar;
        Curves::CurveMode mode = Curves::CurveMode::BestFit;

        bool operator==(const CurveChoice&) const = default;
    };

    template <class T>
    void update(Tracked<T>& setting, T value)
    {
        if (setting.set(value))
            announce();
    }

    void announce();
    [[nodiscard]] const TarvoTechChannel& source() const;
    [[nodiscard]] const CurveChoice& curve(DepthUnit unit) const;
    void setCurve(DepthUnit unit, CurveChoice choice);

    /// Visits a pointer to each tracked member.
    static void forEachSetting(const auto& visit);
    void assign(const TarvoTechChannel& other, bool withTwins);
    void markSaved();
    void saveTo(Utilities::XmlWriter& writer) const;
    /// Old files give the continuous-nulling filter as a frequency, which `samplesPerSecond` turns into a length.
    void loadFrom(const Utilities::XmlElement& element, int samplesPerSecond);

    TarvoTechnique& owner;
    int chan;
    int numcoils = 1;
    bool filter_and_alarms_allowed = true;
    Tracked<int> freq{100'000};
    Tracked<float> drive{19};
    Tracked<ChanType> type{ChanType::Abs};
    Tracked<bool> is_mix;
    Tracked<int> alarm_state, alarm_type;
    Tracked<CurveChoice> len_curve, pct_curve;
    FilterSettings filters;
};
