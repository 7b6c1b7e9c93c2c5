/*
 * Keeps the app key, the WeChat and QQ app ids and each target's link and title in one
 * process-wide instance, and writes each registration, URL check and share to the service call
 * log. presentShareSheet builds a ShareRequest from the stored target settings and passes it, with
 * the completion, to the installed presenter. When no presenter is installed, it ends the share as
 * cancelled.
 */
#include "platform/base/SocialShareService.h"

#include "platform/base/ServiceCallLog.h"

SocialShareService &SocialShareService::shared()
{
    static SocialShareService service;
    return service;
}

void SocialShareService::setAppKey(const QString &appKey)
{
    m_appKey = appKey;
    ServiceCallLog::shared().record(QStringLiteral("share.setAppKey"));
}

void SocialShareService::setWXAppId(const QString &appId, const QString &, const QString &url)
{
    m_weChatAppId = appId;
    ServiceCallLog::shared().record(QStringLiteral("share.setWXAppId url=%1").arg(url));
}

void SocialShareService::setQQWithAppId(const QString &appId, const QString &, const QString &url)
{
    m_qqAppId = appId;
    ServiceCallLog::shared().record(QStringLiteral("share.setQQWithAppId url=%1").arg(url));
}

bool SocialShareService::handleOpenURL(const QUrl &url)
{
    // Sharing targets return through schemes named after their app ids.
    const QString scheme = url.scheme();
    // WeChat returns through a scheme equal to its app id, but host "pay" is left to the WeChat
    // client. QQ's scheme is "tencent" plus its id, so id 123 gives tencent123. Case is ignored,
    // and an unset id never matches.
    const bool ours = (!m_weChatAppId.isEmpty() && scheme.compare(m_weChatAppId, Qt::CaseInsensitive) == 0
                       && url.host() != QStringLiteral("pay"))
        || (!m_qqAppId.isEmpty() && scheme.compare(QStringLiteral("tencent") + m_qqAppId, Qt::CaseInsensitive) == 0);
    ServiceCallLog::shared().record(QStringLiteral("share.handleOpenURL %1").arg(ours ? 1 : 0));
    return ours;
}

void SocialShareService::setTargetSettings(const QString &target, const QString &url, const QString &title)
{
    m_targets.insert(target, {url, title});
}

void SocialShareService::presentShareSheet(const QString &appKey, const QString &text, const QImage &image,
                                           const QStringList &targets, Completion done)
{
    ShareRequest request{appKey, text, image, targets, {}};
    for (const QString &target : targets)
        request.targetSettings.insert(target, m_targets.value(target));
    ServiceCallLog::shared().record(QStringLiteral("share.presentShareSheet targets=%1").arg(targets.join(u',')));
    if (!m_presenter) {
        done(responseCancelled);
        return;
    }
    m_presenter(request, std::move(done));
}
