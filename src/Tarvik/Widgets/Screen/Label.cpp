#include "Tarvik/Widgets/Screen/Label.h"

Label::Label(Theme::Type type, Qt::Alignment alignment, Ink ink, QWidget* parent)
    : QWidget(parent), type(type), alignment(alignment), ink(ink)
{
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setContentsMargins(Theme::gap, Theme::smallGap, Theme::gap, Theme::smallGap);
}

void Label::setText(const QString& text)
{
    if (std::exchange(content, text) == text)
        return;
    updateGeometry();
    update();
}

int Label::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const QSizeF needed = Paint::textSize(content, type, width - margins.left() - margins.right());
    return content.isEmpty() ? 0 : int(needed.height()) + margins.top() + margins.bottom();
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint::text(painter, contentsRect(), content, type, Theme::colors().*ink, alignment);
}
