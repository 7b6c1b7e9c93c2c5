/*
 * Draws a ring that fills clockwise from the top to a fraction from 0 to 1, with that fraction
 * written in the middle. setPercentage stores the target and either sets m_shown to it at once or
 * runs a QVariantAnimation that steps m_shown towards it. paintEvent and percentageText read only
 * m_shown, so the ring and the text follow the animation together. The look setters clamp where
 * needed and repaint.
 */
#include "platform/widgets/DoughnutChart.h"

#include "platform/widgets/Animations.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

DoughnutChart::DoughnutChart(QWidget *parent)
    : QWidget(parent)
{
    // The chart takes no mouse events, so presses reach whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor DoughnutChart::defaultUnfillColor()
{
    return QColor(0xEF, 0xEF, 0xF4);
}

void DoughnutChart::setPercentage(double percentage)
{
    m_percentage = qBound(0.0, percentage, 1.0);
    // The first call animates only when m_animatesBegining is set, and every later call animates;
    // a zero duration from Animations::duration takes the no-animation branch.
    const bool animate = m_begun || m_animatesBegining;
    m_begun = true;
    const int ms = animate ? Animations::duration(true, int(m_animationSeconds * 1000)) : 0;
    // Only one animation writes m_shown at a time. The new one starts from wherever the old one
    // left off: going to 0.2 while halfway from 0 to 0.8 runs from 0.4.
    if (m_animation)
        m_animation->stop();
    if (ms == 0) {
        m_shown = m_percentage;
        update();
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(ms);
    animation->setStartValue(m_shown);
    animation->setEndValue(m_percentage);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = value.toDouble();
        update();
    });
    m_animation = animation;
    // DeleteWhenStopped frees the animation once it ends or is stopped, and the QPointer
    // m_animation then reads null.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QString DoughnutChart::percentageText() const
{
    // With m_shown 0.5 and one decimal place this gives "50.0%"; it counts along with the
    // animation rather than jumping to the target.
    return QStringLiteral("%1%").arg(m_shown * 100.0, 0, 'f', m_decimalPlaces);
}

void DoughnutChart::setLineWidthRatio(double ratio)
{
    m_lineWidthRatio = qBound(0.0, ratio, 1.0);
    update();
}

void DoughnutChart::setDecimalPlaces(int places)
{
    m_decimalPlaces = qMax(0, places);
    update();
}

void DoughnutChart::setShowsText(bool shows)
{
    m_showsText = shows;
    update();
}

void DoughnutChart::setTextFont(const QFont &font)
{
    m_textFont = font;
    update();
}

void DoughnutChart::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void DoughnutChart::setFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
}

void DoughnutChart::setUnfillColor(const QColor &color)
{
    m_unfillColor = color;
    update();
}

void DoughnutChart::setGradientColors(const QColor &from, const QColor &to)
{
    m_gradientFrom = from;
    m_gradientTo = to;
    update();
}

void DoughnutChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 200x100 widget gives radius 50 and, at ratio 0.15, a ring 7.5 thick. The arc rectangle is
    // inset by half the ring because the pen stroke is centred on the arc, so it stays inside the
    // widget.
    const double radius = qMin(width(), height()) / 2.0;
    const double ring = radius * m_lineWidthRatio;
    const QPointF centre = QRectF(rect()).center();
    const QRectF arcRect(centre.x() - radius + ring / 2, centre.y() - radius + ring / 2, 2 * radius - ring,
                         2 * radius - ring);
    // Qt measures angles anticlockwise from three o'clock in sixteenths of a degree.
    const int start = 90 * 16;
    // A negative span runs clockwise: m_shown 0.25 gives -1440, a quarter turn from the top.
    const int filled = -int(m_shown * 360.0 * 16.0);

    QPen track(m_unfillColor, ring, Qt::SolidLine, Qt::FlatCap);
    if (m_gradientFrom.isValid() && m_gradientTo.isValid()) {
        // Conical gradients run anticlockwise: from the top back to where the fill ends.
        QConicalGradient gradient(centre, 90.0);
        gradient.setColorAt(0.0, m_gradientTo);
        // The gradient runs anticlockwise from the top, so the fill's end lies at 1 - m_shown.
        // With m_shown 0.25 that is 0.75, at three o'clock. The stretch from there to 1.0 lies
        // under the fill.
        gradient.setColorAt(qMax(0.0, 1.0 - m_shown), m_gradientFrom);
        gradient.setColorAt(1.0, m_gradientFrom);
        track.setBrush(gradient);
    }
    painter.setPen(track);
    // The track starts where the fill ends and covers the rest clockwise: with filled -1440 the
    // span is -4320, three quarters.
    painter.drawArc(arcRect, start + filled, -(360 * 16 + filled));
    painter.setPen(QPen(m_fillColor, ring, Qt::SolidLine, Qt::FlatCap));
    // The fill is drawn after the track so that it lies on top of it.
    painter.drawArc(arcRect, start, filled);

    if (m_showsText) {
        painter.setFont(m_textFont);
        painter.setPen(m_textColor);
        painter.drawText(rect(), Qt::AlignCenter, percentageText());
    }
}
