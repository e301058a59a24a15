/*
 * Lists the materials by name or by conductivity and reports the chosen one with a delayed signal.
 * The row order is that of materials(), so a row's index is also the index into that vector, and
 * whatever changes the order must rebuild the rows. While a choice waits to be reported, sorting,
 * moving and further choices are ignored.
 */
#include "Tarvik/Editors/Views/MaterialChooser.h"

#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Model/Materials/MaterialsList.h"
#include "Tarvik/Widgets/Look/Paint.h"

#include <QMouseEvent>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

struct MaterialOrder {
    bool sort_by_resistivity = false;
};

// Returned by reference, so that sortBy() writes through it. The order lives in the screen
// context, and a new chooser opens with the order found there.
bool& sortedByResistivity()
{
    return ScreenContext::current().memory<MaterialOrder>().sort_by_resistivity;
}

ConductivityUnit unit()
{
    return ECController::me().Options().ConductivityUnit();
}

} // namespace

class MaterialChooser::Headings final : public QWidget {
public:
    explicit Headings(MaterialChooser& chooser) : chooser(chooser) { setFixedHeight(Theme::touchHeight); }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect room = rect().adjusted(Theme::textInset, 0, -Theme::textInset, 0);
        const auto paint = [&](const QString& text, bool sorted, Qt::Alignment side) {
            Paint::text(painter, room, sorted ? text + " ▾" : text, Theme::noteType.bold(),
                        sorted ? Theme::colors().SelectedSettingFrameColor : Theme::colors().SecondaryFontColor, side);
        };
        paint(Aapp::Translate("Material Name"), !sortedByResistivity(), Paint::left);
        paint(MaterialsList::DisplayUnitString(unit()), sortedByResistivity(), Paint::right);
    }

    // The right third belongs to the value column: at a width of 300, a tap beyond x = 200 sorts
    // by resistivity and any other by name.
    void mousePressEvent(QMouseEvent* event) override { chooser.sortBy(event->pos().x() > width() * 2 / 3); }

    MaterialChooser& chooser;
};

MaterialChooser::MaterialChooser(const std::optional<Material>& start_with, bool JustExpand) : JustExpand(JustExpand)
{
    body().insertWidget(0, new Headings(*this));
    list().setTapHandler([this](int index, bool) { choose(index, 500ms); });
    // The rows have to exist before highlight() can make one of them current.
    refresh();
    if (start_with)
        highlight(*start_with);
}

void MaterialChooser::refresh()
{
    setTitle(Aapp::Translate("Materials List"));
    std::vector<Row> rows;
    for (const Material& material : materials())
        rows.push_back({.label = material.name,
                        .value = Utilities::formatValue(material.display_val(unit()), "0.00", Aapp::Culture()),
                        .height = 48});
    showRows(std::move(rows));
    update();
}

const std::vector<Material>& MaterialChooser::materials()
{
    const MaterialsList& all = ECController::me().State().Materials();
    return sortedByResistivity() ? all.resistivity_sorted : all.materials;
}

void MaterialChooser::highlight(const Material& material)
{
    // Looks for the same material first, then for one of equal resistivity, such as when the value
    // was typed and carries another name. If neither is found, the first row is taken.
    auto found = std::ranges::find(materials(), material);
    if (found == materials().end())
        found = std::ranges::find(materials(), material.tenkilo_resistivity, &Material::tenkilo_resistivity);
    list().setCurrent(found == materials().end() ? 0 : int(found - materials().begin()));
}

void MaterialChooser::sortBy(bool resistivity)
{
    if (reporting)
        return;
    // Fetched before the order changes, because the current index counts in the old order.
    // highlight() then finds the same material in its new row.
    const Material current = materials()[list().current()];
    sortedByResistivity() = resistivity;
    refresh();
    highlight(current);
}

void MaterialChooser::choose(int index, std::chrono::milliseconds delay)
{
    if (reporting)
        return;
    list().setCurrent(index);
    // In a list that is there to be read, a tap moves the mark and reports nothing.
    if (JustExpand)
        return;
    // A tapped row is left in view for a moment, so that the operator sees what was hit.
    reporting = true;
    // The material is copied into the closure, so the report does not depend on the list's order
    // or selection later. The flag is cleared before the signal, and a chooser that has ended in
    // the meantime stays silent.
    clock().after(delay, this, [this, material = materials()[index]] {
        reporting = false;
        if (!hasEnded())
            emit materialChosen(material);
    });
}

void MaterialChooser::move(int rows)
{
    if (!reporting)
        list().moveCurrent(rows);
}

void MaterialChooser::onSelect()
{
    // The Select key acts on a row already marked, so it waits just 1 ms where a tap waits 500,
    // but takes the same path.
    choose(list().current(), 1ms);
}
