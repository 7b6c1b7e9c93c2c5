#include "platform/widgets/PageControl.h"

#include <QPainter>

namespace {
constexpr int DotSize = 7;
constexpr int DotPitch = 16;
} // namespace

PageControl::PageControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PageControl::setNumberOfPages(int pages)
{
    m_numberOfPages = qMax(0, pages);
    setCurrentPage(m_currentPage);
    update();
}

void PageControl::setCurrentPage(int page)
{
    m_currentPage = m_numberOfPages == 0 ? 0 : qBound(0, page, m_numberOfPages - 1);
    update();
}

void PageControl::setPageIndicatorTintColor(const QColor &color)
{
    m_pageColor = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor &color)
{
    m_currentColor = color;
    update();
}

QSize PageControl::sizeHint() const
{
    return {qMax(1, m_numberOfPages) * DotPitch, 37};
}

void PageControl::paintEvent(QPaintEvent *)
{
    if (m_numberOfPages == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double left = (width() - m_numberOfPages * DotPitch) / 2.0 + (DotPitch - DotSize) / 2.0;
    const double top = (height() - DotSize) / 2.0;
    for (int i = 0; i < m_numberOfPages; ++i) {
        painter.setBrush(i == m_currentPage ? m_currentColor : m_pageColor);
        painter.drawEllipse(QRectF(left + i * DotPitch, top, DotSize, DotSize));
    }
}
