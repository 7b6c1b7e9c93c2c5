/*
 * Covers a view with a child widget that draws a dark rounded bezel, centred and shifted by an
 * offset, holding a turning spinner, a wrapped label or both. An event filter on the view keeps
 * the overlay sized to it. Showing and hiding fade through a temporary opacity effect, and a hide
 * can wait on a timer and can end by deleting the overlay. The static helpers create spinners,
 * hide them and report the shown overlays among a view's direct children.
 */
#include "platform/widgets/ProgressOverlay.h"

#include "platform/widgets/Animations.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

namespace {
constexpr int spinnerSide = 37;
constexpr int fadeMilliseconds = 300;
} // namespace

ProgressOverlay::ProgressOverlay(QWidget *view)
    : QWidget(view)
    , m_view(view)
{
    setObjectName(QStringLiteral("progressOverlay"));
    setAttribute(Qt::WA_TranslucentBackground, true);
    hide();
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("progressOverlayLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setStyleSheet(
        QStringLiteral("color: white; font-weight: bold; font-size: 16px; background: transparent;"));
    m_label->hide();
    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    // A delayed hide uses the animated flag stored by the two-argument hideAnimated().
    connect(m_hideTimer, &QTimer::timeout, this, [this] { hideAnimated(m_hideAnimated); });
    m_spinTimer = new QTimer(this);
    m_spinTimer->setInterval(80);
    // Turns 30 degrees every 80 ms, a full turn in twelve steps, and repaints only the bezel.
    connect(m_spinTimer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update(bezelRect());
    });
    if (view) {
        view->installEventFilter(this);
        // Starts at the view's size; eventFilter() keeps it there.
        setGeometry(view->rect());
    }
}

void ProgressOverlay::setMode(Mode mode)
{
    m_mode = mode;
    layoutBezel();
}

QString ProgressOverlay::labelText() const
{
    return m_label->text();
}

void ProgressOverlay::setLabelText(const QString &text)
{
    m_label->setText(text);
    m_label->setVisible(!text.isEmpty());
    layoutBezel();
}

void ProgressOverlay::setMargin(int margin)
{
    m_margin = margin;
    layoutBezel();
}

void ProgressOverlay::setOffset(const QPoint &offset)
{
    m_offset = offset;
    layoutBezel();
}

QRect ProgressOverlay::bezelRect() const
{
    // A spinner takes a 37-pixel square, with the label 4 pixels below it. For example, a spinner
    // with a margin of 20 and no text gives a 77 by 77 box.
    QSize content(0, 0);
    if (m_mode == Mode::Spinner)
        content = QSize(spinnerSide, spinnerSide);
    if (!m_label->text().isEmpty()) {
        // This reads the label's current geometry, so layoutBezel() resizes the label before it
        // asks for the box.
        const QSize label = m_label->geometry().size();
        content = QSize(qMax(content.width(), label.width()),
                        content.height() + label.height() + (m_mode == Mode::Spinner ? 4 : 0));
    }
    const QSize box = content + QSize(2 * m_margin, 2 * m_margin);
    return QRect(QPoint((width() - box.width()) / 2, (height() - box.height()) / 2) + m_offset, box);
}

void ProgressOverlay::layoutBezel()
{
    if (!m_label->text().isEmpty()) {
        // Long texts wrap inside the overlay rather than run off it.
        const int maxWidth = qMax(40, width() - 2 * m_margin - 40);
        QSize hint = m_label->sizeHint();
        if (hint.width() > maxWidth)
            hint = QSize(maxWidth, m_label->heightForWidth(maxWidth));
        m_label->resize(hint);
        const QRect box = bezelRect();
        // The label sits under the spinner's square, or at the top inside the margin when there is
        // no spinner.
        const int top = box.top() + m_margin + (m_mode == Mode::Spinner ? spinnerSide + 4 : 0);
        m_label->move(box.left() + (box.width() - hint.width()) / 2, top);
    }
    update();
}

void ProgressOverlay::showAnimated(bool animated)
{
    // Showing cancels any pending delayed hide.
    m_hideTimer->stop();
    m_shown = true;
    if (m_view)
        setGeometry(m_view->rect());
    // Only the spinner holds the view's touches; a text passes them through.
    setAttribute(Qt::WA_TransparentForMouseEvents, m_mode == Mode::Text);
    if (m_mode == Mode::Spinner)
        m_spinTimer->start();
    layoutBezel();
    show();
    raise();
    fade(0, 1, animated, {});
}

