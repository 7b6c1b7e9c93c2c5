/*
 * Queues, delays or repeats work on the context object's event loop, and Qt drops that work once
 * the object is destroyed.
 */
#include "platform/base/Dispatch.h"

namespace Dispatch {

void async(QObject *context, std::function<void()> work)
{
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

void after(QObject *context, int milliseconds, std::function<void()> work)
{
    QTimer::singleShot(milliseconds, context, std::move(work));
}

QTimer *repeating(QObject *context, int milliseconds, std::function<void()> tick)
{
    // Parented to context, so it is deleted with it.
    auto *timer = new QTimer(context);
    timer->setInterval(milliseconds);
    QObject::connect(timer, &QTimer::timeout, context, std::move(tick));
    timer->start();
    return timer;
}

} // namespace Dispatch
