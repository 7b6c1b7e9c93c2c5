/*
 * Draws a check box as a box outline, plus a ticked box and check mark shaped by a progress value
 * that runs from 0 to 1. A tap, or setOn, goes through animateTo, which sets the state at once and
 * then animates the progress, or jumps it when there is no duration. paintEvent reads the progress
 * together with the animation type for the current state, so the same value scales, fades or
 * strokes the tick.
 */
#include "platform/widgets/AnimatedCheckBox.h"

#include "platform/widgets/Animations.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

constexpr double lineWidth = 2.0;
constexpr double bounceOvershoot = 1.2;

} // namespace

AnimatedCheckBox::AnimatedCheckBox(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &AnimatedCheckBox::flip);
}

void AnimatedCheckBox::setOn(bool on, bool animated)
{
    // When an animation is under way, a call with the same state still goes through, so the
    // animation is stopped and restarted from where it is.
    if (on == m_on && !isAnimating())
        return;
    animateTo(on, animated);
}

void AnimatedCheckBox::flip()
{
    animateTo(!m_on, true);
    // The signal carries the new state, because animateTo has already set m_on.
    emit didTapCheckBox(m_on);
}

void AnimatedCheckBox::animateTo(bool on, bool animated)
{
    m_on = on;
    if (m_animation)
        m_animation->stop();
    // When no positive duration comes back, progress jumps straight to its end and nothing
    // animates.
    const int ms = Animations::duration(animated, int(m_animationDuration * 1000));
    if (ms <= 0) {
        m_progress = on ? 1 : 0;
        update();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_progress = value.toDouble();
            update();
        });
    }
    const AnimationType type = on ? m_onAnimationType : m_offAnimationType;
    // Each run starts from the current progress, so a tap in mid-animation turns back from where
    // the box is instead of from the far end.
    QVariantAnimation::KeyValues keys{{0.0, m_progress}};
    // Only the bounce going on overshoots: the progress reaches 1.2 at 70% of the time and then
    // settles back to 1.
    if (type == AnimationTypeBounce && on)
        keys.append({0.7, bounceOvershoot});
    keys.append({1.0, on ? 1.0 : 0.0});
    m_animation->setDuration(ms);
    m_animation->setKeyValues(keys);
    m_animation->setEasingCurve(type == AnimationTypeBounce ? QEasingCurve::OutQuad : QEasingCurve::InOutQuad);
    m_animation->start();
}

bool AnimatedCheckBox::isAnimating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void AnimatedCheckBox::setBoxType(BoxType type)
{
    m_boxType = type;
    update();
}

void AnimatedCheckBox::setTintColor(const QColor &color)
{
    m_tintColor = color;
    update();
}

void AnimatedCheckBox::setOnTintColor(const QColor &color)
{
    m_onTintColor = color;
    update();
}

void AnimatedCheckBox::setOnFillColor(const QColor &color)
{
    m_onFillColor = color;
    update();
}

void AnimatedCheckBox::setOnCheckColor(const QColor &color)
{
    m_onCheckColor = color;
    update();
}

QSize AnimatedCheckBox::sizeHint() const
{
    return {20, 20};
}

void AnimatedCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box is inset by the pen's width, so its stroke is not clipped at the widget's edge. For
    // example, a 20×20 widget gives a 16×16 frame at (2,2).
    const QRectF frame = QRectF(rect()).adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth);
    const auto boxPath = [this](const QRectF &box) {
        QPainterPath path;
        if (m_boxType == BoxTypeCircle)
            path.addEllipse(box);
        else
            path.addRoundedRect(box, box.width() * 0.15, box.height() * 0.15);
        return path;
    };

    painter.setPen(QPen(m_tintColor, lineWidth));
    painter.drawPath(boxPath(frame));

    // Stroke and Fade go from 0 to 1, and a bounce reaches up to 1.2 on the way.
    const double amount = qMax(0.0, m_progress);
    if (amount <= 0)
        return;
    const AnimationType type = m_on ? m_onAnimationType : m_offAnimationType;
    // The ticked box: scaled by the bounce and the fill, faded by the fade.
    const double scale = (type == AnimationTypeBounce || type == AnimationTypeFill) ? amount : 1.0;
    const double opacity = type == AnimationTypeFade ? qMin(1.0, amount) : 1.0;
    QRectF box(0, 0, frame.width() * scale, frame.height() * scale);
    box.moveCenter(frame.center());
    painter.setOpacity(opacity);
    painter.setPen(QPen(m_onTintColor, lineWidth));
    painter.setBrush(m_onFillColor);
    painter.drawPath(boxPath(box));

    // The check mark, drawn in as far as the stroke animation has come.
    QPainterPath mark;
    mark.moveTo(box.left() + box.width() * 0.25, box.top() + box.height() * 0.52);
    mark.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.70);
    mark.lineTo(box.left() + box.width() * 0.76, box.top() + box.height() * 0.32);
    const double drawn = type == AnimationTypeStroke ? qMin(1.0, amount) : 1.0;
    // The mark is rebuilt from 20 points sampled along its length, up to the drawn fraction. For
    // example, at 0.5 the last point falls halfway along the mark.
    QPainterPath partial;
    partial.moveTo(mark.pointAtPercent(0));
    for (int step = 1; step <= 20; ++step)
        partial.lineTo(mark.pointAtPercent(drawn * step / 20.0));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_onCheckColor, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(partial);
}
