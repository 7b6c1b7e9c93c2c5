#pragma once

#include "platform/base/PaymentNoticeSender.h"

#include <QByteArray>
#include <QString>

// A test's payment settings in its data folder: the merchant's private key as
// merchant.pem, the keys the payment services sign their notices with, and the services
// settings file that names the demo merchant and those keys.
namespace PaymentTestSettings {

// The keys of the payment notices, made once per test process: Alipay's own RSA key pair
// and the merchant's WeChat Pay API key. The in-process stand-in checks notices with them.
struct NoticeKeys
{
    QByteArray alipayPrivatePem;
    QByteArray alipayPublicPem;
    QByteArray weChatApiKey;
};
const NoticeKeys &noticeKeys();

// A notice's form as the payment services' servers send it, signed with the notice keys:
// Alipay's with "sign_type=RSA2" and its `sign`, WeChat's with "sign_type=HMAC-SHA256" and its `sign`.
QByteArray signedAlipayNotice(PaymentNoticeSender::Fields fields);
QByteArray signedWeChatNotice(PaymentNoticeSender::Fields fields);
// The fields of a form, percent-encoded, in their order.
QByteArray formOf(const PaymentNoticeSender::Fields &fields);

bool writeMerchantKey(const QByteArray &privateKeyPem);
// Writes services.ini naming `privateKeyFile` (relative to it; empty for none) and the
// notice keys, and makes it the app's services settings file.
void write(const QString &privateKeyFile);
// Sets where the WeChat stand-in sends its payment notices (`wechat/notifyUrl`) in the app's
// services settings file, made in the data folder (with the notice keys) when there is none;
// empty takes it away.
void setWeChatNotifyUrl(const QString &url);

} // namespace PaymentTestSettings
