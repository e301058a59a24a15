#pragma once

#include "Tarvik/Displays/DisplayArea.h"
#include "Tarvik/Displays/Views/LiveView.h"
#include "support/Screen/TestScreens.h"

/// A probe with its drive mode and channels. Between them, the kinds of `all` reach every display mode.
struct InspectionKind {
    ProbeType probe;
    DriveMode mode;
    int frequencies = 1;
    bool merged = false;
    ArrayAssembly assembly = ArrayAssembly::Orvil;

    [[nodiscard]] static std::vector<InspectionKind> all();
};

/// A whole instrument whose page is the display area alone, in the sizes that the main page gives it.
struct TestDisplays : TestScreens {
    using Adjustment = std::function<void(TarvoTechnique&)>;

    TestDisplays();

    /// Selects a technique of that kind and calibrates it on the simulated specimen.
    void setUp(const InspectionKind& kind, const Adjustment& adjust = {});
    /// Starts, nulls and passes over the specimen's flaws; a scanner gets as far as the crack. It goes on acquiring.
    void scanSpecimen();
    /// Lets time pass without drawing.
    void runUnwatched(std::chrono::milliseconds time);
    /// Stops, and puts the cursor on the head channel's largest signal.
    void reviewLargestFlaw();

    void showMode(AcqDisplayMode mode);
    void showMode(ReviewDisplayMode mode);
    /// Lays the area out and draws a frame.
    void layOut(bool withSetter = false);
    /// Shows every mode that the operator can step to just now, live or in review, and calls `visit` with its name.
    void forEachMode(const std::function<void(const QString&)>& visit);

    DisplayArea& area = show(new DisplayArea);

private:
    void selectTechniqueOf(const InspectionKind& kind, const Adjustment& adjust);
    void calibrateChannels();
    void calibrateConductivity();
    void placeOn(int coupon, int shim);
};
