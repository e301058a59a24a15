#include "Tarvik/Displays/DisplayArea.h"
#include "Tarvik/Displays/Views/LiveView.h"
#include "support/App/TestApp.h"

#include <QApplication>
#include <QGraphicsView>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Window : testing::Test, TestApp {
    /// Where a point of the case is drawn in the desktop's window.
    [[nodiscard]] QPoint drawnAt(QPoint inCase) const
    {
        const double scale = double(topWindow().width()) / UnitCase::caseSize.width();
        return (QPointF(inCase) * scale).toPoint();
    }

    /// What takes the pointer's events in that window.
    [[nodiscard]] QWidget& surface() const
    {
        auto* const view = qobject_cast<QGraphicsView*>(&topWindow());
        return view ? *view->viewport() : topWindow();
    }

    [[nodiscard]] QPoint centreOf(const QWidget& part, QRect area) const
    {
        return drawnAt(part.mapTo(&window(), area.center()));
    }
};

/// What a window manager's frame adds above a window, at most.
constexpr int titleBar = 40;

QRect desktopArea()
{
    return QApplication::primaryScreen()->availableGeometry();
}

/// The mean difference of two pictures of one size, over blocks of 8 pixels square, in levels of 255. Text drawn small
/// and text shrunk after drawing differ at their edges, but hardly over a block.
double differenceOf(const QImage& one, const QImage& other)
{
    const QSize blocks = one.size() / 8;
    const QImage coarseOne = one.scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage coarseOther = other.scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double sum = 0;
    for (int y = 0; y < blocks.height(); ++y) {
        for (int x = 0; x < blocks.width(); ++x) {
            const QColor a = coarseOne.pixelColor(x, y), b = coarseOther.pixelColor(x, y);
            sum += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        }
    }
    return sum / (3.0 * blocks.width() * blocks.height());
}

} // namespace

