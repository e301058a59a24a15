#include "Tarvik/Tools/Common/TextPane.h"

#include "Tarvik/Widgets/Look/Paint.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>

TextPane::TextPane(Look look) : look(look)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    document.setDefaultFont(Theme::noteType.font());
    document.setDocumentMargin(Theme::textInset);
    connect(&scroller, &DragScroller::scrolled, this, qOverload<>(&QWidget::update));
}

void TextPane::setHtml(const QString& html)
{
    document.setHtml(html);
    layOut();
}

void TextPane::setText(const QString& text)
{
    document.setPlainText(text);
    layOut();
}

void TextPane::append(const QString& more)
{
    setText(text() + more);
    scroller.scrollTo(document.size().height());
}

void TextPane::turnPage(int direction)
{
    scroller.scrollTo(scroller.offset() + direction * 0.9 * height());
}

double TextPane::scale() const
{
    return look == Look::Paper ? 0.8 : 1;
}

void TextPane::layOut()
{
    document.setTextWidth(width() / scale());
    scroller.setRange(int(document.size().height() * scale()) - height());
    update();
}

void TextPane::paintEvent(QPaintEvent*)
{
    const bool paper = look == Look::Paper;
    QPainter painter(this);
    Paint::plate(painter, rect(), paper ? Qt::white : Theme::colors().SettingsBackgroundColor);
    painter.translate(0, -scroller.offset());
    painter.scale(scale(), scale());

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, paper ? Qt::black : Theme::colors().SettingsFontColor);
    context.clip = painter.transform().inverted().mapRect(QRectF(rect()));
    document.documentLayout()->draw(&painter, context);
}

void TextPane::mousePressEvent(QMouseEvent* event)
{
    scroller.press(event->position().y());
}

void TextPane::mouseMoveEvent(QMouseEvent* event)
{
    scroller.move(event->position().y());
}

void TextPane::mouseReleaseEvent(QMouseEvent*)
{
    std::ignore = scroller.release();
}

void TextPane::wheelEvent(QWheelEvent* event)
{
    scroller.scrollTo(scroller.offset() - event->angleDelta().y() / 2);
}
