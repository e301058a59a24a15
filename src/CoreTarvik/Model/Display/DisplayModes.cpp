/*
 * Remembers an acquire mode and a review mode for each kind of inspection and checks them against
 * the technique when they are asked for. A technique is condensed into Traits, the two suits
 * tables decide which modes fit it, and stepped walks the enum to the next one that does. A stored
 * mode can stop fitting when the technique changes, so the validate methods step on before they
 * return. A force swaps in another mode and puts the old one in a single slot, one for acquire and
 * one for review, from which the matching unforce restores it.
 */
#include "CoreTarvik/Model/Display/DisplayModes.h"

#include "CoreTarvik/Model/OneOf.h"
#include "CoreTarvik/Model/TarvoTechnique.h"
#include "Utilities/Text/EnumNames.h"

using Acq = AcqDisplayMode;
using Review = ReviewDisplayMode;

namespace {

/// What decides whether a display mode suits a technique.
struct Traits {
    // The flags below are derived from app, and array from weld as well, so app has to stay
    // declared first and weld before array.
    explicit Traits(const TarvoTechnique& technique)
        : app(DisplayModes::DetermineAppMode(technique)), multiFreq(DisplayModes::MultiFreqValid(technique)),
          paired(DisplayModes::MultiChanPerFreqValid(technique)), merge(DisplayModes::MergeValid(technique)),
          channels(technique.NumRawAndMixChans())
    {
    }

    AppMode app;
    bool multiFreq, paired, merge;
    int channels;

