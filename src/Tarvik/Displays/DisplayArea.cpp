/*
 * Holds all the live views of the main page, gives each its place and channel, and redraws them
 * when the controller asks. The views are created once and then only shown, hidden or moved:
 * updateDisplayMode takes their areas from the layout and goes on to assign the channels. The
 * controller's signals drive redrawing, channels and colours, and a change of the application
 * state may renew the file name. The widget itself paints just the background, the file name and
 * the dividers.
 */
#include "Tarvik/Displays/DisplayArea.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Displays/Curves/CurveDisplay.h"
#include "Tarvik/Displays/Layout/ModeLayouts.h"
#include "Tarvik/Displays/Maps/Cscan.h"
#include "Tarvik/Displays/Maps/WaterfallCombo.h"
#include "Tarvik/Displays/Plane/Lissajous.h"
#include "Tarvik/Displays/Readouts/BarChart.h"
#include "Tarvik/Displays/Readouts/MeasurementDetails.h"
#include "Tarvik/Displays/Strip/Ruler.h"
#include "Tarvik/Displays/Strip/StripChart.h"
#include "Tarvik/Widgets/Look/Paint.h"

namespace {

constexpr int fileNameHeight = 22;
constexpr float shortestErasePeriod = 0.01f; // seconds
constexpr double dividerOpacity = 0.5;

} // namespace

DisplayArea::DisplayArea(QWidget* parent) : QWidget(parent), controller(ECController::me())
{
    // Qt does not clear the background of such a widget, so paintEvent must fill all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The views must exist before the slots connected below can run, and before setCscanColors
    // looks them up.
    createViews();
    connect(&controller, &ECController::mainPageRedraw, this, &DisplayArea::redraw);
    connect(&controller, &ECController::mainPageConfigureDisplayChannels, this, &DisplayArea::configureDisplayChannels);
    connect(&controller, &ECController::mainPageInitializeColorPalettes, this, &DisplayArea::initializeColorPalettes);
    connect(&controller, &ECController::mainPageSetCscanColors, this, &DisplayArea::setCscanColors);
    connect(&controller.State(), &AppState::changed, this, &DisplayArea::showFileName);
    setCscanColors();
}

void DisplayArea::createViews()
{
    // The planes are also entered in the map of views. This second list lets redraw reach what
    // only a Lissajous has.
    planes = {new Lissajous(this, true), new Lissajous(this, false), new Lissajous(this, false)};
    views = {
        {View::Cscan1, new Cscan(this)},
        {View::Cscan2, new Cscan(this)},
        {View::Liss1, planes[0]},
        {View::Liss2, planes[1]},
        {View::Liss3, planes[2]},
        {View::Waterfall1, new WaterfallCombo(this, true)},
        {View::Waterfall2, new WaterfallCombo(this, false)},
        {View::Curve, new CurveDisplay(this)},
        {View::BarChart1, new BarChart(this, true)},
        {View::BarChart2, new BarChart(this, false)},
        {View::Strip1, new StripChart(this, true)},
        {View::Strip2, new StripChart(this, false)},
        {View::Ruler, new Ruler(this)},
        {View::MeasurementDetails, new MeasurementDetails(this)},
    };
    for (const auto& [which, view] : views)
        view->hide();
}

void DisplayArea::updateDisplayMode(bool setterShares)
{
    areas = layoutFor(controller.State(), setterShares).arrange(size(), headerHeight());
    for (const auto& [which, view] : views) {
        view->clearAllPointerStuff();
        // A view that the layout leaves out keeps its old geometry and is hidden.
        if (areas.contains(which))
            view->setGeometry(areas[which]);
        view->setVisible(areas.contains(which));
    }
    configureDisplayChannels();
    update();
}

