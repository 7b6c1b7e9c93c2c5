#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// Client of the push-notification service. The stand-in answers on this machine:
// binding gives ids derived from the device token, and everything asked is
// written to the service call log.
class PushService : public QObject
{
    Q_OBJECT
public:
    using BindHandler = std::function<void(const QVariantMap &result, const QString &error)>;

    static PushService &shared();

    void registerChannel(const QVariantMap &launchOptions, const QString &apiKey, int pushMode,
                         const QString &firstAction, const QString &secondAction, const QString &actionGroup,
                         bool isDebug);
    void handleNotification(const QVariantMap &userInfo);
    void showLocalNotificationAtFront(const QVariantMap &notification, const QString &identifierKey);
    void registerDeviceToken(const QByteArray &deviceToken);
    // Binds this device's channel; the handler runs on the main loop, tied to `context`.
    void bindChannelWithCompleteHandler(QObject *context, BindHandler handler);
    // Files this device under a tag; nothing comes back that the app uses.
    void setTag(const QString &tag);
    QString getChannelId() const { return m_channelId; }
    QString getUserId() const { return m_userId; }

    QString apiKey() const { return m_apiKey; }
    // Tests: make the next binds fail with this error (empty: succeed).
    void setBindError(const QString &error) { m_bindError = error; }
    void reset();

private:
    QString m_apiKey;
    QByteArray m_deviceToken;
    QString m_channelId;
    QString m_userId;
    QString m_bindError;
};
