#include "Tarvik/Tools/Files/BrowserBars.h"

#include "Tarvik/Widgets/Look/Paint.h"
#include "Utilities/Text/Aapp.h"
#include "Utilities/Text/FileSize.h"

#include <QMouseEvent>

namespace {

constexpr int separatorWidth = 20;
constexpr std::uint64_t almostNoBytes = 10 << 20;

} // namespace

PathBar::PathBar(std::function<void(int)> goUpTo) : goUpTo(std::move(goUpTo))
{
    setFixedHeight(Theme::touchHeight);
}

void PathBar::setPath(const QStringList& labels)
{
    path = labels;
    update();
}

std::vector<QRectF> PathBar::cells() const
{
    const auto wanted = [](const QString& label) {
        return Paint::textSize(label, Theme::noteType.bold()).width() + 3 * Theme::gap;
    };
    qreal total = 0;
    for (const QString& label : path)
        total += wanted(label);
    const qreal squeeze = std::min(1.0, (width() - separatorWidth * (path.size() - 1)) / total);

    std::vector<QRectF> areas;
    for (const QString& label : path)
        areas.emplace_back(areas.empty() ? 0 : areas.back().right() + separatorWidth, 0, wanted(label) * squeeze,
                           height());
    return areas;
}

void PathBar::paintEvent(QPaintEvent*)
{
    const Theme::Colors& colors = Theme::colors();
    QPainter painter(this);
    for (int level = 0; const QRectF& cell : cells()) {
        const bool above = level + 1 < path.size();
        if (above) {
            Paint::plate(painter, cell, Qt::transparent, colors.EditSettingsItemFrameColor);
            Paint::icon(painter, QRectF(cell.right(), 0, separatorWidth, height()), "chevron_right",
                        colors.SecondaryFontColor, 18);
        }
        Paint::text(painter, cell.adjusted(Theme::smallGap, 0, -Theme::smallGap, 0), path[level++],
                    Theme::noteType.bold(), above ? colors.SelectedSettingFrameColor : colors.SettingsFontColor,
                    Paint::centre);
    }
}

void PathBar::mousePressEvent(QMouseEvent* event)
{
    const std::vector<QRectF> areas = cells();
    for (int level = 0; level + 1 < std::ssize(areas); ++level) {
        if (areas[level].contains(event->position()))
            return goUpTo(level);
    }
}

DiskSpaceBar::DiskSpaceBar()
{
    setFixedHeight(24);
}

void DiskSpaceBar::setSpace(const Utilities::DiskSpace& measured)
{
    space = measured;
    update();
}

double DiskSpaceBar::UsedDiskSpace() const
{
    return space.capacity > space.free ? 100.0 * double(space.capacity - space.free) / double(space.capacity) : 0;
}

QColor DiskSpaceBar::DiskSpaceColor() const
{
    if (space.free < almostNoBytes)
        return QColorConstants::Svg::red;
    return UsedDiskSpace() <= 90 ? QColorConstants::Svg::greenyellow : QColorConstants::Svg::yellow;
}

void DiskSpaceBar::paintEvent(QPaintEvent*)
{
    if (space.capacity == 0)
        return;
    constexpr int captionWidth = 190;
    const QString caption = Aapp::Translate("{0:0}% of {1} used", UsedDiskSpace(),
                                            Utilities::GetSizeString(space.capacity, Aapp::Culture()));
    QRectF bar(Theme::gap, height() / 2 - 6, width() - captionWidth - 2 * Theme::gap, 12);

    QPainter painter(this);
    Paint::text(painter, QRectF(bar.right(), 0, captionWidth, height()), caption, Theme::helpType,
                Theme::colors().SecondaryFontColor, Paint::right);
    Paint::plate(painter, bar, Theme::colors().EditSettingsItemFrameColor);
    bar.setWidth(std::max(bar.height(), bar.width() * UsedDiskSpace() / 100));
    Paint::plate(painter, bar, DiskSpaceColor(), Theme::colors().EditSettingsItemFrameColor);
}
