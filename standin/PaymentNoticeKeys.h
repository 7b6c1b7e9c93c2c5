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
    // Who Alipay's notices must be for, when they name it: the merchant's partner id and seller
    // (`alipay/partner`, `alipay/seller`) for `seller_id`, its app (`alipay/appId`) for `app_id`.
    QStringList alipaySellers = {};
    QString alipayAppId = {};

    // From the services settings (INI): the files `alipay/alipayPublicKeyFile` and
    // `wechat/apiKeyFile` name, relative to the settings file. What is missing or unreadable
    // is said in `problems`. The seller and app come from the same settings.
    static PaymentNoticeKeys fromSettingsFile(const QString &path, QStringList *problems);
    // The contents of the file that `key` of the settings at `path` names, relative to them;
    // empty, and said in `problems`, when it is not set or cannot be read.
    static QByteArray readKeyFile(const QString &path, const QString &key, QStringList *problems);
};
