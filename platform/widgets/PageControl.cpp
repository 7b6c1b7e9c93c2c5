/*
 * Draws one dot per page in a centred row, the current page's dot in its own colour. Each setter
 * keeps the current page within range and repaints, and changing the page count also asks layouts
 * to re-read sizeHint().
 */
#include "platform/widgets/PageControl.h"

#include <QPainter>

namespace {
constexpr int dotSize = 7;
constexpr int dotSpacing = 9;
} // namespace

PageControl::PageControl(QWidget *parent)
    : QWidget(parent)
{
    // Presses pass through to whatever lies beneath the dots.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = qMax(0, pages);
    // Shrinking the count pulls the current page back in: current 4 with pages set to 3 becomes 2,
    // and 0 pages gives 0.
    m_current = qBound(0, m_current, qMax(0, m_pages - 1));
    updateGeometry();
    update();
}

void PageControl::setCurrentPage(int page)
{
    m_current = qBound(0, page, qMax(0, m_pages - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    update();
}

void PageControl::setPageIndicatorTintColor(const QColor &color)
{
    m_dot = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor &color)
{
    m_currentDot = color;
    update();
}

QSize PageControl::sizeHint() const
{
    // Three pages need 3*7 + 2*9 = 39 pixels; with no pages the sum is -9, clamped to 0.
    return QSize(qMax(0, m_pages * dotSize + (m_pages - 1) * dotSpacing), 37);
}

void PageControl::paintEvent(QPaintEvent *)
{
    // With hidesForSinglePage on, a single page draws nothing.
    if (m_pages == 0 || (m_pages == 1 && m_hidesForSinglePage))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int total = m_pages * dotSize + (m_pages - 1) * dotSpacing;
    // Starts the row so it sits centred in the widget's width.
    int x = (width() - total) / 2;
    const int y = (height() - dotSize) / 2;
    for (int i = 0; i < m_pages; ++i) {
        painter.setBrush(i == m_current ? m_currentDot : m_dot);
        painter.drawEllipse(QRect(x, y, dotSize, dotSize));
        x += dotSize + dotSpacing;
    }
}
