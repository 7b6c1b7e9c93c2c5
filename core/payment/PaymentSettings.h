#pragma once

#include <QByteArray>
#include <QString>

// The merchant's settings with the payment services, from the services settings
// file (section [alipay]: partner, seller, showUrl, privateKeyFile; section
// [wechat]: partnerId). The defaults are placeholders of the right form; the
// private key has none.
namespace PaymentSettings {

QString alipayPartner();
QString alipaySeller();
QString alipayShowUrl();
// The PEM text of the merchant's private key, read from the file the settings
// name (relative to the settings file); empty when unset or unreadable.
QByteArray alipayPrivateKey();
QString weChatPartnerId();

} // namespace PaymentSettings
