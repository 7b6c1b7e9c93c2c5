/*
 * Keeps a single process-wide list of observers, each with an owner, a name filter, an optional
 * sender filter and a handler. Posting calls the matching handlers in the order they were added.
 * An owner's destruction removes its entries.
 */
#include "platform/base/NotificationCenter.h"

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject *owner, const QString &name, Handler handler, QObject *sender)
{
    Observer observer;
    observer.owner = owner;
    observer.name = name;
    observer.sender = sender;
    observer.anySender = sender == nullptr;
    observer.handler = std::move(handler);
    observer.id = m_nextId++;
    m_observers.append(std::move(observer));
    connect(owner, &QObject::destroyed, this, [this](QObject *gone) { removeObserver(gone); });
}

void NotificationCenter::removeObserver(QObject *owner, const QString &name)
{
    m_observers.removeIf([&](const Observer &o) {
        // Null owners always match, so any removal also sweeps out entries whose owner has been
        // destroyed.
        return (o.owner == owner || o.owner.isNull()) && (name.isEmpty() || o.name == name);
    });
}

void NotificationCenter::postNotificationName(const QString &name, QObject *object, const QVariantMap &userInfo)
{
    const Notification notification{name, object, userInfo};
    // Handlers may add or remove observers; walk a snapshot of ids.
    QList<quint64> ids;
    for (const Observer &o : std::as_const(m_observers)) {
        if ((o.name.isEmpty() || o.name == name) && (o.anySender || o.sender == object))
            ids.append(o.id);
    }
    for (quint64 id : ids) {
        // An observer removed by an earlier handler no longer has its id in the list and is
        // skipped.
        for (const Observer &o : std::as_const(m_observers)) {
            if (o.id != id)
                continue;
            if (!o.owner.isNull()) {
                // Copied so the handler outlives its entry even if it removes itself while
                // running.
                const Handler handler = o.handler;
                handler(notification);
            }
            break;
        }
    }
}
