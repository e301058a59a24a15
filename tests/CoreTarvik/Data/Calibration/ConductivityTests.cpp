/*
 * Runs conductivity and coating calibrations against a simulated coil and checks what they read
 * back, when they raise alarms and when they stop being valid. The fixture turns a conductivity
 * and a shim thickness into probe counts, records them as a resting probe and drives the wizard's
 * steps in order; the tests then read other coupons through the fitted curves. Several tests save
 * a set-up, change the technique and load the set-up again to see whether the calibration
 * survives. The remaining tests build file contents or coating curves directly, without the
 * wizard.
 */
#include "../Recorder.h"
#include "Base/Rounding.h"
#include "CoreTarvik/Data/Files/ConductivityFile.h"
#include "CoreTarvik/Data/Files/DataSetup.h"
#include "Instrument/Simulated/Specimens/Coupons.h"

namespace {

using Simulated::Coupons;

// The name carries whole kilohertz, so 60000 looks for calpts60kHz.xml. A frequency without a file
// gives no curves instead of a failed read.
std::optional<ConductivityCurves> packagedCurves(int hertz)
{
    const auto file = testSource(fmt::format("../package/Assets/calpts{}kHz.xml", hertz / 1000));
    return exists(file) ? ConductivityFile::read(contentOf(file)) : std::nullopt;
}

/// A probe that is weaker than the factory's and on a cable that turns its phase.
struct Conductivity : testing::TestWithParam<int>, Recorder {
    static constexpr double LowReference = 3.55, HighReference = 61.01, ShimMils = 4;
    const Simulated::CoilModel coil;
    ConductivityCalibration& calibration = data.conductivity();
    // Offset in counts that is added to each simulated reading and also recorded alone as the
    // probe in air, so a test that sets it shifts both alike.
    EcDataPoint drift;

    EcDataPoint reading(double percentIacs, double mils) const
    {
        // The factor scales the coil's response to 600000 and turns it by 0.4 radians. Drift is
        // added before rounding, so a whole number of drift counts moves the rounded reading by
        // that same number.
        const auto counts =
            std::polar(6e5, 0.4) * Coupons::response(coil, technique.GetChan(0)->Freq(), percentIacs, mils);
        return {Base::roundTo<std::int16_t>(counts.real() + drift.h),
                Base::roundTo<std::int16_t>(counts.imag() + drift.v)};
    }

    // Repeats one point 250 times, so the recording holds a steady signal with no movement in it.
    void restAt(EcDataPoint point) { record(std::vector(250, point)); }

