/*
 * Supplies the payment services' tests with keys, settings files, signed Alipay order strings and
 * kept payment notices. The merchant key pair is generated once and shared. giveKeys hands keys to
 * a running StandinServer, while writeSettings puts the same keys in files for the services to
 * read. keptNotice builds a notice object whose body is signed with the Alipay or WeChat key from
 * PaymentTestSettings.
 */
#include "tests/standin/PayServiceTestOrders.h"

#include "core/payment/RSADataSigner.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "tests/core/payment/RsaTestKeys.h"
#include "tests/support/PaymentTestSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace PayServiceTestOrders {

namespace {

const RsaTestKeys &merchantKeys()
{
    // A function-local static is built only on first use, so the RSA generation runs once per
    // process and every caller gets the same pair.
    static const RsaTestKeys keys = RsaTestKeys::generate(1024);
    return keys;
}

void writeFile(const QString &path, const QByteArray &contents)
{
    // If the file cannot be opened, nothing is written and nothing is reported.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
}

} // namespace

const QByteArray &merchantPrivatePem()
{
    return merchantKeys().privatePem;
}

const QByteArray &merchantPublicPem()
{
    return merchantKeys().publicPem;
}

void giveKeys(StandinServer &server)
{
    const PaymentTestSettings::NoticeKeys &keys = PaymentTestSettings::noticeKeys();
    // The server gets the keys that check notices. Its payServices state gets the WeChat key, the
    // Alipay private key and the merchant's public key.
    server.setPaymentNoticeKeys({keys.alipayPublicPem, keys.weChatApiKey});
    server.state().payServices().setKeys({keys.weChatApiKey, keys.alipayPrivatePem, merchantPublicPem()});
}

QString writeSettings(const QString &folder, bool servicesKeys)
{
    const PaymentTestSettings::NoticeKeys &keys = PaymentTestSettings::noticeKeys();
    const QDir dir(folder);
    writeFile(dir.filePath(u"alipay-public.pem"_s), keys.alipayPublicPem);
    writeFile(dir.filePath(u"alipay-private.pem"_s), keys.alipayPrivatePem);
    writeFile(dir.filePath(u"merchant-public.pem"_s), merchantPublicPem());
    writeFile(dir.filePath(u"wechat-api.key"_s), keys.weChatApiKey);
    const QString path = dir.filePath(u"services.ini"_s);
    // Removing the old file first keeps out entries from an earlier call, so a false servicesKeys
    // really leaves only the Alipay public key entry.
    QFile::remove(path);
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(u"alipay/alipayPublicKeyFile"_s, u"alipay-public.pem"_s);
    // Every key file is written either way; only the settings entries differ. QSettings writes
    // them out when it goes out of scope.
    if (!servicesKeys)
        return path;
    settings.setValue(u"alipay/alipayPrivateKeyFile"_s, u"alipay-private.pem"_s);
    settings.setValue(u"alipay/publicKeyFile"_s, u"merchant-public.pem"_s);
    settings.setValue(u"wechat/apiKeyFile"_s, u"wechat-api.key"_s);
    return path;
}

QString alipayOrderString(const QString &orderNo, const QString &totalFee, const QString &notifyUrl,
                          const QByteArray &signingKey)
{
    const QString text = u"partner=\"2088101568358171\"&seller_id=\"pay@example.com\"&out_trade_no=\"%1\"&subject=\""
                         u"洗车\"&body=\"洗车\"&total_fee=\"%2\"&notify_url=\"%3\"&service=\"mobile.securitypay.pay\"&"
                         u"payment_type=\"1\"&_input_charset=\"utf-8\""_s.arg(orderNo, totalFee, notifyUrl);
    // Signed as the app signs it.
    const QString sign = RSADataSigner(signingKey).signString(text).value_or(QString());
    // If signing fails, sign is empty and the string still ends with an empty sign field.
    return text + u"&sign=\""_s + sign + u"\"&sign_type=\"RSA\""_s;
}

QJsonObject keptNotice(const QJsonObject &trade, const QString &url, bool claimed, bool granted,
                       const NoticeSignatures::Fields &alsoSigned)
{
    // The trade's service field picks the signing scheme. Anything other than wechat is signed as
    // Alipay.
    const bool weChat = trade.value(u"service"_s).toString() == u"wechat"_s;
    const PaymentTestSettings::NoticeKeys &keys = PaymentTestSettings::noticeKeys();
    NoticeSignatures::Fields fields;
    if (weChat)
        fields = NoticeSignatures::weChatSigned(
            NoticeSignatures::Fields{{u"prepay_id"_s, trade.value(u"prepayId"_s).toString()},
                                     {u"transaction_id"_s, trade.value(u"tradeNo"_s).toString()}}
                + alsoSigned,
            keys.weChatApiKey);
    else
        fields = NoticeSignatures::alipaySigned(
                     NoticeSignatures::Fields{{u"out_trade_no"_s, trade.value(u"outTradeNo"_s).toString()},
                                              {u"trade_no"_s, trade.value(u"tradeNo"_s).toString()},
                                              {u"total_fee"_s, trade.value(u"totalFee"_s).toString()}}
                         + alsoSigned,
                     keys.alipayPrivatePem)
                     .value_or(NoticeSignatures::Fields{});
    // Values are percent-encoded and names are not, then joined with & as in a form body. If
    // Alipay signing failed, fields is empty and so is the body.
    QStringList body;
    for (const auto &[name, value] : std::as_const(fields))
        body.append(name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    QJsonObject notice{{u"service"_s, trade.value(u"service"_s)},
                       {u"url"_s, url},
                       {u"body"_s, body.join(u'&')},
                       {u"acknowledgement"_s, weChat ? u"SUCCESS"_s : u"success"_s}};
    // claim and granted are added only together, so an unclaimed notice has neither.
    if (claimed) {
        notice.insert(
            u"claim"_s,
            QJsonObject{{u"record"_s, u"http://127.0.0.1:8080/payservice/claimTrade"_s}, {u"trade"_s, trade}});
        notice.insert(u"granted"_s, granted);
    }
    return notice;
}

} // namespace PayServiceTestOrders
