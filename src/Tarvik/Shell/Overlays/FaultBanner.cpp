/*
 * Keeps the messages as a stack and paints the newest as a card, with up to two edges beneath it
 * for older ones. Every change to the stack ends in showFaults(), which shows or hides the banner,
 * refreshes the controller and tells listeners that the card may have changed. The probe mismatch
 * flag in the state is set and cleared along with entries that carry its tag.
 */
#include "Tarvik/Shell/Overlays/FaultBanner.h"

#include "Base/Log.h"
#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Widgets/Look/Paint.h"

namespace {

constexpr Base::Logger Log{"MainPage"};

constexpr QSize usualSize{350, 200};
constexpr QSize mismatchSize{450, 350};
constexpr int mismatchLift = 50;
constexpr int edgesShown = 2;
constexpr int edgeStep = 6;

} // namespace

FaultBanner::FaultBanner(ECController& controller, QWidget* parent) : QWidget(parent), controller(controller)
{
    hide();
    connect(&controller.State(), &AppState::mainPageShowFault, this, &FaultBanner::addFaultDisplay);
    connect(&controller.State(), &AppState::mainPageDismissProbeMismatchFault, this,
            &FaultBanner::dismissProbeMismatchFault);
}

void FaultBanner::addFaultDisplay(const QString& message, const QString& tag)
{
    Log.info(message);
    if (message.isEmpty())
        return;
    // Tags are stored in lower case, while holds() and removeOldest() compare with the tag as
    // given, so callers must search in lower case.
    faults.push_back({message, tag.toLower()});
    if (faults.back().tag == AppState::probeMismatchTag) {
        controller.State().setProbeMismatch(true);
        emit probeMismatchShown();
    }
    showFaults();
}

bool FaultBanner::FaultHandlerDismissed()
{
    if (faults.empty())
        return false;
    // The tag must be read before the entry goes, and the flag is cleared before showFaults()
    // refreshes the controller.
    if (faults.back().tag == AppState::probeMismatchTag)
        controller.State().setProbeMismatch(false);
    faults.pop_back();
    showFaults();
    emit dismissed();
    return true;
}

void FaultBanner::dismissProbeMismatchFault()
{
    controller.State().setProbeMismatch(false);
    // Takes out mismatch entries at any depth and, unlike a dismissal by the operator, does not
    // emit dismissed().
    std::erase_if(faults, [](const Fault& fault) { return fault.tag == AppState::probeMismatchTag; });
    showFaults();
}

void FaultBanner::removeOldest(const QString& tag)
{
    if (const auto oldest = std::ranges::find(faults, tag, &Fault::tag); oldest != faults.end()) {
        faults.erase(oldest);
        showFaults();
    }
}

bool FaultBanner::holds(const QString& tag) const
{
    return std::ranges::count(faults, tag, &Fault::tag) > 0;
}

QStringList FaultBanner::messages() const
{
    QStringList texts;
    for (const Fault& fault : faults)
        texts << fault.message;
    return texts;
}

QRect FaultBanner::cardArea() const
{
    if (faults.empty())
        return {};
    // Five messages give min(4, 2) = 2 edges, and so 12 more pixels at the bottom.
    const int edges = std::min(int(faults.size()) - 1, edgesShown);
    return topCard().adjusted(0, 0, 0, edges * edgeStep);
}

void FaultBanner::showFaults()
{
    setVisible(!faults.empty());
    update();
    controller.Refresh();
    emit cardChanged();
}

// There must be a message, since back() is read; both callers test for that first.
QRect FaultBanner::topCard() const
{
    const bool mismatch = faults.back().tag == AppState::probeMismatchTag;
    QRect card(QPoint(), mismatch ? mismatchSize : usualSize);
    card.moveCenter(rect().center());
    if (mismatch)
        card.moveBottom(height() - mismatchLift);
    return card;
}

void FaultBanner::paintEvent(QPaintEvent*)
{
    if (faults.empty())
        return;
    const bool mismatch = faults.back().tag == AppState::probeMismatchTag;
    const QRect card = topCard();

    // The entries beneath show as edges, so that the operator knows there is more.
    const Theme::Colors& colors = Theme::colors();
    QPainter painter(this);
    // Drawn from the deepest up, so that each card covers the one before. At depth 2 the plate is
    // 12 narrower on each side and reaches 12 lower, so only a strip of it shows.
    for (int depth = std::min(int(faults.size()) - 1, edgesShown); depth >= 0; --depth) {
        const int step = depth * edgeStep;
        Paint::plate(painter, card.adjusted(step, step, -step, step), colors.FaultBackgroundColor,
                     colors.FaultBorderColor, 2);
    }
    Paint::text(painter, card.adjusted(12, Theme::gap, -12, -Theme::gap), faults.back().message, {mismatch ? 18 : 20},
                colors.FaultTextColor, Paint::centre);
}