    // Goes through a full calibration: settings and golden source first, then start(), the air
    // point, the four coupon points and the fit. Plain TEST_F tests have no parameter to ask for,
    // so they rely on the default frequency.
    void runWizard(int hertz = 120'000)
    {
        technique.setApplication("Conductivity");
        technique.setProbe(ProbeType::Conductivity);
        technique.GetChan(0)->setFreq(hertz);
        // Coupons are given to the technique as resistivity while the tests think in percent IACS;
        // 172.41 divided by the percentage converts, so 3.55 % becomes about 48.57.
        technique.setConductivityRefs({{"", 172.41 / LowReference}, {"", 172.41 / HighReference}});
        technique.setLiftoffRefs({ShimMils});
        calibration.setGoldenSource(packagedCurves);
        start();

        context.configuringConductivity = true;
        calibration.collectCondAirPt();
        // The point number holds both indexes: point / 2 is the shim, bare metal first, and point
        // % 2 the coupon. Point 2 is thus the low coupon under the 4 mil shim, collected as (1, 0)
        // at wizard step 5.
        for (int point = 0; point < 4; ++point) {
            context.wizardStep = 3 + point;
            // Air is recorded anew before each coupon, so the current drift is there to be taken
            // off that point.
            restAt(drift);
            restAt(reading(point % 2 ? HighReference : LowReference, point / 2 * ShimMils));
            calibration.collectCondCalPt(point / 2, point % 2);
        }
        data.calibrateCurves();
        context.configuringConductivity = false;
    }

    ConductivityCalibration::Reading read(EcDataPoint point) const { return calibration.read(point.h, point.v); }
};

TEST_P(Conductivity, TwoCouponsAndAShimCalibrateAllTheOthers)
{
    runWizard(GetParam());
    ASSERT_TRUE(data.conductivityCalibrated());
    double worstConductivity = 0;
    double worstShim = 0;
    for (const auto& [name, percent] : Coupons::Materials) {
        for (const double mils : Coupons::ShimMils) {
            const auto [conductivity, liftoff] = read(reading(percent, mils));
            EXPECT_TRUE(conductivity.valid && liftoff.valid) << name << ' ' << mils;
            EXPECT_NEAR(conductivity.value, percent, 0.02 * percent) << name << ' ' << mils;
            // The tolerance never falls below a tenth of the 4 mil shim: bare metal may read 0.4
            // mil off, where a purely relative limit would allow nothing.
            EXPECT_NEAR(liftoff.value, mils, 0.1 * std::max(mils, ShimMils)) << name << ' ' << mils;
            worstConductivity = std::max(worstConductivity, std::abs(conductivity.value / percent - 1));
            // Bare metal is left out because its relative error would divide by zero.
            worstShim = std::max(worstShim, mils > 0 ? std::abs(liftoff.value / mils - 1) : 0);
        }
    }
    RecordProperty("worst_errors", fmt::format("{:.2f} % and {:.2f} %", 100 * worstConductivity, 100 * worstShim));
}

INSTANTIATE_TEST_SUITE_P(Hertz, Conductivity, testing::Values(60'000, 100'000, 120'000, 240'000, 350'000, 480'000));

TEST_F(Conductivity, AirAndReadingsBeyondTheCurvesAreNotValid)
{
    runWizard();
    // With no drift, a few counts from the origin is a probe in air, which must not pass for a
    // very poor conductor.
    EXPECT_FALSE(read({3, -2}).conductivity.valid);
    EXPECT_FALSE(read(reading(160, 0)).conductivity.valid);
    EXPECT_FALSE(read(reading(30, 90)).liftoff.valid);
    EXPECT_NEAR(read(reading(30, 50)).liftoff.value, 50, 1);
}

TEST_F(Conductivity, AReadingOutsideTheLimitsAlarmsButAirDoesNot)
{
    technique.setCondAlarmOn(true);
    technique.setLiftoffAlarmOn(true);
    runWizard();
    const auto alarmsAt = [&](EcDataPoint point) {
        restAt(point);
        return data.alarms().checkAlarms(1).has_value();
    };
    const EcDataPoint coupon = reading(30, 2);
    // The limits lie only 0.004 from the value rounded to two decimals, while rounding can move it
    // by up to 0.005. A raw 30.1048 is shown as 30.10 and stays within 30.104, though the raw
    // value would not, so the alarm has to judge the rounded value.
    const double shown = Base::roundEven(read(coupon).conductivity.value, 2);

    context.conductivityAlarm = {shown + 0.004, shown - 0.004};
    EXPECT_FALSE(alarmsAt(coupon));
    EXPECT_TRUE(alarmsAt(reading(31, 2)));
    EXPECT_FALSE(alarmsAt({}));
    context.liftoffAlarm = {0, 1};
    EXPECT_TRUE(alarmsAt(coupon));
}

TEST_F(Conductivity, DriftIsTakenOffTheFirstPointAsOffTheLaterOnes)
{
    runWizard();
    // A copy is needed, since the second run replaces the points held by the calibration.
    const auto withoutDrift = calibration.points().cond_cal_pts;
    drift = {40, -25};
    runWizard();
    EXPECT_EQ(calibration.points().cond_cal_pts, withoutDrift);
}

TEST_F(Conductivity, TheCalibratedCurvesFillThePlane)
{
    runWizard();
    data.calibrateRotation(0);
    data.calibrateScale(0);
    // Collects the largest coordinate, either way, over conductivities and liftoffs from one end
    // of the range to the other; the fitted scale should bring it to 0.4.
    float reach = 0;
    for (const double percent : {0.5, 3.0, 20.0, 110.0}) {
        for (const double mils : {0, 80}) {
            const PlanePoint shown = data.channel(0).preparedDp(reading(percent, mils));
            reach = std::max({reach, std::abs(shown.h), std::abs(shown.v)});
        }
    }
    EXPECT_NEAR(reach, 0.4, 0.005);
}

TEST_F(Conductivity, AStoredCalibrationHoldsOnlyForItsOwnSettings)
{
    runWizard();
    const QByteArray setup = DataSetup::saveSetup(data);
    // Both steps must succeed: the set-up has to load and the calibration in it has to be accepted
    // for the current settings. Each call begins afresh from the same saved bytes.
    const auto holds = [&] {
        start();
        return DataSetup::loadSetup(data, setup) && data.conductivityCalibrated();
    };
    technique.GetChan(0)->setDrive(18.995f);
    EXPECT_TRUE(holds());
    technique.GetChan(0)->setDrive(18.98f);
    EXPECT_FALSE(holds());
    // The drive is put back so that the added 10 mil shim, not the drive, decides the last check.
    technique.GetChan(0)->setDrive(19);
    technique.setLiftoffRefs({4, 10});
    EXPECT_FALSE(holds());
}

TEST_F(Conductivity, ItsPointsBelongToTheTechniqueThatTookThem)
{
    runWizard();
    const QByteArray setup = DataSetup::saveSetup(data);
    start();
    EXPECT_TRUE(data.conductivityCalibrated()) << "the same technique again";

    // A copy alike in every setting, stored under a name of its own.
    technique.setCachedName("Copy");
    start();
    EXPECT_FALSE(data.conductivityCalibrated());
    EXPECT_THAT(data.conductivity().points().cond_cal_pts, testing::IsEmpty()) << "nor does its set-up keep them";
    // Loading is explicit here, so the points are accepted under the new name although start()
    // alone dropped them.
    ASSERT_TRUE(DataSetup::loadSetup(data, setup));
    EXPECT_TRUE(data.conductivityCalibrated()) << "a set-up of its own";
    EXPECT_NEAR(read(reading(HighReference, 0)).conductivity.value, HighReference, 0.5);
}

TEST_F(Conductivity, OtherCouponsOrShimsLeaveItToBeCalibratedAgain)
{
    const Material low{"", 172.41 / LowReference}, high{"", 172.41 / HighReference};
    // Each row is a complete replacement of both lists. Even a new name on a coupon of unchanged
    // resistivity counts as another reference.
    const struct {
        const char* edit;
        std::vector<Material> coupons;
        std::vector<double> shims;
    } edits[] = {
        {"none", {low, high}, {ShimMils}},
        {"the low coupon given a value above the high one", {high, {"", 172.41 / 70}}, {ShimMils}},
        {"a coupon named", {{"Titanium", low.resistivity}, high}, {ShimMils}},
        {"a coupon more", {low, {"", 172.41 / 24}, high}, {ShimMils}},
        {"a coupon less", {high}, {ShimMils}},
        {"the shim given another thickness", {low, high}, {10}},
        {"a shim more", {low, high}, {ShimMils, 10}},
    };
    for (const auto& [edit, coupons, shims] : edits) {
        SCOPED_TRACE(edit);
        // Calibrating again in each pass restores the original references, so the edits do not add
        // up.
        runWizard();
        technique.setConductivityRefs(coupons);
        technique.setLiftoffRefs(shims);
        // The edit is a plain character pointer; the view makes this compare the text, not the
        // addresses.
        const bool kept = std::string_view(edit) == "none";
        // The call returns true when it has thrown the calibration away, hence the negation.
        EXPECT_EQ(calibration.keepOnlyForReferences(technique), !kept);
        EXPECT_EQ(data.conductivityCalibrated(), kept);

        // The next run starts from the set-up that was saved since.
        const QByteArray setup = DataSetup::saveSetup(data);
        start();
        ASSERT_TRUE(DataSetup::loadSetup(data, setup));
        EXPECT_EQ(data.conductivityCalibrated(), kept)
            << "a calibration is asked for, as of a technique never calibrated";
        if (kept) {
            EXPECT_NEAR(read(reading(LowReference, 0)).conductivity.value, LowReference, 0.1);
            EXPECT_NEAR(read(reading(HighReference, ShimMils)).conductivity.value, HighReference, 1.2);
        }
    }
}

TEST_F(Conductivity, ACoatingsShimGivenAnotherThicknessLeavesItToBeCalibratedAgain)
{
    technique.setLiftoffRefs({5, 10});
    start();
    // Only coating points are given, one for each shim, so the outcome rests on the shim list
    // alone.
    calibration.setPoints({}, {.nc_liftoff_cal_pts = {{600, 600}, {1200, 1200}}});
    data.calibrateCurves();
    ASSERT_TRUE(calibration.coatingCurve().fitted());
    EXPECT_FALSE(calibration.keepOnlyForReferences(technique));
    technique.setLiftoffRefs({5, 12});
    EXPECT_TRUE(calibration.keepOnlyForReferences(technique));
    EXPECT_FALSE(calibration.coatingCurve().fitted());
}

TEST_F(Conductivity, ACancelledWizardRestoresTheEarlierCalibration)
{
    runWizard();
    calibration.cacheCurveStuff();
    // A 24 % coupon is collected in the place of the 3.55 % one. The new fit takes its signal for
    // the low reference and so reads it below 10, until the cached curves return.
    restAt(reading(24, 0));
    calibration.collectCondCalPt(0, 0);
    data.calibrateCurves();
    EXPECT_LT(read(reading(24, 0)).conductivity.value, 10);
    calibration.unCacheCurveStuff();
    EXPECT_NEAR(read(reading(24, 0)).conductivity.value, 24, 0.2);
}

TEST(ConductivityFile, GivesCurvesOnlyWhenItsListsFitEachOther)
{
    const auto read = [](const char* version, const char* liftoffs, const char* points) {
        return ConductivityFile::read(
            fmt::format(R"(<ConductivityCalibration version="{}" cond_refs="485700|A|28260|B" liftoff_refs="{}")"
                        R"( cond_freq="60000" cond_drive="19.00" cond_gain="22" cal_pts="{}"/>)",
                        version, liftoffs, points));
    };
    // Each list starts with its number of points, followed by h and v pairs. The second list
    // announces three but ends after two; the two are kept, and they survive being written and
    // read again.
    const auto cutShort = read("1.4", "4", "2|900|-900|400|-2000|3|800|-820|350|-1800");
    ASSERT_TRUE(cutShort);
    EXPECT_EQ(ConductivityFile::read(ConductivityFile::write(cutShort->points()))->points().cond_cal_pts[1],
              (std::vector<EcDataPoint>{{800, -820}, {350, -1800}}));
    // This path is looked up by distance from the origin: hypot(350, 1800), about 1833.7, gives
    // back the vertical part, -1800.
    EXPECT_NEAR(cutShort->paths().at(1).y_mag.getAnswer(std::hypot(350, 1800)), -1800, 0.01);

    EXPECT_FALSE(read("1.0", "", "2|900|-900|400|-2000"));
    // No shim is named, so there is room for the bare metal list only and a second one does not
    // fit.
    EXPECT_FALSE(read("1.4", "", "2|900|-900|400|-2000|2|800|-820|350|-1800"));
    EXPECT_FALSE(read("1.4", "4", "3|900|-900|400|-2000|1|1|2|800|-820|350|-1800"));
    // -99999 does not fit a signed 16-bit count.
    EXPECT_FALSE(read("1.4", "", "2|900|-900|400|-99999"));
    // The curves for 100 kHz also depend on the 240 kHz file, so withholding that one leaves no
    // result.
    EXPECT_FALSE(
        goldenCurvesFor(100'000, [](int hertz) { return hertz == 240'000 ? std::nullopt : packagedCurves(hertz); }));
}

} // namespace

