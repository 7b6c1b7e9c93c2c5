#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The payment services' own keys, which the business never holds: WeChat Pay's API key (the
// secret it shares with the merchant) signs WeChat's notices, Alipay's private key signs
// Alipay's, and the merchant's public key checks the order strings the merchant signed.
struct ServiceKeys
{
    QByteArray weChatApiKey;
    QByteArray alipayPrivateKeyPem;
    QByteArray merchantPublicKeyPem;

    // From the services settings (INI): `wechat/apiKeyFile`, `alipay/alipayPrivateKeyFile` and
    // `alipay/publicKeyFile`, relative to the settings file; what is missing is said in `problems`.
    static ServiceKeys fromSettingsFile(const QString &path, QStringList *problems);
};
