/*
 * Elides single-line plain text at the right to the contents width and paints the result itself.
 * Wrapped text, rich text and text that already fits are left to QLabel's own painting.
 */
#include "platform/widgets/TruncatingLabel.h"

#include <QPainter>

TruncatingLabel::TruncatingLabel(QWidget *parent)
    : QLabel(parent)
{
}

QString TruncatingLabel::shownText() const
{
    if (wordWrap() || textFormat() == Qt::RichText)
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void TruncatingLabel::paintEvent(QPaintEvent *event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()), shown);
}
