#pragma once

#include "CoreTarvik/Model/Display/DisplayTypes.h"

#include <map>
#include <optional>
#include <vector>

class TarvoTechnique;

/// A weld array's channels are two sets of three: the array's and the cross coils'.
struct WeldChannels {
    int axial, transversal, merge;
};
constexpr WeldChannels weldArray{0, 1, 4};
constexpr WeldChannels weldCrossCoils{2, 3, 5};

/// The display mode last chosen for each kind of inspection, for acquiring and for review, and the rules that keep it
/// one that suits the technique.
class DisplayModes {
public:
    DisplayModes() { resetDisplayModes(); }

    [[nodiscard]] static AppMode DetermineAppMode(const TarvoTechnique& technique);
    [[nodiscard]] static bool MultiFreqValid(const TarvoTechnique& technique);
    [[nodiscard]] static bool MultiChanPerFreqValid(const TarvoTechnique& technique);
    [[nodiscard]] static bool MergeValid(const TarvoTechnique& technique);

    [[nodiscard]] static bool IsValidAcquireDisplayMode(AcqDisplayMode mode, const TarvoTechnique& technique);
    [[nodiscard]] static bool IsValidReviewDisplayMode(ReviewDisplayMode mode, const TarvoTechnique& technique);
    /// Those that the technique has disabled are included.
    [[nodiscard]] static std::vector<AcqDisplayMode> GetValidAcqDispModes(const TarvoTechnique& technique);
    [[nodiscard]] static std::vector<ReviewDisplayMode> GetValidReviewDispModes(const TarvoTechnique& technique);
    /// A technique cannot disable a required mode.
    [[nodiscard]] static bool IsRequiredAcquireDisplayMode(AcqDisplayMode mode, AppMode app);
    [[nodiscard]] static bool IsRequiredReviewDisplayMode(ReviewDisplayMode mode, AppMode app);
    [[nodiscard]] static bool is2dReviewDisplay(ReviewDisplayMode mode);

    /// The mode to show now. A stored mode that does not suit the technique is stepped on first.
    AcqDisplayMode validateAcquireDisplayMode(const TarvoTechnique& technique);
    ReviewDisplayMode validateReviewDisplayMode(const TarvoTechnique& technique);
    [[nodiscard]] bool acquireDispModeHasLiss(const TarvoTechnique& technique);

    /// To the next mode that is valid and not disabled.
    void incrementAcquireDisplayMode(const TarvoTechnique& technique) { stepAcquire(technique, +1); }
    void decrementAcquireDisplayMode(const TarvoTechnique& technique) { stepAcquire(technique, -1); }
    void incrementReviewDisplayMode(const TarvoTechnique& technique) { stepReview(technique, +1); }
    void decrementReviewDisplayMode(const TarvoTechnique& technique) { stepReview(technique, -1); }

    /// False when the technique has no default, or one that does not suit it.
    bool applyDefaultAcqDisplayMode(const TarvoTechnique& technique);
    bool applyDefaultReviewDisplayMode(const TarvoTechnique& technique);

    /// Wizards and panels force a mode that has the view they need, unless the current one has it, and undo that after.
    void forceLissOnlyAcquireDispMode(const TarvoTechnique& technique);
    void forceLissAcquireDispMode(const TarvoTechnique& technique);
    void unforceAcquireDispMode(const TarvoTechnique& technique);
    void forceLissReviewDispMode(const TarvoTechnique& technique, bool acceptSweep);
    void forceCscanLissReviewDispMode(const TarvoTechnique& technique);
    void forceCurveLissDispMode(const TarvoTechnique& technique);
    void forceCurveOnlyDispMode(const TarvoTechnique& technique);
    void forceWaterfallProbeInfoDispMode(const TarvoTechnique& technique);
    void unforceReviewDispMode(const TarvoTechnique& technique);

protected:
    void resetDisplayModes();

    /// The channel that the operator last chose. On a weld array it decides the review mode too.
    int head_chan = 0;

private:
    void stepAcquire(const TarvoTechnique& technique, int step);
    void stepReview(const TarvoTechnique& technique, int step);
    void force(AppMode app, AcqDisplayMode mode);
    void force(AppMode app, ReviewDisplayMode mode);
    void forceCurve(AppMode app, ReviewDisplayMode mode, bool fromOtherCurve);
    [[nodiscard]] ReviewDisplayMode buttTweak(ReviewDisplayMode mode, AppMode app) const;

    std::map<AppMode, AcqDisplayMode> acquire_dispmodes;
    std::map<AppMode, ReviewDisplayMode> review_dispmodes;
    std::optional<AcqDisplayMode> unforce_acq_to;
    std::optional<ReviewDisplayMode> unforce_to;
};
