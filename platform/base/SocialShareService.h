#pragma once

#include <QString>
#include <QUrl>

// Client of the social-sharing service (WeChat chat and timeline, QQ and QZone).
// The stand-in keeps the registrations and writes them to the service call log.
class SocialShareService
{
public:
    static SocialShareService &shared();

    void setAppKey(const QString &appKey);
    void setWXAppId(const QString &appId, const QString &appSecret, const QString &url);
    void setQQWithAppId(const QString &appId, const QString &appKey, const QString &url);
    // A URL by which a sharing target returns; true when it was the service's.
    bool handleOpenURL(const QUrl &url);

    QString appKey() const { return m_appKey; }
    QString weChatAppId() const { return m_weChatAppId; }
    QString qqAppId() const { return m_qqAppId; }

private:
    QString m_appKey;
    QString m_weChatAppId;
    QString m_qqAppId;
};
