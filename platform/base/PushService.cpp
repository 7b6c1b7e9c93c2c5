/*
 * Stands in for the push service's client on this machine: calls are written to the service call
 * log, and a bind answers later on the main loop. Its channel and user ids are hashed from the
 * device token and API key, so registerChannel() and registerDeviceToken() have to come before a
 * bind for the ids to depend on them. reset() clears all of this state, the test bind error
 * included.
 */
#include "platform/base/PushService.h"

#include "platform/base/Dispatch.h"
#include "platform/base/ServiceCallLog.h"

#include <QCryptographicHash>

PushService &PushService::shared()
{
    static PushService service;
    return service;
}

void PushService::registerChannel(const QVariantMap &launchOptions, const QString &apiKey, int pushMode,
                                  const QString &, const QString &, const QString &, bool isDebug)
{
    m_apiKey = apiKey;
    ServiceCallLog::shared().record(QStringLiteral("push.register mode=%1 debug=%2 options=%3")
                                        .arg(pushMode)
                                        .arg(isDebug ? 1 : 0)
                                        .arg(launchOptions.size()));
}

void PushService::handleNotification(const QVariantMap &userInfo)
{
    ServiceCallLog::shared().record(QStringLiteral("push.handleNotification %1").arg(userInfo.size()));
}

void PushService::showLocalNotificationAtFront(const QVariantMap &notification, const QString &identifierKey)
{
    ServiceCallLog::shared().record(
        QStringLiteral("push.showLocalNotificationAtFront %1 %2").arg(notification.size()).arg(identifierKey));
}

void PushService::registerDeviceToken(const QByteArray &deviceToken)
{
    ServiceCallLog::shared().record(QStringLiteral("push.registerDeviceToken"));
    m_deviceToken = deviceToken;
}

void PushService::bindChannelWithCompleteHandler(QObject *context, BindHandler handler)
{
    ServiceCallLog::shared().record(QStringLiteral("push.bindChannel"));
    // The error is copied when the bind is asked, so a setBindError() after this call does not
    // change this bind's result.
    const QString error = m_bindError;
    Dispatch::async(context, [this, error, handler = std::move(handler)] {
        if (!error.isEmpty()) {
            // On failure the handler gets an empty result, and the stored ids stay as they were.
            handler({}, error);
            return;
        }
        // SHA-1 gives 40 hex digits: the first 19 become the channel id and the next 18 the user
        // id, so the same token and key always give the same ids.
        const QByteArray digest = QCryptographicHash::hash(m_deviceToken + m_apiKey.toUtf8(), QCryptographicHash::Sha1);
        m_channelId = QString::fromLatin1(digest.toHex().left(19));
        m_userId = QString::fromLatin1(digest.toHex().mid(19, 18));
        handler({{QStringLiteral("channel_id"), m_channelId}, {QStringLiteral("user_id"), m_userId}}, QString());
    });
}

void PushService::setTag(const QString &tag)
{
    ServiceCallLog::shared().record(QStringLiteral("push.setTag %1").arg(tag));
}

void PushService::reset()
{
    m_apiKey.clear();
    m_deviceToken.clear();
    m_channelId.clear();
    m_userId.clear();
    m_bindError.clear();
}
