/*
 * Reads the three key files named in the services settings into the services' keys, passing
 * `problems` on for what is missing, and trims only the WeChat API key.
 */
#include "standin/payservice/ServiceKeys.h"

#include "standin/PaymentNoticeKeys.h"

using namespace Qt::StringLiterals;

ServiceKeys ServiceKeys::fromSettingsFile(const QString &path, QStringList *problems)
{
    const auto read = [&](const QString &key) { return PaymentNoticeKeys::readKeyFile(path, key, problems); };
    return {read(u"wechat/apiKeyFile"_s).trimmed(), read(u"alipay/alipayPrivateKeyFile"_s),
            read(u"alipay/publicKeyFile"_s)};
}
