#pragma once

#include "standin/endpoints/NoticeSignatures.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class StandinServer;

// What the payment services' tests share: the keys of both sides, made once per process, and
// Alipay order strings signed as the app signs them.
namespace PayServiceTestOrders {

// The merchant's RSA key pair (PEM): the app signs order strings with the private one, the
// services check them with the public one.
const QByteArray &merchantPrivatePem();
const QByteArray &merchantPublicPem();
// Gives the in-process stand-in every key: the business's to check notices, the services' own.
void giveKeys(StandinServer &server);
// Writes a services settings file naming every key into `folder` and returns its path; without
// `servicesKeys`, only the business's key to check Alipay's notices (the services can judge no
// payment then).
QString writeSettings(const QString &folder, bool servicesKeys = true);
// An order string as the app hands it to Alipay, signed with `signingKey` (the merchant's by default).
QString alipayOrderString(const QString &orderNo, const QString &totalFee, const QString &notifyUrl,
                          const QByteArray &signingKey = merchantPrivatePem());

// A notice as an earlier app version kept it in its PaymentNotices/ folder, with the claim of
// `trade` answered (`granted`) or never; the oldest (`claimed` false) kept no claim. The body is
// signed as its service signed it, from the trade (WeChat's without an amount: its prepay
// order's is paid), with `alsoSigned` beside.
QJsonObject keptNotice(const QJsonObject &trade, const QString &url, bool claimed = true, bool granted = true,
                       const NoticeSignatures::Fields &alsoSigned = {});

} // namespace PayServiceTestOrders
