/*
 * Keeps a child widget at a rectangle that a Place function computes from its parent's size. The
 * constraint is a QObject child of the view, so it goes with the view. It filters the parent's
 * events so that it can apply the placement again.
 */
#include "platform/widgets/FrameConstraint.h"

#include <QEvent>
#include <QWidget>

FrameConstraint::FrameConstraint(QWidget *view, Place place)
    : QObject(view)
    , m_view(view)
    , m_place(std::move(place))
{
    // Only the parent held at construction is watched.
    if (QWidget *parent = view->parentWidget())
        parent->installEventFilter(this);
}

FrameConstraint *FrameConstraint::keep(QWidget *view, Place place)
{
    auto *constraint = new FrameConstraint(view, std::move(place));
    constraint->apply();
    return constraint;
}

FrameConstraint *FrameConstraint::pinEdges(QWidget *view, int left, int top, int right, int bottom)
{
    return keep(view, [=](const QSize &parent, const QSize &) {
        // A 375x667 parent with 16 on every edge gives QRect(16, 16, 343, 635).
        return QRect(left, top, parent.width() - left - right, parent.height() - top - bottom);
    });
}

FrameConstraint *FrameConstraint::pinLeftCentreY(QWidget *view, int left)
{
    return keep(view, [view, left](const QSize &parent, const QSize &) {
        const QSize size = view->sizeHint();
        // The size hint is read at every apply, so a view whose hint grows is centred again at its
        // new size: with parent height 100 and hint height 20, the top is 40.
        return QRect(left, (parent.height() - size.height()) / 2, size.width(), size.height());
    });
}

void FrameConstraint::apply()
{
    if (!m_view || !m_view->parentWidget())
        return;
    // m_view is a QPointer, so it is null once the view is deleted.
    m_view->setGeometry(m_place(m_view->parentWidget()->size(), m_view->size()));
}

bool FrameConstraint::eventFilter(QObject *watched, QEvent *event)
{
    // A view whose content changes (a label's text) asks its parent for a new layout:
    // it is placed again at its new size.
    const QEvent::Type type = event->type();
    if (m_view && watched == m_view->parentWidget()
        && (type == QEvent::Resize || type == QEvent::LayoutRequest || type == QEvent::Show))
        apply();
    return QObject::eventFilter(watched, event);
}
