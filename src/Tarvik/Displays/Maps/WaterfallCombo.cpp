/*
 * Arranges two waterfalls as one view, the main map on the requested channel and the second on its
 * cross coil channel. Channel changes, resizes and composed frames all pass through adjustGrid,
 * which hides the second map and gives the first the whole area when there is no cross coil
 * channel.
 */
#include "Tarvik/Displays/Maps/WaterfallCombo.h"

#include "CoreTarvik/Model/DisplayOptions.h"
#include "CoreTarvik/Model/TarvoTechnique.h"
#include "Tarvik/Displays/Maps/Waterfall.h"

#include <QPainter>

WaterfallCombo::WaterfallCombo(QWidget* parent, bool primary)
    : LiveView(parent), main(*new Waterfall(this, primary, false)), sliver(*new Waterfall(this, primary, true))
{
}

void WaterfallCombo::setChannel(int channel)
{
    LiveView::setChannel(arrayChannelOf(channel, technique));
    main.setChannel(Channel());
    // Without a cross coil channel this falls back to channel 0, which adjustGrid then keeps
    // hidden.
    sliver.setChannel(crossCoilChannelOf(Channel(), technique).value_or(0));
    adjustGrid();
}

void WaterfallCombo::initColors()
{
    main.initColors();
    sliver.initColors();
}

void WaterfallCombo::clearAllPointerStuff()
{
    main.clearAllPointerStuff();
    sliver.clearAllPointerStuff();
}

void WaterfallCombo::adjustGrid()
{
    constexpr double sliverShare = 0.15;
    const bool weld = crossCoilChannelOf(Channel(), technique).has_value();
    sliver.setVisible(weld);
    if (!weld)
        return main.setGeometry(rect());

    const ScanAxes axes{size(), height() < width(), false, options.plotCoilsReversed(technique.Probe())};
    // Leaves about two pixels of background between the maps: 201 pixels across give 0.01, so the
    // main map ends at 0.84 and the sliver starts at 0.85.
    const double divider = 2.0 / std::max(1, axes.acrossPixels() - 1);
    main.setGeometry(axes.pixels({0, 0}, {1, 1 - sliverShare - divider}));
    sliver.setGeometry(axes.pixels({0, 1 - sliverShare}, {1, 1}));
}

void WaterfallCombo::compose()
{
    adjustGrid();
    main.draw();
    sliver.draw();
}

void WaterfallCombo::paint(QPainter& painter)
{
    painter.fillRect(rect(), toColor(colors().BackgroundColor));
}
