#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the business server checks the payment services' notices with: Alipay's public key
// (PEM) and the merchant's WeChat Pay API key. Without one, every notice of that service is
// refused, as a notice that cannot be checked proves nothing.
struct PaymentNoticeKeys
{
    QByteArray alipayPublicKeyPem;
    QByteArray weChatApiKey;

    // From the services settings (INI): the files `alipay/alipayPublicKeyFile` and
    // `wechat/apiKeyFile` name, relative to the settings file. What is missing or unreadable
    // is said in `problems`.
    static PaymentNoticeKeys fromSettingsFile(const QString &path, QStringList *problems);
};
