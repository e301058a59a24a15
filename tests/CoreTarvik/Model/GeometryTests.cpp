/*
 * Checks the arithmetic from a raw sample to what is shown: angle conventions, channel rotation
 * and scaling, alarm areas, and the depth curve with its stored form. The angle mode matters
 * throughout, as the whole-degree modes also compute with the rounded angle they display.
 */
#include "CoreTarvik/Model/ChannelSettings.h"
#include "CoreTarvik/Model/DepthCurveSettings.h"
#include "CoreTarvik/Model/Display/Angles.h"
#include "Utilities/Xml/XmlElement.h"
#include "Utilities/Xml/XmlWriter.h"
#include "support/Support.h"

#include <numbers>

constexpr auto whole = AngleModes::ASME, tenths = AngleModes::ASME_Fine;

TEST(Angles, EachConventionHasItsRangeAndItsWayBack)
{
    // The inverted modes are shifted by half a turn, 270 - 180 = 90, and EDF is 180 minus the
    // angle, so 359 gives -179.
    const std::tuple<AngleModes, float, float> cases[] = {
        {AngleModes::ASME, 270, 270}, {AngleModes::ASMEInverted, 270, 90}, {AngleModes::ASMEInverted_Fine, 180, 0},
        {AngleModes::EDF, 0, 180},    {AngleModes::EDF, 270, -90},         {AngleModes::EDF_Fine, 359, -179},
    };
    for (const auto& [mode, software, user] : cases) {
        // Two turns less must read the same, which shows that the input is wrapped before it is
        // converted.
        EXPECT_EQ(Angles::SoftwareAngleToUserAngle(software - 720, mode), user);
        EXPECT_EQ(Angles::UserAngleToSoftwareAngle(user, mode), software);
    }
    EXPECT_EQ(Angles::RotationString(12.5f, whole, true), "12°");
}

TEST(ChannelSettings, AnyRotationEndsWithinATurn)
{
    ChannelSettings coil;
    const auto stored = [&](float angle) {
        coil.setRotation(angle, whole);
        return coil.rotation;
    };
    EXPECT_EQ(stored(-90), 270);
    // Within a hundredth of a full turn the result goes slightly below zero, so the stored
    // rotation is not strictly 0 to 360.
    EXPECT_NEAR(stored(359.995f), -0.005, 1e-4);
    EXPECT_THAT(stored(3e38f), testing::AllOf(testing::Ge(0), testing::Lt(360)));
    EXPECT_EQ(stored(-std::numeric_limits<float>::infinity()), 0);
}

TEST(ChannelSettings, ASampleIsNulledTurnedAsShownAndScaled)
{
    ChannelSettings coil;
    EXPECT_NEAR(coil.prepareHorz({32767, 0}, true), 50, 1e-3);

    coil.null_h = 100;
    coil.setRotation(90.4f, whole);
    coil.setScale(2, 1000, whole);
    // Less the null the sample is (10, 3). The rotation counts as 90, as shown, and turns it to
    // (3, -10). Horizontally 3 * 2 = 6; vertically the requested scale of 1000 is held at
    // 15.259022.
    EXPECT_NEAR(coil.prepareHorz({110, 3}, true), 6, 1e-4);
    EXPECT_NEAR(coil.prepareVert({110, 3}, true), -10 * 15.259022, 1e-4);
    // Turns a point back by the shown rotation without touching scale or null.
    EXPECT_EQ(coil.unrotatedH(3, -10, whole), 10);
    EXPECT_EQ(coil.unrotatedV(3, -10, whole), 3);
}

TEST(ChannelSettings, AnAlarmAreaIsOrderedRoundedAndNeverEmpty)
{
    ChannelSettings coil;
    coil.setAlarmStuff(1, 0, {2, -3.04f, 5, 5, -30, 435, 30, 30});
    // Bounds given in reverse are swapped, and equal ones are moved apart: 5, 5 becomes 5, 5.5,
    // while 30, 30 opens downwards. The angles -30 and 435 are wrapped to 330 and 75 but not
    // swapped, since a sector may run through zero.
    EXPECT_EQ(coil.alarm, (AlarmArea{-3, 2, 5, 5.5f, 330, 75, 19.5f, 30}));
}

