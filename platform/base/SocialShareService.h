#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// What one share offers: the text, the picture, the targets by the service's names
// ("wxsession", "wxtimeline", "qq", "qzone") and each target's link and title.
struct ShareRequest
{
    struct Target
    {
        QString url;
        QString title;
    };
    QString appKey;
    QString text;
    QImage image;
    QStringList targets;
    QHash<QString, Target> targetSettings;
};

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

    // The link and title a target shares, kept for the shares that follow.
    void setTargetSettings(const QString &target, const QString &url, const QString &title);
    ShareRequest::Target targetSettings(const QString &target) const { return m_targets.value(target); }

    // The service's response code when a share ends: 200 when it was shared.
    static constexpr int responseSuccess = 200;
    static constexpr int responseCancelled = 5005;
    using Completion = std::function<void(int responseCode)>;
    using Presenter = std::function<void(const ShareRequest &request, Completion done)>;
    // The widget layer shows the share sheet; without one a share ends cancelled at once.
    void installPresenter(Presenter presenter) { m_presenter = std::move(presenter); }
    // Presents the sheet for `text`, `image` and `targets` with the targets' settings;
    // `done` runs once, with the response code, when the share ends.
    void presentShareSheet(const QString &appKey, const QString &text, const QImage &image, const QStringList &targets,
                           Completion done);

    QString appKey() const { return m_appKey; }
    QString weChatAppId() const { return m_weChatAppId; }
    QString qqAppId() const { return m_qqAppId; }

private:
    QString m_appKey;
    QString m_weChatAppId;
    QString m_qqAppId;
    QHash<QString, ShareRequest::Target> m_targets;
    Presenter m_presenter;
};
