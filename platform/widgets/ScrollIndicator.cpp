/*
 * Draws a rounded bar over the right edge of a scroll area's viewport in place of its hidden
 * vertical scroll bar. Each change of the bar's value places it, shows it and restarts a
 * single-shot timer whose timeout hides it. A resize of the area moves the bar only while it is
 * shown.
 */
#include "platform/widgets/ScrollIndicator.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace {
constexpr int edgeGap = 2;
constexpr int shortest = 24;
} // namespace

ScrollIndicator *ScrollIndicator::attach(QAbstractScrollArea *area)
{
    return new ScrollIndicator(area);
}

ScrollIndicator::ScrollIndicator(QAbstractScrollArea *area)
    : QWidget(area)
    , m_area(area)
{
    setObjectName(QStringLiteral("scrollIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The bar still keeps the range and the position; it is only not drawn.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_linger = new QTimer(this);
    m_linger->setSingleShot(true);
    m_linger->setInterval(lingerMilliseconds);
    connect(m_linger, &QTimer::timeout, this, &QWidget::hide);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollIndicator::moved);
    area->installEventFilter(this);
    hide();
}

void ScrollIndicator::moved()
{
    // A list that cannot scroll never shows the indicator.
    if (m_area->verticalScrollBar()->maximum() <= 0)
        return;
    place();
    show();
    raise();
    m_linger->start();
}

void ScrollIndicator::place()
{
    const QScrollBar *bar = m_area->verticalScrollBar();
    const QRect area = m_area->viewport()->geometry();
    const double total = double(bar->maximum() - bar->minimum() + bar->pageStep());
    const int track = area.height() - 2 * edgeGap;
    // Worked: track 396, page 400 and range 0..800 give total 1200 and length 132; at value 400
    // the fraction is 0.5, so the top is 2 + 132 below the viewport's top. A very long list still
    // gets at least 24 points.
    const int length = qBound(shortest, int(track * bar->pageStep() / total), track);
    const double fraction = bar->maximum() > bar->minimum()
        ? double(bar->value() - bar->minimum()) / double(bar->maximum() - bar->minimum())
        : 0.0;
    // The +1 puts the bar's last pixel column edgeGap points inside area.right(), which QRect
    // counts as the last pixel itself.
    setGeometry(area.right() - edgeGap - thickness + 1, area.top() + edgeGap + int((track - length) * fraction),
                thickness, length);
}

void ScrollIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawRoundedRect(rect(), thickness / 2.0, thickness / 2.0);
}

bool ScrollIndicator::eventFilter(QObject *watched, QEvent *event)
{
    // Compared by address only: the area may be half destroyed when its last events come.
    if (watched == static_cast<QObject *>(m_area) && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}
