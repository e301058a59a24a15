#include "Tarvik/Widgets/Screen/Screen.h"

#include "Tarvik/Widgets/Look/Theme.h"
#include "Tarvik/Widgets/Screen/TitleBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

/// Dims what lies under it to three tenths, and keeps touches from it.
class Veil final : public QWidget {
public:
    using QWidget::QWidget;

private:
    void paintEvent(QPaintEvent*) override
    {
        QColor shade = Theme::colors().PageBackgroundColor;
        shade.setAlphaF(0.7f);
        QPainter(this).fillRect(rect(), shade);
    }

    void mousePressEvent(QMouseEvent*) override {}
};

} // namespace

Screen::Screen(QWidget* parent)
    : QWidget(parent), titleBar(new TitleBar(this)), bodyArea(new QWidget(this)), bodyLayout(new QVBoxLayout(bodyArea)),
      veil(new Veil(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoMousePropagation);
    bodyLayout->setContentsMargins(Theme::gap, 0, Theme::gap, Theme::smallGap);
    bodyLayout->setSpacing(Theme::smallGap);
    bodyLayout->setSizeConstraint(QLayout::SetNoConstraint);
    veil->hide();

    connect(titleBar, &TitleBar::backTapped, this, [this] { onBack(); });
    // Whatever it had borrowed is gone, and nothing is to be given back for it.
    connect(&ScreenContext::current().softKeys, &SoftKeys::loansEnded, this,
            [this](ButtonType key) { borrowed.at(static_cast<std::size_t>(key)) = false; });
    connect(&ScreenContext::current(), &ScreenContext::textsChanged, this, [this] {
        if (!ended && isVisible())
            refresh();
    });
}

void Screen::Cleanup()
{
    if (end())
        emit Done();
}

void Screen::dismiss()
{
    std::ignore = end();
}

bool Screen::end()
{
    if (std::exchange(ended, true))
        return false;
    removeChild();
    onEnd();
    for (const ButtonType key : softKeyTypes)
        returnSoftKey(key);
    hide();
    deleteLater();
    return true;
}

QString Screen::title() const
{
    return titleBar->text();
}

void Screen::setTitle(const QString& text)
{
    titleBar->setText(text);
    arrange();
    updateGeometry();
}

void Screen::HideBackButton()
{
    titleBar->hideBackArrow();
}

QWidget* Screen::innermost()
{
    if (auto* screen = qobject_cast<Screen*>(specifics))
        return screen->innermost();
    return specifics ? specifics.data() : this;
}

bool Screen::onKeypadArrowKey() const
{
    const auto* child = dynamic_cast<const IArrowKey*>(specifics.data());
    return child && child->onKeypadArrowKey();
}

void Screen::route(void (IArrowKey::*childKey)(), void (Screen::*ownKey)())
{
    if (ended)
        return;
    if (!specifics)
        (this->*ownKey)();
    else if (auto* child = dynamic_cast<IArrowKey*>(specifics.data()))
        (child->*childKey)();
}

void Screen::openChild(QWidget* child, Cover cover, std::function<void()> whenDone, std::function<void()> whenGone)
{
    removeChild();
    specifics = child;
    childGone = std::move(whenGone);
    childCover = cover;
    child->setParent(this);
    if (auto* screen = qobject_cast<Screen*>(child)) {
        connect(screen, &Screen::Done, this, [this, whenDone = std::move(whenDone)] {
            removeChild();
            if (whenDone)
                whenDone();
            if (!ended && !specifics)
                refresh();
        });
    }
    arrange();
    child->show();
    updateGeometry();
    tellInnermostChanged();
}

void Screen::closeChild()
{
    if (!specifics)
        return;
    removeChild();
    if (!ended)
        refresh();
}

void Screen::removeChild()
{
    QWidget* const child = std::exchange(specifics, nullptr);
    const std::function<void()> gone = std::exchange(childGone, nullptr);
    if (child) {
        if (auto* screen = qobject_cast<Screen*>(child))
            screen->dismiss();
        child->hide();
        child->deleteLater();
        arrange();
        updateGeometry();
    }
    if (gone)
        gone();
    if (child)
        tellInnermostChanged();
}

