/*
 * Each accessor reads one key from ServiceSettings on every call and passes a fixed fallback of
 * the right form. This code caches nothing, so a setting changed between calls is seen at the next
 * call.
 */
#include "core/app/ServiceKeys.h"

#include "platform/base/ServiceSettings.h"

namespace ServiceKeys {

QString shareAppKey()
{
    return ServiceSettings::value(QStringLiteral("share/appKey"), QStringLiteral("000000000000000000000000"));
}

QString weChatAppId()
{
    return ServiceSettings::value(QStringLiteral("wechat/appId"), QStringLiteral("wx0000000000000000"));
}

QString weChatAppSecret()
{
    return ServiceSettings::value(QStringLiteral("wechat/appSecret"),
                                  QStringLiteral("00000000000000000000000000000000"));
}

QString qqAppId()
{
    return ServiceSettings::value(QStringLiteral("qq/appId"), QStringLiteral("0000000000"));
}

QString qqAppKey()
{
    return ServiceSettings::value(QStringLiteral("qq/appKey"), QStringLiteral("0000000000000000"));
}

QString qqShareUrl()
{
    // This is the only fallback here that is an address rather than an identifier, so a missing
    // setting points QQ sharing at the local machine.
    return ServiceSettings::value(QStringLiteral("qq/shareUrl"), QStringLiteral("http://127.0.0.1/share"));
}

QString pushApiKey()
{
    return ServiceSettings::value(QStringLiteral("push/apiKey"), QStringLiteral("000000000000000000000000"));
}

QString appStoreId()
{
    return ServiceSettings::value(QStringLiteral("appStore/appId"), QStringLiteral("000000000"));
}

} // namespace ServiceKeys