void DisplayArea::configureDisplayChannels()
{
    using enum View;
    const DataSetFacts facts = controller.Data().facts();
    DisplayOptions& options = controller.Options();
    const int head = options.validatedHeadChan(facts);
    const int secondary = options.SecondaryChan(facts).chan;
    // A channel of -1 means that there is no third one.
    const ShownChannels::Companion third = options.TertiaryChan(facts);
    const bool showsMerge = third.chan != -1 && third.merged;

    for (const View which : {Liss1, Waterfall1, Strip1, BarChart1, BarChart2, Curve, MeasurementDetails})
        view(which).setChannel(head);
    for (const View which : {Liss2, Waterfall2, Strip2})
        view(which).setChannel(secondary);
    // With head 0, secondary 1 and a merged third channel 4, the two C-scans show 1 and 4.
    // Otherwise they show 0 and 1.
    view(Cscan1).setChannel(showsMerge ? secondary : head);
    view(Cscan2).setChannel(showsMerge ? third.chan : secondary);
    // The third plane does not show a merged channel and falls back to the secondary one.
    view(Liss3).setChannel(third.chan == -1 || third.merged ? secondary : third.chan);
    controller.Refresh(true);
}

void DisplayArea::redraw(int slices)
{
    // The period is asked first because the call also records the current one; with the operands
    // swapped, a forced erase would skip that and a second erase could follow.
    const bool erase = erasePeriodHasEnded() || slices <= 0;
    const bool accumulating = controller.IsContinuousLiss();
    for (Lissajous* const plane : planes) {
        if (erase)
            plane->forceGridRedraw();
        // The planes must know about the new scans before the loop below draws them. No count is
        // given when they do not accumulate.
        plane->setNewScans(accumulating ? std::optional(std::abs(slices)) : std::nullopt);
    }
    for (const auto& [which, view] : views)
        view->draw();
}

bool DisplayArea::erasePeriodHasEnded()
{
    const DisplayOptions& options = controller.Options();
    // This also keeps a period of zero away from the division below.
    if (options.AcqLissPersistence() || options.AcqLissEraseSec() <= shortestErasePeriod)
        return false;
    const std::chrono::duration<double> elapsed = controller.Unit().clock().now() - controller.Data().LastDataClear;
    // Whole periods are counted since the data was last cleared. With a period of 2 seconds, 3.9
    // seconds give 1 and 4.1 give 2, and that change is reported once. Several periods passed
    // between two calls still give a single erase.
    const auto periods = static_cast<std::int64_t>(elapsed.count() / options.AcqLissEraseSec());
    return std::exchange(erasePeriods, periods) != periods;
}

void DisplayArea::initializeColorPalettes()
{
    for (const auto& [which, view] : views)
        view->initColors();
    controller.Refresh(true);
    update();
}

void DisplayArea::setCscanColors()
{
    // The palette has to be rebuilt before the views take their colours from it.
    controller.Options().CscanPalette.CreateFor(controller.Technique());
    for (const View which : {View::Cscan1, View::Cscan2, View::Waterfall1, View::Waterfall2})
        view(which).initColors();
}

void DisplayArea::showFileName()
{
    const QString& name = controller.State().ReviewFileName();
    // The state's signal may come for other changes, so only a new name repaints, and only the
    // strip that holds it.
    if (std::exchange(fileName, name) != name)
        update(0, 0, width(), fileNameHeight);
}

QRect DisplayArea::areaOf(View which) const
{
    const auto found = areas.find(which);
    // A view without a place in the current layout is given the whole widget.
    return found != areas.end() ? found->second : rect();
}

int DisplayArea::headerHeight() const
{
    // The layout and the painting both use this height, so when it changes the views move only at
    // the next updateDisplayMode.
    return controller.IsAcquiring() && !controller.State().LiveWizarding() ? 0 : fileNameHeight;
}

void DisplayArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect header(0, 0, width(), headerHeight());
    painter.fillRect(rect(), Theme::colors().PageBackgroundColor);
    if (!header.isEmpty())
        Paint::text(painter, header.adjusted(12, 0, -12, 0), fileName, Theme::helpType,
                    Theme::colors().SecondaryFontColor);

    // Each shown view adds its rectangle grown by one pixel, and the view covers all but that rim.
    // Joining them in one region first paints a rim shared by two neighbours once, so the
    // half-transparent colour does not darken there.
    QRegion dividers;
    for (const auto& [which, view] : views) {
        if (!view->isHidden())
            dividers += view->geometry().adjusted(-1, -1, 1, 1);
    }
    for (const QRect& part : dividers - header)
        painter.fillRect(part, toColor(controller.Options().DataPalette.BorderColor, dividerOpacity));
}