TEST_F(Window, OnADesktopTooShortForTheCaseTheWholeUnitIsSeenScaledDown)
{
    const QSize caseSize = UnitCase::caseSize;
    // The screen that the tests run on, a laptop's, a small monitor's, a common full-HD one, one with room to spare,
    // less their panels, and one of just the case's size, with and without room for a title bar.
    for (const QSize desktop : {desktopArea().size(), QSize(1366, 740), QSize(1200, 970), QSize(1920, 1040),
                                QSize(1920, 1170), caseSize, caseSize + QSize(0, titleBar)}) {
        SCOPED_TRACE(testing::Message() << desktop.width() << 'x' << desktop.height());
        switchOn(desktop);
        const QWidget& shown = topWindow();
        const bool roomy = desktop.width() >= caseSize.width() && desktop.height() >= caseSize.height() + titleBar;
        EXPECT_LE(shown.width(), desktop.width());
        EXPECT_LE(shown.height() + titleBar, desktop.height()) << "the framed window is taller than the desktop";
        if (desktop == desktopArea().size()) {
            EXPECT_TRUE(desktopArea().contains(shown.frameGeometry()));
        }
        EXPECT_EQ(&shown == &window(), roomy);
        if (roomy) {
            EXPECT_EQ(shown.size(), caseSize);
        } else {
            EXPECT_GT(shown.height(), desktop.height() - 100) << "it shrank more than it had to";
        }
        EXPECT_NEAR(double(shown.width()) / shown.height(), double(caseSize.width()) / caseSize.height(), 0.005);

        keepPicture(topWindow(), QString("window-%1x%2").arg(desktop.width()).arg(desktop.height()));
        const QImage seen = topWindow().grab().toImage();
        const QImage whole = window().grab().toImage();
        EXPECT_LT(differenceOf(seen, whole.scaled(seen.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), 3);
        switchOff();
    }
}

TEST_F(Window, OnAShortDesktopAClickATouchAndAKeyLandWhereTheyAreDrawnAndClosingEndsTheProgram)
{
    switchOn(desktopArea().size());
    ASSERT_NE(&topWindow(), &window());
    const QStringList rows = rowLabels(window());

    // To the window, as the desktop sends it, before a click has given anything the focus.
    QTest::keyClick(topWindow().windowHandle(), Qt::Key_F6);
    wait(40ms);
    EXPECT_EQ(highlightedLabel(window()), rows[1]) << "the key did not reach the case";
    QTest::mouseClick(&surface(), Qt::LeftButton, {}, drawnAt(UnitCase::areaOf(ButtonType::Up).center()));
    wait(40ms);
    EXPECT_EQ(highlightedLabel(window()), rows[0]);

    const SoftKeyBar& keys = inFront<SoftKeyBar>(window());
    QTest::mouseClick(&surface(), Qt::LeftButton, {}, centreOf(keys, keys.areaOf(ButtonType::Btn3)));
    wait(40ms);
    EXPECT_EQ(state().ToolsState(), ToolsFunction::ToolsEdit);

    const MainButtonPanel& bar = inFront<MainButtonPanel>(window());
    const std::unique_ptr<QPointingDevice> finger(QTest::createTouchDevice());
    const QPoint calibration = centreOf(bar, bar.areaOf(PanelFunction::Calibration));
    QTest::touchEvent(&surface(), finger.get()).press(0, calibration);
    QTest::touchEvent(&surface(), finger.get()).release(0, calibration);
    wait(40ms);
    EXPECT_EQ(state().ActivePanel(), PanelFunction::Calibration);

    topWindow().close();
    EXPECT_TRUE(hasEnded) << "closing the window did not end the program";
}

TEST_F(Window, OnAShortDesktopAFingerOnALiveViewReachesItAsATouch)
{
    // A press that Qt makes up from a finger would still move the trace, but no gesture of two fingers could follow it.
    struct PressKinds : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            touched |= event->type() == QEvent::TouchBegin;
            clicked |= event->type() == QEvent::MouseButtonPress;
            return false;
        }
        bool touched = false;
        bool clicked = false;
    };

    switchOn(desktopArea().size());
    openPanel(PanelFunction::Calibration);
    LiveView& map = page().findChild<DisplayArea*>()->view(View::Cscan1);
    ASSERT_TRUE(map.isVisible());
    PressKinds seen;
    map.installEventFilter(&seen);

    const std::unique_ptr<QPointingDevice> finger(QTest::createTouchDevice());
    const QPoint middle = centreOf(map, map.rect());
    QTest::touchEvent(&surface(), finger.get()).press(0, middle);
    QTest::touchEvent(&surface(), finger.get()).release(0, middle);
    EXPECT_TRUE(seen.touched) << "the map was not touched";
    EXPECT_FALSE(seen.clicked) << "the touch came as a mouse press";
}

TEST_F(Window, ThePowerButtonOnTheCaseTakesNoTouchUnderTheWait)
{
    switchOn(UnitCase::caseSize + QSize(0, titleBar));
    const QPoint button = drawnAt({548, 30});
    controller().ShowWaitFrame();
    QTest::mousePress(&surface(), Qt::LeftButton, {}, button);
    wait(1s);
    QTest::mouseRelease(&surface(), Qt::LeftButton, {}, button);
    EXPECT_EQ(unit.outputs().value("power"), "on");

    controller().HideWaitFrame();
    QTest::mousePress(&surface(), Qt::LeftButton, {}, button);
    wait(1s);
    EXPECT_EQ(unit.outputs().value("power"), "shutdown");
}

TEST_F(Window, OnAShortDesktopAKeyHeldAsTheWindowGoesToTheBackIsLetGo)
{
    switchOn(desktopArea().size());
    QApplication::setActiveWindow(&topWindow());
    const QSignalSpy released(&window(), &UnitCase::keyReleased);
    QTest::mousePress(&surface(), Qt::LeftButton, {}, drawnAt(UnitCase::areaOf(ButtonType::Down).center()));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    EXPECT_EQ(released.count(), 1);
}
