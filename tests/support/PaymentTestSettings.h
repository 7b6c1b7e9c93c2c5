#pragma once

#include "standin/endpoints/NoticeSignatures.h"

#include <QByteArray>
#include <QString>

// A test's payment settings in its data folder: the merchant's private key as
// merchant.pem and the services settings file that names the demo merchant, its key and the
// payment services' server (the in-process stand-in). The keys the payment services sign their
// notices with are made here too, for the stand-in.
namespace PaymentTestSettings {

// The keys of the payments, made once per test process: Alipay's own RSA key pair, the
// merchant's WeChat Pay API key, and the merchant's RSA key pair that signs order strings. The
// in-process stand-in signs and checks notices and order strings with them.
struct NoticeKeys
{
    QByteArray alipayPrivatePem;
    QByteArray alipayPublicPem;
    QByteArray weChatApiKey;
    QByteArray merchantPrivatePem;
    QByteArray merchantPublicPem;
};
const NoticeKeys &noticeKeys();

// A notice's form as the payment services' servers send it, signed with the notice keys:
// Alipay's with "sign_type=RSA2" and its `sign`, WeChat's with "sign_type=HMAC-SHA256" and its `sign`.
QByteArray signedAlipayNotice(const NoticeSignatures::Fields &fields);
QByteArray signedWeChatNotice(const NoticeSignatures::Fields &fields);
// The fields of a form, percent-encoded, in their order.
QByteArray formOf(const NoticeSignatures::Fields &fields);

// Writes the merchant's private key as merchant.pem (or `fileName`); by default the one of
// noticeKeys(), which the in-process stand-in checks order strings with.
bool writeMerchantKey(const QByteArray &privateKeyPem = noticeKeys().merchantPrivatePem,
                      const QString &fileName = QStringLiteral("merchant.pem"));
// Writes services.ini naming `privateKeyFile` (relative to it; empty for none) and the payment
// services' server, and makes it the app's services settings file.
void write(const QString &privateKeyFile);
// Names `url` as the payment services' server (`[payservice] url`) in the app's services
// settings, now and in every file write() makes from now on.
void setPayServiceUrl(const QString &url);

} // namespace PaymentTestSettings
