#include "platform/base/WeChatClient.h"

#include "platform/base/ServiceCallLog.h"

WeChatClient &WeChatClient::shared()
{
    static WeChatClient client;
    return client;
}

bool WeChatClient::registerApp(const QString &appId, const QString &description)
{
    m_appId = appId;
    m_description = description;
    ServiceCallLog::shared().record(QStringLiteral("wechat.registerApp %1").arg(description));
    return true;
}