void Screen::tellInnermostChanged()
{
    for (Screen* screen = this; screen; screen = qobject_cast<Screen*>(screen->parentWidget())) {
        if (!screen->ended)
            screen->innermostChanged();
    }
}

void Screen::setSoftKey(ButtonType key, SoftKey softKey)
{
    if (ended)
        return;
    returnSoftKey(key);
    borrowed.at(static_cast<std::size_t>(key)) = true;
    lent.at(static_cast<std::size_t>(key)) = softKey;
    SoftKeys::Handler handler;
    if (softKey.action) {
        handler = [self = QPointer(this), action = std::move(softKey.action)] {
            if (self && !self->ended)
                action();
        };
    }
    ScreenContext::current().softKeys.addTempOverride(key, softKey.text, std::move(handler));
}

void Screen::setSoftKeys(SoftKey first, SoftKey second, SoftKey third)
{
    setSoftKey(ButtonType::Btn1, std::move(first));
    setSoftKey(ButtonType::Btn2, std::move(second));
    setSoftKey(ButtonType::Btn3, std::move(third));
}

void Screen::returnSoftKey(ButtonType key)
{
    lent.at(static_cast<std::size_t>(key)).reset();
    if (std::exchange(borrowed.at(static_cast<std::size_t>(key)), false))
        ScreenContext::current().softKeys.popOverride(key);
}

void Screen::takeSoftKeysAgain()
{
    for (const ButtonType key : softKeyTypes) {
        const auto index = static_cast<std::size_t>(key);
        if (const std::optional<SoftKey> softKey = lent.at(index); softKey && !borrowed.at(index))
            setSoftKey(key, *softKey);
    }
}

QSize Screen::sizeHint() const
{
    const int top = specifics && childCover == Cover::Whole ? 0 : titleBar->heightForWidth(width());
    const int child = specifics ? specifics->sizeHint().height() : 0;
    const int ownBody =
        bodyLayout->hasHeightForWidth() ? bodyLayout->heightForWidth(width()) : bodyLayout->sizeHint().height();
    return {width(), top + (specifics ? child : ownBody)};
}

bool Screen::event(QEvent* event)
{
    if (event->type() == QEvent::Show && !ended)
        refresh();
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        arrange();
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

void Screen::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::colors().PageBackgroundColor);
}

void Screen::arrange()
{
    const int top = specifics && childCover == Cover::Whole ? 0 : titleBar->heightForWidth(width());
    int childTop = specifics ? top : height();
    if (specifics && childCover == Cover::Sheet) {
        // A sliver of the body would show nothing of use; the child takes it.
        const int above = height() - top - specifics->sizeHint().height();
        childTop += above >= Theme::SelectedMenuItemHeight + Theme::smallGap ? above : 0;
    }

    titleBar->setVisible(top > 0);
    titleBar->setGeometry(0, 0, width(), top);
    int childHeight = height() - childTop;
    if (specifics && childCover == Cover::Middle) {
        // No row of the dimmed body shows by half around it.
        const int wanted = std::min(specifics->sizeHint().height(), height() - top);
        const int centred = top + (height() - top - wanted) / 2;
        const auto [from, to] = withWholeRows(centred, centred + wanted);
        childTop = std::max(top, from);
        childHeight = std::min(height(), to) - childTop;
    }
    const int bodyEnd = specifics && childCover == Cover::Middle ? height() : childTop;
    bodyArea->setVisible(!specifics || bodyEnd > top);
    if (bodyEnd > top)
        bodyArea->setGeometry(0, top, width(), bodyEnd - top);
    veil->setVisible(specifics && bodyEnd > top);
    veil->setGeometry(bodyArea->geometry());
    if (specifics)
        specifics->setGeometry(0, childTop, width(), childHeight);
}
