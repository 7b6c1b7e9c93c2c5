#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

// A named in-process notification with the object that posted it and its user info.
struct Notification
{
    QString name;
    QObject *object = nullptr;
    QVariantMap userInfo;
};

// Named notifications. Each observer belongs to an owner and goes away with it,
// so no handler ever runs into a deleted object.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    // Observes `name` (every name when empty) from `sender` (any sender when null).
    void addObserver(QObject *owner, const QString &name, Handler handler, QObject *sender = nullptr);
    void removeObserver(QObject *owner, const QString &name = QString());
    void postNotificationName(const QString &name, QObject *object = nullptr, const QVariantMap &userInfo = {});

private:
    struct Observer
    {
        QPointer<QObject> owner;
        QString name;
        QPointer<QObject> sender;
        bool anySender = true;
        Handler handler;
        quint64 id = 0;
    };
    QList<Observer> m_observers;
    quint64 m_nextId = 1;
};
