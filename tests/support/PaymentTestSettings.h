#pragma once

#include <QByteArray>
#include <QString>

// A test's payment settings in its data folder: the merchant's private key as
// merchant.pem, and the services settings file that names the demo merchant.
namespace PaymentTestSettings {

bool writeMerchantKey(const QByteArray &privateKeyPem);
// Writes services.ini naming `privateKeyFile` (relative to it; empty for none) and
// makes it the app's services settings file.
void write(const QString &privateKeyFile);
// Sets where the WeChat stand-in sends its payment notices (`wechat/notifyUrl`) in the app's
// services settings file, made in the data folder when there is none; empty takes it away.
void setWeChatNotifyUrl(const QString &url);

} // namespace PaymentTestSettings