    bool weld = app == AppMode::BUTT_ARRAY;
    bool array = weld || app == AppMode::ARRAY;
    bool rotating = app == AppMode::ROTATING;
    bool pencil = app == AppMode::PENCIL_BOBBIN;
    bool conductivity = app == AppMode::CONDUCTIVITY_COATING_THICKNESS;
};

bool suits(Acq mode, const Traits& is)
{
    // Channel pairs within one frequency take precedence over pairs of frequencies. A technique
    // with two frequencies that is also paired gets the SAME_FREQ modes and none of the DIFF_FREQ
    // ones.
    const bool twoFreqsOnly = is.multiFreq && !is.paired;
    switch (mode) {
    case Acq::HORZ_WATERFALL_CSCAN: return is.array || is.rotating;
    case Acq::HORZ_WATERFALL_LISS:
    case Acq::SWEEP:
    case Acq::SWEEP_NO_WATERFALL:
    case Acq::SWEEP_LISS_ONLY:
    case Acq::SWEEP_STRIP_ONLY: return is.rotating;
    case Acq::LISS_STRIP: return is.pencil || is.rotating;
    case Acq::LISS_ONLY: return is.pencil || is.conductivity;
    case Acq::BUTT_LISS_STRIP: return is.weld;
    case Acq::DUAL_HORZ_WATERFALL_CSCAN: return is.array && (is.multiFreq || is.paired);
    case Acq::ARRAY_MERGE_DISPLAY: return is.array && is.merge;
    case Acq::DUAL_VERT_WATERFALL_DUAL_CSCAN_SAME_FREQ: return is.array && is.paired;
    case Acq::DUAL_VERT_WATERFALL_DUAL_CSCAN_DIFF_FREQ: return is.array && twoFreqsOnly;
    case Acq::DUAL_VERT_WATERFALL_DUAL_LISS: return is.rotating && (is.multiFreq || is.paired);
    // The counterpart of the dual waterfalls: it fits where there is nothing to pair. A surface
    // array gets here in absolute drive with one frequency, since its other drives count as
    // paired.
    case Acq::VERT_WATERFALL: return is.array && !is.multiFreq && !is.paired;
    case Acq::DUAL_WATERFALL_SAME_FREQ: return (is.array || is.rotating) && is.paired;
    case Acq::DUAL_WATERFALL_DIFF_FREQ: return (is.array || is.rotating) && twoFreqsOnly;
    case Acq::DUAL_LISS_DUAL_STRIP_SAME_FREQ: return is.pencil && is.paired;
    case Acq::DUAL_LISS_DUAL_STRIP_DIFF_FREQ: return is.pencil && twoFreqsOnly;
    case Acq::BARCHART:
    case Acq::BARCHART_LISS: return is.conductivity;
    case Acq::SWEPT_FREQ: return is.app == AppMode::SWEPT_FREQ;
    case Acq::HORZ_STRIP_CSCAN_THREE_LISS: return is.rotating && is.channels > 2;
    case Acq::HORZ_STRIP_THREE_LISS: return is.pencil && is.channels > 2;
    // A mode without a case suits no technique, so neither stepping nor a default can select it. A
    // new mode needs a case here to become reachable.
    default: return false;
    }
}

// Stands apart from the acquire table because the two enums share names but not rules: LISS_STRIP
// also suits conductivity here, and the dual strip asks for more than one channel instead of a
// pairing.
bool suits(Review mode, const Traits& is)
{
    switch (mode) {
    case Review::LISS_STRIP: return is.pencil || is.rotating || is.conductivity;
    case Review::SWEEP:
    case Review::SWEEP_NO_WATERFALL:
    case Review::SWEEP_NO_LISS_NO_WATERFALL: return is.rotating;
    case Review::HORZ_WATERFALL_CSCAN:
    case Review::HORZ_WATERFALL_CSCAN_LISS:
    case Review::HORZ_WATERFALL_LISS: return is.array || is.rotating;
    case Review::ARRAY_MERGE_DISPLAY: return is.array && is.merge;
    case Review::BARCHART_LISS_STRIP: return is.conductivity;
    case Review::SWEPT_FREQ: return is.app == AppMode::SWEPT_FREQ;
    case Review::HORZ_STRIP_CSCAN_THREE_LISS: return is.rotating && is.channels > 2;
    case Review::HORZ_STRIP_THREE_LISS: return is.pencil && is.channels > 2;
    case Review::DUAL_LISS_DUAL_STRIP: return (is.pencil || is.rotating) && is.channels > 1;
    default: return false;
    }
}

bool hasCscan(AppMode app)
{
    return isOneOf(app, AppMode::ARRAY, AppMode::BUTT_ARRAY, AppMode::ROTATING);
}

/// The review modes that only a force reaches.
bool mayBeForced(Review mode, const Traits& is)
{
    // None of these passes suits, so validateReviewDisplayMode has to ask here first, or it would
    // step away from a mode that was just forced.
    switch (mode) {
    case Review::WATERFALL_PROBEINFO: return is.array;
    case Review::HORZ_WATERFALL_CURVE_LISS: return hasCscan(is.app);
    case Review::CURVE_LISS_STRIP: return !hasCscan(is.app);
    case Review::CURVE_ONLY: return true;
    default: return false;
    }
}

/// The view that a kind of inspection is known by.
template <class Mode>
Mode mainModeOf(AppMode app)
{
    // Shared by both enums, which therefore must both have these names. The result is a starting
    // point and need not pass suits for that enum.
    switch (app) {
    case AppMode::PENCIL_BOBBIN: return Mode::LISS_STRIP;
    case AppMode::CONDUCTIVITY_COATING_THICKNESS: return Mode::BARCHART;
    case AppMode::SWEPT_FREQ: return Mode::SWEPT_FREQ;
    default: return Mode::HORZ_WATERFALL_CSCAN;
    }
}

template <class Mode>
bool isRequired(Mode mode, AppMode app)
{
    // A weld array has two required modes, as its cross coils are shown in BUTT_LISS_STRIP.
    return mode == mainModeOf<Mode>(app) || (app == AppMode::BUTT_ARRAY && mode == Mode::BUTT_LISS_STRIP);
}

template <class Mode>
std::vector<Mode> validModes(const Traits& traits)
{
    // Starts from the whole enum, so the result keeps the enum's order.
    std::vector<Mode> modes = Utilities::enumValues<Mode>();
    std::erase_if(modes, [&](Mode mode) { return !suits(mode, traits); });
    return modes;
}

template <class Mode>
Mode stepped(Mode from, int step, const Traits& traits, const std::vector<Mode>& disabled)
{
    // The enum's values must run from 0 without gaps, since the count serves as the modulus.
    const int count = QMetaEnum::fromType<Mode>().keyCount();
    for (int steps = 1; steps <= count; ++steps) {
        // Adding count keeps the sum from going negative when stepping back: with 20 modes, one
        // step back from 0 is 19. The last round lands on the starting mode again, so a mode with
        // no alternative is kept.
        const auto mode = static_cast<Mode>((static_cast<int>(from) + count + steps * step) % count);
        if (suits(mode, traits) && (isRequired(mode, traits.app) || std::ranges::count(disabled, mode) == 0))
            return mode;
    }
    // Only the review of a conductivity technique can disable every mode that suits it.
    return Mode::LISS_STRIP;
}

template <class Mode>
bool applyDefault(std::map<AppMode, Mode>& stored, std::optional<Mode> mode, const Traits& traits)
{
    // A refused default leaves the stored mode as it was.
    if (!mode || !suits(*mode, traits))
        return false;
    stored.at(traits.app) = *mode;
    return true;
}

template <class Mode>
void unforce(Mode& stored, std::optional<Mode>& saved)
{
    // Empties the slot as it restores, so a second undo, or one without a force before it, keeps
    // the current mode.
    stored = std::exchange(saved, std::nullopt).value_or(stored);
}

} // namespace

