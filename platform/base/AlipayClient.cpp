#include "platform/base/AlipayClient.h"

#include "platform/base/Application.h"
#include "platform/base/Dispatch.h"
#include "platform/base/PaidTradeRecord.h"
#include "platform/base/PaymentNoticeSender.h"
#include "platform/base/PaymentNoticeSigning.h"
#include "platform/base/RsaSignature.h"
#include "platform/base/ServiceCallLog.h"
#include "platform/base/ServiceSettings.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A value of the order string, for the sheet and the notice.
QString orderValue(const QString &orderString, const QString &key)
{
    const QRegularExpression pair(u"(?:^|&)"_s + QRegularExpression::escape(key) + u"=\"([^\"]*)\""_s);
    return pair.match(orderString).captured(1);
}

} // namespace

AlipayClient &AlipayClient::shared()
{
    static AlipayClient client;
    return client;
}

QString AlipayClient::sourceApplication()
{
    return u"com.alipay.iphoneclient"_s;
}

void AlipayClient::payOrder(const QString &orderString, const QString &scheme, QObject *context,
                            CompletionBlock callback)
{
    emit orderReceived(orderString);
    ServiceCallLog::shared().record(u"alipay.payOrder scheme="_s + scheme);
    m_receivedOrders.append(orderString);
    m_pending.append({context, std::move(callback), orderValue(orderString, u"out_trade_no"_s)});
    if (!hasValidSignature(orderString)) {
        returnToApp(scheme, orderValue(orderString, u"out_trade_no"_s), AlipayResultFailed, u"订单签名无效"_s,
                    QString());
        return;
    }
    if (m_scripted) {
        finish(orderString, scheme, *m_scripted);
        return;
    }
    const PaymentSheetRequest request{u"支付宝"_s, orderValue(orderString, u"subject"_s),
                                      orderValue(orderString, u"total_fee"_s), QColor(0x16, 0x77, 0xff)};
    const bool shown = PaymentSheetPresenter::present(
        request, [this, orderString, scheme](PaymentOutcome outcome) { finish(orderString, scheme, outcome); });
    if (!shown) {
        // Refused while another payment's sheet is up: this failure comes back first, so the
        // sheet shown still answers its own payment.
        m_pending.prepend(m_pending.takeLast());
        finish(orderString, scheme, PaymentOutcome::Failed);
    }
}

void AlipayClient::finish(const QString &orderString, const QString &scheme, PaymentOutcome outcome)
{
    switch (outcome) {
    case PaymentOutcome::Paid:
        pay(orderString, scheme);
        return;
    case PaymentOutcome::Cancelled:
        returnToApp(scheme, orderValue(orderString, u"out_trade_no"_s), AlipayResultCancelled, u"用户中途取消"_s,
                    QString());
        return;
    case PaymentOutcome::Failed:
        // A plain failure gives no reason: another try may pay.
        returnToApp(scheme, orderValue(orderString, u"out_trade_no"_s), AlipayResultFailed, QString(), QString());
        return;
    }
}

void AlipayClient::pay(const QString &orderString, const QString &scheme)
{
    // Alipay's own number for this payment; its notice, however often it is sent, carries it.
    const QString tradeNo =
        QDateTime::currentDateTime().toString(u"yyyyMMdd"_s) + QUuid::createUuid().toString(QUuid::Id128).left(20);
    const QString outTradeNo = orderValue(orderString, u"out_trade_no"_s);
    const QJsonObject trade{{u"service"_s, u"alipay"_s},
                            {u"outTradeNo"_s, outTradeNo},
                            {u"totalFee"_s, orderValue(orderString, u"total_fee"_s)},
                            {u"tradeNo"_s, tradeNo}};
    const QUrl record = PaidTradeRecord::recordUrl(orderValue(orderString, u"notify_url"_s));
    // The notice is kept whole before the money is taken, or the money is not taken: whenever the
    // app ends, it is sent. Without a notify address there is nothing to keep, nor a record to ask.
    std::optional<QString> notice;
    if (!record.isEmpty()) {
        notice = keepNotice(orderString, tradeNo, record, trade);
        if (!notice) {
            returnToApp(scheme, outTradeNo, AlipayResultFailed, QString(), QString());
            return;
        }
    }
    // A trade already paid, from this run or another, is not paid again. A claim without an
    // answer is asked again until it has one: meanwhile the app hears the payment is being
    // confirmed, then its outcome.
    PaidTradeRecord::shared().claim(
        record, trade,
        [this, orderString, scheme, outTradeNo, notice](const PaidTradeRecord::Answer &answer) {
            PaymentNoticeSender::shared().settle(notice, answer.verdict == PaidTradeRecord::Verdict::Granted);
            switch (answer.verdict) {
            case PaidTradeRecord::Verdict::Granted:
                returnToApp(scheme, outTradeNo, AlipayResultPaid, QString(), orderString + u"&success=\"true\""_s);
                return;
            case PaidTradeRecord::Verdict::Refused:
                returnToApp(scheme, outTradeNo, AlipayResultFailed, answer.reason, QString());
                return;
            case PaidTradeRecord::Verdict::UnderWay:
                returnToApp(scheme, outTradeNo, AlipayResultProcessing, answer.reason, QString());
                return;
            case PaidTradeRecord::Verdict::Unreached:
                returnToApp(scheme, outTradeNo, AlipayResultFailed, QString(), QString());
                return;
            }
        },
        [this, scheme, outTradeNo] {
            returnToApp(scheme, outTradeNo, AlipayResultProcessing, u"支付结果确认中"_s, QString());
        });
}