TEST(CoatingLiftoff, ReadsTheThicknessAlongTheLineOfTheShimsOnly)
{
    const std::vector<double> shims{5, 10};
    const CoatingLiftoffCurve curve(
        {.nc_liftoff_air_pt = {4000, 4000}, .nc_liftoff_cal_pts = {{600, 600}, {1200, 1200}}}, shims);
    ASSERT_TRUE(curve.fitted());
    EXPECT_NEAR(curve.findNCLiftoff(600, 600).value, 5, 1e-6);
    EXPECT_NEAR(curve.findNCLiftoff(1200, 1200).value, 10, 1e-6);
    EXPECT_TRUE(curve.findNCLiftoff(900, 880).valid);
    EXPECT_GT(curve.findNCLiftoff(900, 880).value, 5);
    EXPECT_LT(curve.findNCLiftoff(900, 880).value, 10);
    // As far from the origin as the 10 mil point but at a right angle to the line of the shims, so
    // distance alone is not enough for a valid thickness.
    EXPECT_FALSE(curve.findNCLiftoff(1200, -1200).valid);
    EXPECT_FALSE(CoatingLiftoffCurve::NCLiftoffCalibrated);
}

TEST(CoatingLiftoff, IsNotFittedWithoutAPointForEveryShimOrWithShimsOutOfOrder)
{
    const std::vector<double> shims{5, 10};
    // In turn: one point for two shims, points in the opposite order to their thicknesses, and a
    // first point at the origin.
    EXPECT_FALSE(CoatingLiftoffCurve({.nc_liftoff_cal_pts = {{600, 600}}}, shims).fitted());
    EXPECT_FALSE(CoatingLiftoffCurve({.nc_liftoff_cal_pts = {{1200, 1200}, {600, 600}}}, shims).fitted());
    EXPECT_FALSE(CoatingLiftoffCurve({.nc_liftoff_cal_pts = {{0, 0}, {600, 600}}}, shims).fitted());
    EXPECT_FALSE(CoatingLiftoffCurve().findNCLiftoff(600, 600).valid);
}