TEST(ChannelSettings, APointAlarmsInsideOrOutsideItsArea)
{
    using S = ChannelSettings;
    const auto alarms = [](int state, int type, double degrees, double radius, AngleModes mode = whole) {
        S coil;
        coil.setAlarmStuff(state, type, {.t1 = 300, .t2 = 30});
        const double angle = degrees * std::numbers::pi / 180;
        // Angles are measured from the negative horizontal axis, so 45 degrees at 0.3 is the point
        // (-0.21, 0.21).
        return coil.isAlarming(float(-radius * std::cos(angle)), float(radius * std::sin(angle)), mode);
    };
    EXPECT_TRUE(alarms(S::AlarmInside, S::AlarmBox, 45, 0.3));
    EXPECT_FALSE(alarms(S::AlarmOutside, S::AlarmBox, 45, 0.3));
    EXPECT_TRUE(alarms(S::AlarmOutside, S::AlarmBox, 135, 0.3));
    EXPECT_TRUE(alarms(S::AlarmInside, S::AlarmBand, 135, 0.3));
    EXPECT_TRUE(alarms(S::AlarmInside, S::AlarmSector, 310, 0.3));
    // In whole degrees 30.3 counts as 30 and is still on the bound; in tenths it is outside.
    EXPECT_TRUE(alarms(S::AlarmInside, S::AlarmSector, 30.3, 0.3));
    EXPECT_FALSE(alarms(S::AlarmInside, S::AlarmSector, 30.3, 0.3, tenths));
    // The angle is inside the sector, but the radius is not.
    EXPECT_FALSE(alarms(S::AlarmInside, S::AlarmSector, 10, 0.5));
    EXPECT_FALSE(alarms(S::AlarmOff, S::AlarmBox, 45, 0.3));
    // An unknown area type raises no alarm, not even when set to alarm outside.
    EXPECT_FALSE(alarms(S::AlarmOutside, 3, 45, 0.3));
    // Equal bounds stand for the whole circle: the point (1, 0) lies at 180 degrees, far from 20.
    EXPECT_TRUE(S::thetaInside(1, 0, 20, 20, whole));
}

TEST(DepthCurveSettings, PointsSurviveAFileAndGiveTheInputRange)
{
    DepthCurveSettings curve, loaded;
    curve.state = DepthCurveSettings::CurveState::Angle;
    curve.type = DepthCurveSettings::CurveType::Quadratic;
    // Set out of order on purpose of the check below: the file lists points by index.
    curve.setCalPt(2, 2, 355);
    curve.setCalPt(0, 0.5f, 32.5f);
    Utilities::XmlWriter writer;
    writer.startElement("Curve");
    curve.saveTo(writer);
    const QByteArray text = writer.finish();
    const auto read = [&](const char* old, const char* replacement) {
        loaded.loadFrom(Utilities::XmlElement::parse(QByteArray(text).replace(old, replacement)), false);
    };

    EXPECT_TRUE(text.contains(R"(indices="0 2" volts="0.5000 2.0000" angles="32.5000 355.0000")"));
    read("BestFit", "Continuous");
    EXPECT_EQ(loaded.cal_pts, curve.cal_pts);
    EXPECT_EQ(loaded.Descriptor(loaded.state, loaded.type, loaded.mode), "Angle (Quadratic Continuous)");
    // The input range leaves room around the points: 2.5 volts for a largest of 2, and 10 degrees
    // each way, where 355 + 10 is held at 360.
    EXPECT_EQ(loaded.maxVoltsInput(), 2.5f);
    EXPECT_EQ(loaded.minAngleInput(), 22.5f);
    EXPECT_EQ(loaded.maxAngleInput(), 360);

    // Three indices for two values give an empty curve without an error, whereas a repeated index
    // throws. The closing quote in the pattern keeps it from matching inside the volts, where "0
    // 2" also occurs.
    read("0 2\"", "0 1 2\"");
    EXPECT_TRUE(loaded.cal_pts.empty());
    EXPECT_THROW(read("0 2\"", "2 2\""), Base::CorruptData);
    // A list of indices that begins with a space begins with index 0; a list of numbers may not.
    read("\"0 2\"", "\" 2\"");
    EXPECT_EQ(loaded.cal_pts, curve.cal_pts);
    EXPECT_THROW(read("\"0.5000", "\" 0.5000"), Base::CorruptData);
}