std::optional<QString> AlipayClient::keepNotice(const QString &orderString, const QString &tradeNo, const QUrl &record,
                                                const QJsonObject &trade)
{
    // Alipay's asynchronous notice, as its server sends it to the order's notify_url, signed
    // with Alipay's own key so that the merchant can tell it from a forged one.
    PaymentNoticeSender::Fields fields{
        {u"notify_time"_s, QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)},
        {u"notify_type"_s, u"trade_status_sync"_s},
        {u"notify_id"_s, QUuid::createUuid().toString(QUuid::Id128)},
        {u"out_trade_no"_s, orderValue(orderString, u"out_trade_no"_s)},
        {u"trade_no"_s, tradeNo},
        {u"subject"_s, orderValue(orderString, u"subject"_s)},
        {u"total_fee"_s, orderValue(orderString, u"total_fee"_s)},
        {u"trade_status"_s, u"TRADE_SUCCESS"_s}};
    const std::optional<QString> sign =
        PaymentNoticeSigning::alipaySignature(fields, ServiceSettings::fileContents(u"alipay/alipayPrivateKeyFile"_s));
    if (!sign) {
        qWarning(
            "alipay: no usable key of Alipay's own (alipay/alipayPrivateKeyFile) to sign its notice; nothing paid");
        return std::nullopt;
    }
    fields.append({u"sign_type"_s, u"RSA2"_s});
    fields.append({u"sign"_s, *sign});
    return PaymentNoticeSender::shared().keep(u"alipay"_s, orderValue(orderString, u"notify_url"_s), fields,
                                              "success"_ba, record, trade);
}

void AlipayClient::returnToApp(const QString &scheme, const QString &outTradeNo, int resultStatus, const QString &memo,
                               const QString &result)
{
    ServiceCallLog::shared().record(u"alipay.result %1"_s.arg(resultStatus));
    // `outTradeNo` lets an outcome that comes after a first "being confirmed" find its order.
    const QJsonObject reply{{u"resultStatus"_s, QString::number(resultStatus)},
                            {u"memo"_s, memo},
                            {u"result"_s, result},
                            {u"outTradeNo"_s, outTradeNo}};
    QUrl url;
    url.setScheme(scheme);
    url.setHost(u"safepay"_s);
    url.setPath(u"/"_s);
    url.setQuery(QString::fromLatin1(
                     QUrl::toPercentEncoding(QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)))),
                 QUrl::StrictMode);
    // The Alipay app hands control back to ours a moment later, through the application object.
    Dispatch::async(this, [url] { Application::sharedApplication()->handleOpenURL(url, sourceApplication()); });
}

void AlipayClient::processOrderWithPaymentResult(const QUrl &url, const CompletionBlock &standbyCallback)
{
    ServiceCallLog::shared().record(u"alipay.processOrderWithPaymentResult "_s + url.host());
    if (url.host() != u"safepay")
        return;
    const QByteArray json = QByteArray::fromPercentEncoding(url.query(QUrl::FullyEncoded).toLatin1());
    const QVariantMap result = QJsonDocument::fromJson(json).object().toVariantMap();
    // The oldest payment of its order waiting: an outcome that comes after a first "being
    // confirmed" finds none (that one took it), and goes to the standby, never to another order's.
    const QString outTradeNo = result.value(u"outTradeNo"_s).toString();
    const auto waiting =
        std::find_if(m_pending.cbegin(), m_pending.cend(), [&outTradeNo](const PendingPayment &payment) {
            return outTradeNo.isEmpty() || payment.outTradeNo == outTradeNo;
        });
    if (waiting == m_pending.cend()) {
        if (standbyCallback)
            standbyCallback(result);
        return;
    }
    const PendingPayment payment = *waiting;
    m_pending.erase(waiting);
    if (payment.context && payment.callback)
        payment.callback(result);
}

QByteArray AlipayClient::merchantPublicKey() const
{
    if (m_publicKey)
        return *m_publicKey;
    return ServiceSettings::fileContents(u"alipay/publicKeyFile"_s);
}

bool AlipayClient::hasValidSignature(const QString &orderString) const
{
    const qsizetype at = orderString.lastIndexOf(u"&sign=\""_s);
    if (at < 0)
        return false;
    static const QRegularExpression tail(u"^&sign=\"([^\"]*)\"&sign_type=\"RSA\"$"_s);
    const QRegularExpressionMatch match = tail.match(orderString.mid(at));
    if (!match.hasMatch())
        return false;
    const auto signature = QByteArray::fromBase64Encoding(QByteArray::fromPercentEncoding(match.captured(1).toLatin1()),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    if (!signature)
        return false;
    return RsaSignature::verifies(orderString.left(at).toUtf8(), *signature, merchantPublicKey(),
                                  RsaSignature::Digest::Sha1);
}

void AlipayClient::reset()
{
    m_pending.clear();
    m_publicKey.reset();
    m_scripted.reset();
    m_receivedOrders.clear();
}
