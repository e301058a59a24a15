/*
 * Checks text formatting, culture-dependent numbers and dates, attribute tables in XML, and
 * translation, by comparing literal input with literal output. The attribute tests send one small
 * struct through a writer and back through a reader, so a single table has to serve both
 * directions. The translation test first lays out a unit's folder on disk, because the starting
 * language follows from the region stored there.
 */
#include "Utilities/Text/Format.h"
#include "Utilities/Xml/XmlAttributes.h"
#include "support/Unit/TestUnit.h"

using namespace Utilities;

TEST(Format, WritesEachForm)
{
    // The offset shows which patterns use it: "o" writes -05:00, while "u" keeps the clock at
    // 14:04:07 and adds Z without converting.
    const QDateTime time(QDate(2024, 3, 5), QTime(14, 4, 7, 20), Qt::OffsetFromUTC, -5 * 3600);
    // Halves round away from zero on the decimal digits as written: 2.675 gives 2.68 although the
    // nearest double lies just below it, and -1.25 gives -1.3. A result that rounds to zero loses
    // its minus sign. A placeholder that is malformed or has no argument stays in the text as it
    // is.
    const struct {
        const char* pattern;
        FormatArgument value;
        const char* expected;
    } cases[] = {
        {"{0}", 1000 * 0.001f, "1"},
        {"{0}", 0.1 + 0.2, "0.3"},
        {"{0}", 0.0001f, "0.0001"},
        {"{0}", 1.5e-5, "1.5E-05"},
        {"{0}", -0.0, "0"},
        {"{0}", true, "True"},
        {"{0:0.##}", 2.675, "2.68"},
        {"{0:0.##}", 9.996f, "10"},
        {"{0:0.00}", -0.001, "0.00"},
        {"{0:0.00}", 0.005, "0.01"},
        {"{0:0.00}", 0.0005, "0.00"},
        {"{0:0.0#}", 12, "12.0"},
        {"{0:0.# }V", -1.25, "-1.3 V"},
        {"{0,8:#####.00}", 0.5, "     .50"},
        {"{0,-3}|", 7, "7  |"},
        {"{0:N2}", 1234567.891, "1,234,567.89"},
        {"{0:D2}", 5, "05"},
        {"{0:X}", 48879, "BEEF"},
        {"{0:X}", -1, "FFFFFFFF"},
        {"{0:0.0}", NAN, "NaN"},
        {"{0:MM/dd/yy H:mm:ss.fff}", time, "03/05/24 14:04:07.020"},
        {"{0:u}", time, "2024-03-05 14:04:07Z"},
        {"{0:o}", time, "2024-03-05T14:04:07.0200000-05:00"},
        {"{{{0}}}", 1, "{1}"},
        {"{1} {x} {0,} {0", 1, "{1} {x} {0,} {0"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Utilities::format(each.pattern, each.value), each.expected) << each.pattern;
}

TEST(Format, FollowsTheCulture)
{
    const QDateTime time(QDate(2024, 3, 5), QTime(14, 4, 7));
    const Culture german = Culture::fromTag("de-DE");
    EXPECT_EQ(Utilities::format(german, "{0:N1} {1}", 1234.56, time), "1.234,6 05.03.2024 14:04:07");
    EXPECT_EQ(Utilities::format(Culture::fromTag("en-US"), "{0}", time), "3/5/2024 2:04:07 PM");
    EXPECT_EQ(german.parseNumber(u" -1,5"), -1.5);
    // The German decimal sign is the comma, so a point here is refused rather than read as 1.5 or
    // 15.
    EXPECT_EQ(german.parseNumber(u"1.5"), std::nullopt);
}

namespace {

struct Coil {
    float drive = 1;
    bool absolute = false;
    Aapp::Language language = Aapp::Language::ENGLISH;

    void attributes(const auto& xml)
    {
        xml("drive", drive, {.form = "0.00"});
        xml("absolute", absolute);
        // 12 means version 1.2. A reader of an older document skips this attribute, and the member
        // keeps its default.
        xml("language", language, {.since = 12});
    }

    static Coil read(QByteArrayView document)
    {
        const XmlElement element = XmlElement::parse(document);
        Coil coil;
        coil.attributes(AttributeReader(element, element.version()));
        return coil;
    }
};

} // namespace

TEST(XmlAttributes, OneTableWritesAndReadsByVersion)
{
    XmlWriter writer;
    writer.startElement("Coil");
    writer.attribute("version", "1.2");
    Coil{2.5f, true, Aapp::Language::GERMAN}.attributes(AttributeWriter(writer));
    QByteArray document = writer.finish();

    EXPECT_TRUE(document.contains(R"(<Coil version="1.2" drive="2.50" absolute="True" language="GERMAN"/>)"));
    EXPECT_EQ(Coil::read(document).language, Aapp::Language::GERMAN);
    // The language is still in the text, but version 1.1 predates it, so ENGLISH remains.
    EXPECT_EQ(Coil::read(document.replace("1.2", "1.1")).language, Aapp::Language::ENGLISH);
}

TEST(XmlAttributes, WhatIsMissingOrMalformedFailsTheRead)
{
    // The 1.1 documents need no language, so each fails for one reason: no absolute, a decimal
    // comma, a drive beyond the range of float, or an unclosed tag.
    for (const char* document : {
             "",
             R"(<Coil drive="1" absolute="True"/>)",
             R"(<Coil version="1.1" drive="1"/>)",
             R"(<Coil version="1.1" drive="1,5" absolute="True"/>)",
             R"(<Coil version="1.1" drive="1e60" absolute="True"/>)",
             R"(<Coil version="1.2" drive="1" absolute="True" language="8"/>)",
             R"(<Coil version="1.1" drive="1" absolute="True">)",
         })
        EXPECT_THROW(Coil::read(document), Base::CorruptData) << document;
}

TEST(Translation, StartsInTheRegionsLanguageAndStopsAtABadLine)
{
    const TemporaryFolder root;
    writeFile(root / "unit.ini", "[system]\nregion=MX\n");
    // The second line has no Spanish column. Reading in Spanish stops there and never reaches
    // "Last", which then comes back untranslated; German has its column in every line.
    writeFile(root / "table.txt",
              "Two\\nlines {0}|Deux|Zwei|Dos\\nlíneas {0}\r\nShort|Court|Kurz\nLast|Fin|Ende|Final\n");
    Platform::SteppedClock clock;
    Platform::SimulatedUnit unit(root.path(), clock);
    const LogCapture log;
    const Aapp translation(root / "table.txt", unit.system());

    EXPECT_EQ(Aapp::Translate("Two\nlines {0}", 1.5), "Dos\nlíneas 1,5");
    EXPECT_EQ(Aapp::Translate("Last"), "Last");
    EXPECT_TRUE(log.contains("error reading lang_strings"));

    Aapp::SetLanguage(Aapp::Language::GERMAN);
    EXPECT_EQ(Aapp::Translate("Last"), "Ende");
    EXPECT_EQ(unit.system().homeRegion(), "DE");
}