void DisplayModes::resetDisplayModes()
{
    // Creates an entry for each AppMode. The other methods read the maps with at(), which throws
    // on a missing key, so this has to run before them; the constructor sees to that.
    for (const AppMode app : Utilities::enumValues<AppMode>()) {
        acquire_dispmodes[app] = mainModeOf<Acq>(app);
        review_dispmodes[app] = mainModeOf<Review>(app);
    }
    review_dispmodes[AppMode::CONDUCTIVITY_COATING_THICKNESS] = Review::BARCHART_LISS;
    // Drops pending undos as well, or a later unforce would bring back a mode from before the
    // reset.
    unforce_acq_to.reset();
    unforce_to.reset();
}

AppMode DisplayModes::DetermineAppMode(const TarvoTechnique& technique)
{
    // The order matters: the kind of test outranks the probe. A swept-frequency technique on a
    // surface array counts as SWEPT_FREQ, not as ARRAY.
    if (technique.IsSweptFrequency() || technique.IsIsoTest())
        return AppMode::SWEPT_FREQ;
    if (technique.IsConductivity())
        return AppMode::CONDUCTIVITY_COATING_THICKNESS;
    if (technique.Probe() == ProbeType::SurfaceArray)
        return technique.Mode() == DriveMode::ReflectionPlus ? AppMode::BUTT_ARRAY : AppMode::ARRAY;
    return technique.Probe() == ProbeType::RotatingScanner ? AppMode::ROTATING : AppMode::PENCIL_BOBBIN;
}

bool DisplayModes::MultiFreqValid(const TarvoTechnique& technique)
{
    // ReflectionPlus does not count as multi-frequency, however many frequencies it has.
    return technique.Mode() != DriveMode::ReflectionPlus && technique.NumFreqs() > 1;
}

bool DisplayModes::MultiChanPerFreqValid(const TarvoTechnique& technique)
{
    // Depends on drive and probe alone, not on the number of frequencies.
    return technique.Mode() == DriveMode::ReflectionPlusAbsolute ||
           (technique.Probe() == ProbeType::Bobbin && technique.Mode() == DriveMode::Differential) ||
           (technique.Probe() == ProbeType::SurfaceArray && technique.Mode() != DriveMode::Absolute);
}

bool DisplayModes::MergeValid(const TarvoTechnique& technique)
{
    return technique.MergeActive() && technique.MergeAvailable();
}

bool DisplayModes::IsValidAcquireDisplayMode(Acq mode, const TarvoTechnique& technique)
{
    return suits(mode, Traits(technique));
}

bool DisplayModes::IsValidReviewDisplayMode(Review mode, const TarvoTechnique& technique)
{
    return suits(mode, Traits(technique));
}

std::vector<Acq> DisplayModes::GetValidAcqDispModes(const TarvoTechnique& technique)
{
    return validModes<Acq>(Traits(technique));
}

std::vector<Review> DisplayModes::GetValidReviewDispModes(const TarvoTechnique& technique)
{
    return validModes<Review>(Traits(technique));
}

bool DisplayModes::IsRequiredAcquireDisplayMode(Acq mode, AppMode app)
{
    return isRequired(mode, app);
}

bool DisplayModes::IsRequiredReviewDisplayMode(Review mode, AppMode app)
{
    return isRequired(mode, app);
}

bool DisplayModes::is2dReviewDisplay(Review mode)
{
    using enum ReviewDisplayMode;
    return isOneOf(mode, SWEEP, SWEEP_NO_WATERFALL, SWEEP_NO_LISS_NO_WATERFALL, HORZ_WATERFALL_CSCAN,
                   ARRAY_MERGE_DISPLAY, HORZ_WATERFALL_CSCAN_LISS, HORZ_WATERFALL_CSCAN_BARCHART, HORZ_WATERFALL_LISS,
                   WATERFALL_PROBEINFO, HORZ_WATERFALL_CURVE_LISS, HORZ_STRIP_CSCAN_THREE_LISS);
}

Acq DisplayModes::validateAcquireDisplayMode(const TarvoTechnique& technique)
{
    const Traits traits(technique);
    // A reference, so that the return below sees the mode that the step has just stored. It has to
    // be one into the map, not a copy.
    const Acq& stored = acquire_dispmodes.at(traits.app);
    if (!suits(stored, traits))
        incrementAcquireDisplayMode(technique);
    return stored;
}

