/*
 * Draws a checkable on/off switch. Its knob position, from 0 to 1, sets both the knob's x and the
 * opacity of the tint fill. slideTo, connected to toggled, animates that position toward the new
 * state with a QVariantAnimation. checkStateSet stops any slide and sets the position at once.
 * Each new slide stops the previous one, so at most one runs.
 */
#include "platform/widgets/Switch.h"

#include "platform/widgets/Animations.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int slideMilliseconds = 200;
constexpr double knobInset = 2;

} // namespace

Switch::Switch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(switchWidth, switchHeight);
    connect(this, &QAbstractButton::toggled, this, &Switch::slideTo);
}

void Switch::setOnTintColor(const QColor &color)
{
    m_onTintColor = color;
    update();
}

QSize Switch::sizeHint() const
{
    return {switchWidth, switchHeight};
}

void Switch::checkStateSet()
{
    // Set from code, the knob is where the state says at once.
    if (m_slide)
        m_slide->stop();
    // m_position stays in 0..1, and both painting sums in paintEvent rely on that range.
    m_position = isChecked() ? 1 : 0;
    update();
}

void Switch::slideTo(bool on)
{
    const double target = on ? 1 : 0;
    if (m_slide)
        m_slide->stop();
    // When the duration is zero or less, or the switch is hidden, there is nothing to watch, so
    // the knob is placed directly.
    const int ms = Animations::duration(true, slideMilliseconds);
    if (ms <= 0 || !isVisible()) {
        m_position = target;
        update();
        return;
    }
    auto *slide = new QVariantAnimation(this);
    slide->setDuration(ms);
    // Starting from the current position lets a slide that is reversed midway continue from where
    // the knob is.
    slide->setStartValue(m_position);
    slide->setEndValue(target);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_position = value.toDouble();
        update();
    });
    m_slide = slide;
    // DeleteWhenStopped frees the animation when it finishes or is stopped. m_slide is a QPointer,
    // so it then reads null.
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void Switch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    // The track fills with the tint as the knob goes over.
    QColor fill = m_onTintColor;
    // Alpha equals the position. At 0.5 the tint is half transparent over the white track.
    fill.setAlphaF(float(m_position));
    painter.setPen(QPen(QColor(0xE5, 0xE5, 0xE5), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(track, radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    const double knob = track.height() - 2 * knobInset;
    // Example at the fixed 51×31 size: the track is 50×30, the knob is 26, and the travel is 50 −
    // 26 − 4 = 20. x therefore runs from 2.5 when off to 22.5 when on.
    const double x = track.left() + knobInset + m_position * (track.width() - knob - 2 * knobInset);
    const QRectF circle(x, track.top() + knobInset, knob, knob);
    painter.setBrush(QColor(0, 0, 0, 40));
    // A faint shadow drawn 1px below the knob.
    painter.drawEllipse(circle.translated(0, 1));
    painter.setBrush(isEnabled() ? QColor(Qt::white) : QColor(0xF4, 0xF4, 0xF4));
    painter.drawEllipse(circle);
}
