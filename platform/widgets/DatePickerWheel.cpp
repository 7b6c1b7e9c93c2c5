/*
 * Shows a vertical list of text rows, with the current row in a band across the middle and the
 * other rows drawn by their distance from it. Taps, drags, mouse wheel turns and the up and down
 * keys all go through pick. pick clamps the index and emits picked only on a real change, while
 * setItems and setCurrentIndex change the row silently. During a drag, m_dragOffset shifts both
 * painting and indexAt, and on release the row nearest the band becomes current.
 */
#include "platform/widgets/DatePickerWheel.h"

#include "platform/widgets/ViewStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
// A finger that moves less than this is a tap, not a drag.
constexpr int dragThreshold = 6;
} // namespace

DatePickerWheel::DatePickerWheel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFont(ViewStyle::systemFont(20));
}

void DatePickerWheel::setItems(const QStringList &items)
{
    m_items = items;
    // Keeps the old row where it still fits, or else the last row. -1 marks an empty wheel, which
    // painting and indexAt skip.
    m_current = items.isEmpty() ? -1 : qBound(0, m_current, int(items.size()) - 1);
    update();
}

void DatePickerWheel::setCurrentIndex(int index)
{
    if (m_items.isEmpty())
        return;
    m_current = qBound(0, index, int(m_items.size()) - 1);
    update();
}

int DatePickerWheel::bandTop() const
{
    // Centres the band, one row high, in the widget.
    return (height() - rowHeight) / 2;
}

int DatePickerWheel::indexAt(int y) const
{
    if (m_current < 0)
        return -1;
    const int offset = y - bandTop() - m_dragOffset;
    // Floors the division, since integer division truncates toward zero: an offset of -1 is row
    // -1, the row just above the band, not row 0.
    const int rows = offset >= 0 ? offset / rowHeight : -((-offset + rowHeight - 1) / rowHeight);
    const int index = m_current + rows;
    return index >= 0 && index < m_items.size() ? index : -1;
}

QSize DatePickerWheel::sizeHint() const
{
    return {80, rowHeight * 5};
}

void DatePickerWheel::pick(int index)
{
    if (m_items.isEmpty())
        return;
    index = qBound(0, index, int(m_items.size()) - 1);
    if (index == m_current)
        return;
    m_current = index;
    update();
    emit picked(index);
}

void DatePickerWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int top = bandTop();
    painter.setPen(QColor(0xD0, 0xD0, 0xD0));
    painter.drawLine(0, top, width(), top);
    painter.drawLine(0, top + rowHeight, width(), top + rowHeight);
    if (m_current < 0)
        return;
    // Rows fade and shrink the further they are from the band, like a turning drum.
    const int first = qMax(0, indexAt(0));
    for (int index = first; index < m_items.size(); ++index) {
        const int y = top + (index - m_current) * rowHeight + m_dragOffset;
        if (y > height())
            break;
        const int distance = qAbs(y - top);
        QFont font = this->font();
        // The font loses 2 pixels for each whole row of distance, and never goes below 12.
        font.setPixelSize(qMax(12, font.pixelSize() - distance / rowHeight * 2));
        painter.setFont(font);
        // Alpha falls linearly with distance across the widget's height, down to no less than 60.
        const int alpha = qMax(60, 255 - distance * 255 / qMax(1, height()));
        // Only the settled current row is black; while dragging, every row is grey.
        painter.setPen(index == m_current && m_dragOffset == 0 ? QColor(0, 0, 0) : QColor(0x66, 0x66, 0x66, alpha));
        painter.drawText(QRect(0, y, width(), rowHeight), Qt::AlignCenter, m_items.at(index));
    }
}

void DatePickerWheel::mousePressEvent(QMouseEvent *event)
{
    // Each press starts from the resting position.
    m_pressY = event->position().toPoint().y();
    m_dragging = false;
    m_dragOffset = 0;
}

void DatePickerWheel::mouseMoveEvent(QMouseEvent *event)
{
    const int moved = event->position().toPoint().y() - m_pressY;
    if (!m_dragging && qAbs(moved) < dragThreshold)
        return;
    m_dragging = true;
    m_dragOffset = moved;
    update();
}

void DatePickerWheel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging) {
        // The row nearest the band comes to rest in it.
        const int offset = m_dragOffset;
        m_dragOffset = 0;
        m_dragging = false;
        // Rounds to the nearest whole row: if rowHeight were 40, a 70-pixel drag down would give
        // (70 + 20) / 40 = 2 rows back. Dragging down moves to earlier rows, and pick clamps at
        // the list's ends.
        const int rows = (qAbs(offset) + rowHeight / 2) / rowHeight;
        pick(m_current - (offset > 0 ? rows : -rows));
        // pick repaints only on a change. This repaint clears the offset when the drag lands back
        // on the same row.
        update();
        return;
    }
    const int index = indexAt(event->position().toPoint().y());
    if (index >= 0)
        pick(index);
}

void DatePickerWheel::wheelEvent(QWheelEvent *event)
{
    // 120 units of angle delta make one step, one notch of a common mouse wheel. The remainder is
    // kept so that small touchpad deltas add up. Turning up moves to earlier rows.
    m_wheelAngle += event->angleDelta().y();
    const int steps = m_wheelAngle / 120;
    m_wheelAngle -= steps * 120;
    if (steps != 0)
        pick(m_current - steps);
    event->accept();
}

void DatePickerWheel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        pick(m_current - 1);
        break;
    case Qt::Key_Down:
        pick(m_current + 1);
        break;
    default:
        // Other keys go to QWidget, which passes them on to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
}