Review DisplayModes::validateReviewDisplayMode(const TarvoTechnique& technique)
{
    const Traits traits(technique);
    const Review& stored = review_dispmodes.at(traits.app);
    // Comes before both the fit test and buttTweak, so a forced view on a weld array stays up
    // whichever channel is chosen.
    if (mayBeForced(stored, traits))
        return stored;
    if (!suits(stored, traits))
        incrementReviewDisplayMode(technique);
    return buttTweak(stored, traits.app);
}

/// A weld array's cross coils have no image of their own.
Review DisplayModes::buttTweak(Review mode, AppMode app) const
{
    // Channels 0, 1 and 4 keep the stored mode; 2, 3 and 5 show BUTT_LISS_STRIP. The swap is made
    // on the returned value alone, so going back to an array channel brings the stored mode back.
    const bool onArray = isOneOf(head_chan, weldArray.axial, weldArray.transversal, weldArray.merge);
    return app == AppMode::BUTT_ARRAY && !onArray ? Review::BUTT_LISS_STRIP : mode;
}

bool DisplayModes::acquireDispModeHasLiss(const TarvoTechnique& technique)
{
    using enum AcqDisplayMode;
    // Validates first, so asking may itself step the stored mode on.
    return isOneOf(validateAcquireDisplayMode(technique), HORZ_WATERFALL_LISS, SWEEP, SWEEP_NO_WATERFALL, LISS_STRIP,
                   LISS_ONLY, BUTT_LISS_STRIP, DUAL_VERT_WATERFALL_DUAL_LISS, DUAL_LISS_DUAL_STRIP_SAME_FREQ,
                   DUAL_LISS_DUAL_STRIP_DIFF_FREQ, BARCHART_LISS_STRIP, BARCHART_LISS, SWEEP_LISS_ONLY,
                   HORZ_STRIP_CSCAN_THREE_LISS, HORZ_STRIP_THREE_LISS);
}

void DisplayModes::stepAcquire(const TarvoTechnique& technique, int step)
{
    const Traits traits(technique);
    Acq& stored = acquire_dispmodes.at(traits.app);
    // Steps from the stored mode even if it no longer fits, which is what lets
    // validateAcquireDisplayMode use this to find a fitting one.
    stored = stepped(stored, step, traits, technique.DisabledDispModes());
}

void DisplayModes::stepReview(const TarvoTechnique& technique, int step)
{
    const Traits traits(technique);
    Review& stored = review_dispmodes.at(traits.app);
    // Starts from the stored mode, not from the one that buttTweak may be showing in its place.
    stored = stepped(stored, step, traits, technique.DisabledReviewDispModes());
}

bool DisplayModes::applyDefaultAcqDisplayMode(const TarvoTechnique& technique)
{
    // Touches the entry for this technique's kind of inspection and no other.
    return applyDefault(acquire_dispmodes, technique.DefaultAcqDisplayMode(), Traits(technique));
}

bool DisplayModes::applyDefaultReviewDisplayMode(const TarvoTechnique& technique)
{
    return applyDefault(review_dispmodes, technique.DefaultReviewDisplayMode(), Traits(technique));
}

void DisplayModes::force(AppMode app, Acq mode)
{
    // There is one slot for all kinds of inspection, and a second force overwrites it. Callers
    // therefore check that the mode really changes, and the undo needs a technique of the same
    // kind as the force.
    unforce_acq_to = std::exchange(acquire_dispmodes.at(app), mode);
}

void DisplayModes::force(AppMode app, Review mode)
{
    unforce_to = std::exchange(review_dispmodes.at(app), mode);
}

void DisplayModes::forceLissOnlyAcquireDispMode(const TarvoTechnique& technique)
{
    const AppMode app = DetermineAppMode(technique);
    // Forcing again would save LISS_ONLY itself as the mode to return to.
    if (acquire_dispmodes.at(app) != Acq::LISS_ONLY)
        force(app, Acq::LISS_ONLY);
}

void DisplayModes::forceLissAcquireDispMode(const TarvoTechnique& technique)
{
    const Traits is(technique);
    // The check also validates the stored mode, so the one saved for the undo fits the technique.
    // A rotating scanner goes to SWEEP, conductivity to LISS_ONLY and a pencil or bobbin probe to
    // LISS_STRIP.
    if (is.app != AppMode::SWEPT_FREQ && !acquireDispModeHasLiss(technique))
        force(is.app, is.rotating ? Acq::SWEEP : is.conductivity ? Acq::LISS_ONLY : mainModeOf<Acq>(is.app));
}

void DisplayModes::unforceAcquireDispMode(const TarvoTechnique& technique)
{
    unforce(acquire_dispmodes.at(DetermineAppMode(technique)), unforce_acq_to);
}

