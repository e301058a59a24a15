/*
 * Decides which tests a report group holds, keeps their results and turns them into text and HTML.
 * One membership rule, belongsTo, serves both the flags of a request and the list in a report, so
 * the two agree. PrepareForStart empties the report, and PopulateResults then lists the group's
 * tests and tells the listeners. Passing is worked out from the readings whenever it is asked for,
 * not stored.
 */
#include "Instrument/Diagnostics.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Indexed by DiagTest, so the order must be the enumeration's. An entry too many does not compile,
// but one too few leaves a null pointer at the end.
constexpr std::array<const char*, DiagTestCount> TestNames{
    "Power Supply Monitoring",
    "Temperature Monitoring",
    "Gain Drive Amplitude Accuracy",
    "Noise Level",
    "Hardware Null",
    "Demodulation",
    "Gain Accuracy (Ext.)",
    "Drive Amplitude Accuracy (Ext.)",
    "Noise Level (Ext.)",
    "Digital IO Check (Ext.)",
    "Frequency Accuracy (Inj.)",
    "Gain As Found (Inj.)",
    "Gain Calibration (Inj.)",
    "Array Check (Ext.)",
};

constexpr std::array GroupNames{"Diagnostics", "Diagnostics (18 & 26-pin)", "Surface Array (Probe)", "As Found (Cable)",
                                "Calibration (Cable)"};

bool belongsTo(DiagTest test, DiagReportGroup group)
{
    using enum DiagTest;
    // The ranges rest on the order of DiagTest, so moving an enumerator changes the groups.
    // INT_DIAG takes indices 0 to 5, DIAGNOSTICS 0 to 9, and DIAGNOSTICS_W_ARRAY 0, 1 and 13.
    switch (group) {
    case DiagReportGroup::INT_DIAG: return test <= Demodulation;
    case DiagReportGroup::DIAGNOSTICS: return test <= DigitalIo;
    case DiagReportGroup::DIAGNOSTICS_W_ARRAY: return test <= Temperature || test == ArrayCheck;
    case DiagReportGroup::CAL_AS_FOUND: return test == FrequencyAccuracy || test == GainAsFound;
    case DiagReportGroup::CALIBRATION: return test == FrequencyAccuracy || test == GainCalibration;
    }
    return false;
}

QString figure(double value)
{
    return QString::number(value, 'g', 6);
}

QString verdict(bool passed)
{
    return passed ? u"<font color=\"#1b7f3b\"><b>PASS</b></font>"_s : u"<font color=\"#c62828\"><b>FAIL</b></font>"_s;
}

QString tableRow(const QStringList& cells)
{
    // Cells go in as markup, so that a verdict keeps its tags; plain text must be escaped by the
    // caller.
    return "<tr><td>" + cells.join("</td><td>") + "</td></tr>\n";
}

QString sectionOf(const SingleReport& test)
{
    const bool finished = test.state == SingleReport::State::Finished;
    // A test that is still running also reads "not run", but the readings it has so far are listed
    // below.
    QString html = u"<h3>%1: %2</h3>\n"_s.arg(nameOf(test.Test), finished ? verdict(test.Result()) : u"not run"_s);
    if (test.readings.empty())
        return html;
    html += "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n"
            "<tr bgcolor=\"#e8ecf0\"><th width=\"36%\">Check</th><th>Measured</th><th>Low</th><th>High</th>"
            "<th>Result</th></tr>\n";
    for (const DiagReading& reading : test.readings)
        html += tableRow({reading.name.toHtmlEscaped(), figure(reading.value) + ' ' + reading.unit, figure(reading.low),
                          figure(reading.high), verdict(reading.passes())});
    return html + "</table>\n";
}

} // namespace

QString nameOf(DiagTest test)
{
    return TestNames.at(static_cast<std::size_t>(test));
}

QString nameOf(DiagReportGroup group)
{
    return GroupNames.at(static_cast<std::size_t>(group));
}

std::array<bool, DiagTestCount> DiagControl::TestStates() const
{
    std::array<bool, DiagTestCount> states{};
    for (std::size_t test = 0; test < states.size(); ++test)
        states[test] = belongsTo(static_cast<DiagTest>(test), GroupTestReq);
    return states;
}

bool SingleReport::Result() const
{
    // all_of is true for an empty list, so a finished test without readings passes. A NaN reading
    // fails, since it compares false with its limits.
    return state == State::Finished && std::ranges::all_of(readings, &DiagReading::passes);
}

QString SingleReport::Comments() const
{
    QStringList lines;
    for (const DiagReading& reading : readings)
        if (!reading.passes())
            lines << u"%1: %2 %3 (%4 .. %5)"_s.arg(reading.name, figure(reading.value), reading.unit,
                                                   figure(reading.low), figure(reading.high));
    return lines.join('\n');
}

bool DiagReport::allPassed() const
{
    // Without the first check, an empty report, as PrepareForStart leaves it, would count as
    // passed.
    return !TestReports.empty() && std::ranges::all_of(TestReports, &SingleReport::Result);
}

void DiagReport::PrepareForStart()
{
    state = State::Running;
    PercentInProgress = PercentTotal = 0;
    GeneralMessage.clear();
    TestReports.clear();
}

void DiagReport::PopulateResults(const DiagControl& control)
{
    std::vector<SingleReport> wanted;
    for (int index = 0; index < DiagTestCount; ++index)
        if (const auto test = static_cast<DiagTest>(index); belongsTo(test, control.GroupTestReq))
            wanted.emplace_back().Test = test;
    // Only the sequence of tests is compared, so a repeated call for the same group keeps the
    // states and readings. Another group, or a report just cleared, gets a fresh list.
    if (!std::ranges::equal(TestReports, wanted, {}, &SingleReport::Test, &SingleReport::Test))
        TestReports = std::move(wanted);
    // Counted from TestReports, because wanted may have been moved from.
    NumTests = static_cast<int>(TestReports.size());
    NotifyAll();
}

QString DiagReport::toHTML(const DiagControl& control) const
{
    // Escaped because a group's name can hold an ampersand, as in "18 & 26-pin". The one arg call
    // below fills both places marked %1.
    const QString title = (InstType + ' ' + nameOf(control.GroupTestReq)).toHtmlEscaped();
    QString html = u"<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>%1</title></head>\n"
                   "<body bgcolor=\"#ffffff\" style=\"font-family: Inter, sans-serif; color: #1c2430\">\n"
                   "<h2>%1</h2>\n<table cellpadding=\"3\">\n"_s.arg(title);
    html += tableRow({"Serial number", InstSN.toHtmlEscaped()});
    html += tableRow({"FPGA version", FPGAVersion.toHtmlEscaped()});
    html += tableRow({"Date", Date.toString(Qt::ISODate)});
    html += tableRow({"Result", verdict(allPassed())});
    html += "</table>\n";
    for (const SingleReport& test : TestReports)
        html += sectionOf(test);
    return html + "</body>\n</html>\n";
}