void ProgressOverlay::hideAnimated(bool animated)
{
    m_hideTimer->stop();
    // Hiding an overlay that is not shown does nothing. isShown() turns false at once, so the
    // overlay drops out of overlaysIn() while it fades.
    if (!m_shown)
        return;
    m_shown = false;
    fade(1, 0, animated, [this] { finishHiding(); });
}

void ProgressOverlay::hideAnimated(bool animated, int delayMilliseconds)
{
    m_hideAnimated = animated;
    // Restarting the timer replaces any earlier delay with this one.
    m_hideTimer->start(delayMilliseconds);
}

int ProgressOverlay::hideDelay() const
{
    // Reports -1 when no delayed hide is pending.
    return m_hideTimer->isActive() ? m_hideTimer->interval() : -1;
}

void ProgressOverlay::finishHiding()
{
    hide();
    m_spinTimer->stop();
    emit hidden();
    // Deleted only after hidden() has been emitted.
    if (m_removeOnHide)
        deleteLater();
}

void ProgressOverlay::fade(double from, double to, bool animated, std::function<void()> done)
{
    const int ms = Animations::duration(animated, fadeMilliseconds);
    // Without animation the effect is removed and done runs at once.
    if (ms == 0) {
        setGraphicsEffect(nullptr);
        if (done)
            done();
        return;
    }
    // Each fade installs a new effect that replaces the previous one; the animation is owned by
    // the effect.
    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(from);
    setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(ms);
    animation->setStartValue(from);
    animation->setEndValue(to);
    connect(animation, &QPropertyAnimation::finished, this, [this, done = std::move(done)] {
        // The effect is removed at the end, so a fully shown overlay paints without it.
        setGraphicsEffect(nullptr);
        if (done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

ProgressOverlay *ProgressOverlay::showSpinnerAddedTo(QWidget *view, bool animated)
{
    if (!view)
        return nullptr;
    // The spinner deletes itself once it is hidden.
    auto *overlay = new ProgressOverlay(view);
    overlay->setMode(Mode::Spinner);
    overlay->setRemoveFromSuperViewOnHide(true);
    overlay->showAnimated(animated);
    return overlay;
}

bool ProgressOverlay::hideSpinnerForView(QWidget *view, bool animated)
{
    const QList<ProgressOverlay *> overlays = overlaysIn(view);
    // Searches from the end of the child list and hides just one spinner, returning false when no
    // shown spinner is found.
    for (auto it = overlays.crbegin(); it != overlays.crend(); ++it) {
        if ((*it)->mode() == Mode::Spinner) {
            (*it)->setRemoveFromSuperViewOnHide(true);
            (*it)->hideAnimated(animated);
            return true;
        }
    }
    return false;
}

QList<ProgressOverlay *> ProgressOverlay::overlaysIn(QWidget *view)
{
    QList<ProgressOverlay *> shown;
    if (!view)
        return shown;
    // Only direct children of the view, and only those not hidden or hiding.
    for (ProgressOverlay *overlay : view->findChildren<ProgressOverlay *>(Qt::FindDirectChildrenOnly)) {
        if (overlay->isShown())
            shown.append(overlay);
    }
    return shown;
}

QStringList ProgressOverlay::shownTexts(QWidget *view)
{
    QStringList texts;
    for (const ProgressOverlay *overlay : overlaysIn(view)) {
        if (!overlay->labelText().isEmpty())
            texts.append(overlay->labelText());
    }
    return texts;
}

bool ProgressOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // The event still goes on to the view.
    if (watched == m_view && event->type() == QEvent::Resize)
        setGeometry(m_view->rect());
    return QWidget::eventFilter(watched, event);
}

void ProgressOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBezel();
}

void ProgressOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box = bezelRect();
    painter.setPen(Qt::NoPen);
    // Black at 204 of 255, which is 80 percent opacity.
    painter.setBrush(QColor(0, 0, 0, 204));
    painter.drawRoundedRect(box, 5, 5);
    if (m_mode != Mode::Spinner)
        return;
    // Twelve spokes, the brightest one turning.
    const QPointF centre(box.center().x() + 0.5, box.top() + m_margin + spinnerSide / 2.0);
    painter.translate(centre);
    painter.rotate(m_angle);
    for (int i = 0; i < 12; ++i) {
        QColor spoke(255, 255, 255);
        spoke.setAlphaF(float(0.25 + 0.75 * (12 - i) / 12.0));
        painter.setPen(QPen(spoke, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -9), QPointF(0, -16));
        painter.rotate(-30);
    }
}
