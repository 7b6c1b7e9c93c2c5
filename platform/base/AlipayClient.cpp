#include "platform/base/AlipayClient.h"

#include "platform/base/Application.h"
#include "platform/base/Dispatch.h"
#include "platform/base/PayServiceClient.h"
#include "platform/base/ServiceCallLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A value of the order string.
QString orderValue(const QString &orderString, const QString &key)
{
    const QRegularExpression pair(u"(?:^|&)"_s + QRegularExpression::escape(key) + u"=\"([^\"]*)\""_s);
    return pair.match(orderString).captured(1);
}

const QColor alipayBlue(0x16, 0x77, 0xff);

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
    const QString outTradeNo = orderValue(orderString, u"out_trade_no"_s);
    m_pending.append({context, std::move(callback), outTradeNo});
    // One payment a sheet: asked again, the same payId is paid at most once.
    const QString payId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The Alipay app takes over the window at once, loading until its server has judged the order.
    std::shared_ptr<PaymentSheetPresenter::Sheet> sheet;
    if (!m_scripted) {
        sheet = PaymentSheetPresenter::presentLoading({u"支付宝"_s, QString(), QString(), alipayBlue},
                                                      [this, orderString, scheme, payId](PaymentOutcome outcome) {
                                                          finish(orderString, scheme, payId, outcome);
                                                      });
        if (!sheet) {
            failBeforeAnother(orderString, scheme, payId);
            return;
        }
    }
    PayServiceClient::shared().ask(
        u"/payservice/checkOrder"_s, {{u"orderString"_s, orderString}}, this,
        [this, orderString, scheme, outTradeNo, payId, sheet, scripted = m_scripted,
         generation = m_generation](const PayServiceClient::Reply &reply) {
            // A stand-in started over shows no sheet of a payment handed to it before.
            if (generation != m_generation) {
                if (sheet)
                    sheet->close();
                return;
            }
            // Ends the payment before the user is asked, unless its sheet had ended already.
            const auto failed = [&](const QString &memo) {
                if (!sheet || sheet->close())
                    returnToApp(scheme, outTradeNo, AlipayResultFailed, memo, QString());
            };
            QString subject;
            QString amount;
            switch (reply.kind) {
            case PayServiceClient::Reply::Kind::Answered:
                if (!reply.succeeded) {
                    failed(reply.info);
                    return;
                }
                subject = reply.data.value(u"subject"_s).toString();
                amount = reply.data.value(u"amount"_s).toString();
                break;
            case PayServiceClient::Reply::Kind::TurnedAway:
                // A server that judges order strings only as it pays: the sheet shows the order's own words.
                break;
            case PayServiceClient::Reply::Kind::Unanswered:
                qWarning("alipay: the payment services cannot judge the order; nothing paid");
                failed(QString());
                return;
            }
            if (scripted) {
                finish(orderString, scheme, payId, *scripted);
                return;
            }
            sheet->fill({u"支付宝"_s, subject.isEmpty() ? orderValue(orderString, u"subject"_s) : subject,
                         amount.isEmpty() ? orderValue(orderString, u"total_fee"_s) : amount, alipayBlue});
        });
}

void AlipayClient::failBeforeAnother(const QString &orderString, const QString &scheme, const QString &payId)
{
    // Refused while another payment's sheet is up: this failure comes back first, so the
    // sheet shown still answers its own payment.
    const QString outTradeNo = orderValue(orderString, u"out_trade_no"_s);
    const auto own = std::find_if(m_pending.crbegin(), m_pending.crend(),
                                  [&outTradeNo](const PendingPayment &p) { return p.outTradeNo == outTradeNo; });
    if (own != m_pending.crend())
        m_pending.prepend(m_pending.takeAt(std::distance(own, m_pending.crend()) - 1));
    finish(orderString, scheme, payId, PaymentOutcome::Failed);
}

void AlipayClient::finish(const QString &orderString, const QString &scheme, const QString &payId,
                          PaymentOutcome outcome)
{
    switch (outcome) {
    case PaymentOutcome::Paid:
        pay(orderString, scheme, payId);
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

void AlipayClient::pay(const QString &orderString, const QString &scheme, const QString &payId)
{
    const QString outTradeNo = orderValue(orderString, u"out_trade_no"_s);
    PayServiceClient::shared().pay(
        {{u"service"_s, u"alipay"_s}, {u"orderString"_s, orderString}, {u"payId"_s, payId}},
        [this, orderString, scheme, outTradeNo](const PayServiceClient::Reply &reply) {
            if (reply.succeeded)
                returnToApp(scheme, outTradeNo, AlipayResultPaid, QString(), orderString + u"&success=\"true\""_s);
            else
                returnToApp(scheme, outTradeNo, AlipayResultFailed, reply.info, QString());
        },
        [this, scheme, outTradeNo] {
            returnToApp(scheme, outTradeNo, AlipayResultProcessing, u"支付结果确认中"_s, QString());
        });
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

void AlipayClient::reset()
{
    ++m_generation;
    m_pending.clear();
    m_scripted.reset();
    m_receivedOrders.clear();
}
