#pragma once

#include <QString>

// The merchant's settings with the payment services, from the services settings
// file (section [alipay]: partner, seller, showUrl, privateKeyFile; section
// [wechat]: partnerId). The defaults are placeholders of the right form; the
// private key has none.
namespace PaymentSettings {

QString alipayPartner();
QString alipaySeller();
QString alipayShowUrl();
// The file of the merchant's private key (PEM), made whole from the name the settings
// give relative to themselves; empty when unset. MerchantKey reads it, once.
QString alipayPrivateKeyFile();
QString weChatPartnerId();

} // namespace PaymentSettings
