/*
 * Attaches a filter object to the view that calls the handler on a left-button release inside the
 * view while it is disabled. The filter is parented to the view, so it is deleted along with it.
 */
#include "ui/UIView+disabledTap.h"

#include <QMouseEvent>
#include <QWidget>

namespace {

// Sees the taps a disabled widget itself ignores.
class DisabledTapFilter : public QObject
{
public:
    DisabledTapFilter(QWidget *view, std::function<void()> handler)
        : QObject(view)
        , m_view(view)
        , m_handler(std::move(handler))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_view && event->type() == QEvent::MouseButtonRelease && !m_view->isEnabled()) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Only a release inside the view's rectangle counts, so a press dragged off the view
            // before it is released does nothing.
            if (mouse->button() == Qt::LeftButton && m_view->rect().contains(mouse->position().toPoint()))
                m_handler();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_view;
    std::function<void()> m_handler;
};

} // namespace

void onTapWhileDisabled(QWidget *view, std::function<void()> handler)
{
    new DisabledTapFilter(view, std::move(handler));
}