void DisplayModes::forceLissReviewDispMode(const TarvoTechnique& technique, bool acceptSweep)
{
    using enum ReviewDisplayMode;
    const AppMode app = DetermineAppMode(technique);
    const Review mode = review_dispmodes.at(app);
    if (app == AppMode::ROTATING) {
        // The sweeps count as having the view when the caller accepts them.
        // SWEEP_NO_LISS_NO_WATERFALL is never accepted and is replaced.
        const bool hasLiss =
            isOneOf(mode, LISS_STRIP, HORZ_WATERFALL_LISS, HORZ_WATERFALL_CSCAN_LISS, HORZ_STRIP_CSCAN_THREE_LISS) ||
            (acceptSweep && isOneOf(mode, SWEEP, SWEEP_NO_WATERFALL));
        if (!hasLiss)
            force(app, HORZ_WATERFALL_LISS);
    } else if (isOneOf(mode, HORZ_WATERFALL_CSCAN, HORZ_WATERFALL_CSCAN_BARCHART)) {
        force(app, HORZ_WATERFALL_LISS);
    } else if (mode == ARRAY_MERGE_DISPLAY) {
        // Keeps a C-scan next to the added view, where the plain C-scan modes above give theirs
        // up. Modes that no branch names stay as they are, and nothing is saved for them.
        force(app, HORZ_WATERFALL_CSCAN_LISS);
    } else if (isOneOf(mode, BARCHART, BARCHART_LISS_STRIP, BARCHART_LISS)) {
        force(app, technique.IsConductivity() ? LISS_ONLY : LISS_STRIP);
    }
}

void DisplayModes::forceCscanLissReviewDispMode(const TarvoTechnique& technique)
{
    using enum ReviewDisplayMode;
    const AppMode app = DetermineAppMode(technique);
    const Review mode = review_dispmodes.at(app);
    // Both branches leave a mode alone if it already has what is needed; the three-channel layouts
    // count as such.
    if (hasCscan(app) && !isOneOf(mode, HORZ_WATERFALL_CSCAN_LISS, HORZ_STRIP_CSCAN_THREE_LISS))
        force(app, HORZ_WATERFALL_CSCAN_LISS);
    else if (!hasCscan(app) && !isOneOf(mode, LISS_STRIP, DUAL_LISS_DUAL_STRIP, HORZ_STRIP_THREE_LISS))
        force(app, LISS_STRIP);
}

/// Going from one curve view to the other keeps the way back to the mode before both.
void DisplayModes::forceCurve(AppMode app, Review mode, bool fromOtherCurve)
{
    // From HORZ_WATERFALL_CSCAN, the first curve view saves that mode. Moving on to CURVE_ONLY
    // writes straight to the map, so the undo still returns to HORZ_WATERFALL_CSCAN and not to the
    // first curve view.
    if (fromOtherCurve)
        review_dispmodes.at(app) = mode;
    else if (review_dispmodes.at(app) != mode)
        force(app, mode);
}

void DisplayModes::forceCurveLissDispMode(const TarvoTechnique& technique)
{
    const AppMode app = DetermineAppMode(technique);
    // Picks the variant that mayBeForced accepts for this kind of inspection; the other would be
    // stepped away at the next validation.
    forceCurve(app, hasCscan(app) ? Review::HORZ_WATERFALL_CURVE_LISS : Review::CURVE_LISS_STRIP,
               review_dispmodes.at(app) == Review::CURVE_ONLY);
}

void DisplayModes::forceCurveOnlyDispMode(const TarvoTechnique& technique)
{
    const AppMode app = DetermineAppMode(technique);
    // Either combined view counts as the other curve, so the saved mode survives the change.
    forceCurve(app, Review::CURVE_ONLY,
               isOneOf(review_dispmodes.at(app), Review::HORZ_WATERFALL_CURVE_LISS, Review::CURVE_LISS_STRIP));
}

void DisplayModes::forceWaterfallProbeInfoDispMode(const TarvoTechnique& technique)
{
    const Traits is(technique);
    // Does nothing off an array, where mayBeForced would reject the mode.
    if (is.array && review_dispmodes.at(is.app) != Review::WATERFALL_PROBEINFO)
        force(is.app, Review::WATERFALL_PROBEINFO);
}

void DisplayModes::unforceReviewDispMode(const TarvoTechnique& technique)
{
    // Restores the saved mode unchecked; the next validateReviewDisplayMode steps on if the
    // technique has changed so that it no longer fits.
    unforce(review_dispmodes.at(DetermineAppMode(technique)), unforce_to);
}
