#include "core/payment/RJPaymentManager.h"

#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "core/payment/DataSigner.h"
#include "core/payment/MerchantKey.h"
#include "core/payment/Order.h"
#include "core/payment/PaymentConfirmations.h"
#include "core/payment/PaymentSettings.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/Dispatch.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The prepay order's time stamp, whether the server sends it as text or as a number.
quint32 readTimeStamp(const QJsonValue &value)
{
    const qint64 seconds = value.isString() ? value.toString().toLongLong() : value.toInteger();
    return quint32(seconds);
}

// The prepay order's amount, in fen, as yuan for the payment sheet; empty when it is not a whole positive number.
QString amountInYuan(const QJsonValue &fen)
{
    const double value = fen.toDouble(-1);
    if (value <= 0 || value > 1e12 || value != std::floor(value))
        return {};
    const qint64 whole = qint64(value);
    return u"%1.%2"_s.arg(whole / 100).arg(whole % 100, 2, 10, QLatin1Char('0'));
}

// Whether `amount` is yuan that can be paid: a plain decimal with at most two places, above
// zero. An order row with a broken level gives "0" or "-3000", which must never be signed or
// sent; nor may anything that is not a number.
bool isPayableAmount(const QString &amount)
{
    static const QRegularExpression yuan(u"^[0-9]{1,12}(\\.[0-9]{1,2})?$"_s);
    if (!yuan.match(amount).hasMatch())
        return false;
    return std::any_of(amount.cbegin(), amount.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

// A failure that says why is a refusal no retry mends; one that does not may be tried again.
PaymentResult failure(const QString &reason)
{
    return reason.isEmpty() ? PaymentResult::Failed : PaymentResult::Refused;
}

PaymentResult weChatResult(const WeChatResponse &response)
{
    switch (response.errCode) {
    case WXSuccess:
        return PaymentResult::Paid;
    case WXErrCodeUserCancel:
        return PaymentResult::Cancelled;
    case WXErrCodeProcessing:
        return PaymentResult::UnderWay;
    default:
        return failure(response.errStr);
    }
}

PaymentResult alipayResult(const QVariantMap &resultDic)
{
    switch (resultDic.value(u"resultStatus"_s).toInt()) {
    case AlipayResultPaid:
        return PaymentResult::Paid;
    case AlipayResultCancelled:
        return PaymentResult::Cancelled;
    case AlipayResultProcessing:
        return PaymentResult::UnderWay;
    default:
        return failure(resultDic.value(u"memo"_s).toString());
    }
}

// The reason that comes with a result: a refusal's, or the words of a payment under way.
QString reasonOf(PaymentResult result, const QString &words)
{
    return result == PaymentResult::Refused || result == PaymentResult::UnderWay ? words : QString();
}

// A refused prepay order. A server of the last version marks one refused because another payment
// of the order is under way (`underWay` in its data): no refusal for good, so the order is kept,
// but no payment app owes this run its result (it never becomes awaited), and the next tap asks
// the server where the order stands.
PaymentResult prepayRefusal(const QJsonObject &reply)
{
    if (ServerReply::succeeded(reply))
        return PaymentResult::Failed;
    if (ServerReply::dataObject(reply).value(u"underWay"_s).toBool())
        return PaymentResult::UnderWay;
    return failure(ServerReply::info(reply));
}

} // namespace

void RJPaymentManagerDelegate::managerDidRecvWechatPaymentResult(bool) {}

void RJPaymentManagerDelegate::managerDidRecvWechatPaymentOutcome(PaymentResult result, const QString &)
{
    managerDidRecvWechatPaymentResult(result == PaymentResult::Paid);
}

RJPaymentManager::RJPaymentManager()
{
    // The merchant's key is read and checked off the main thread now, long before a pay tap.
    MerchantKey::shared().prepare();
}

RJPaymentManager *RJPaymentManager::sharedManager()
{
    // Made once, and kept until the process ends.
    static RJPaymentManager *manager = new RJPaymentManager;
    return manager;
}

QString RJPaymentManager::appScheme()
{
    return u"velmoraScheme"_s;
}

RJPaymentManagerDelegate *RJPaymentManager::delegate() const
{
    // A delegate that was a QObject and is gone is no delegate.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void RJPaymentManager::setDelegate(RJPaymentManagerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

bool RJPaymentManager::isWechatInstalled() const
{
    return WeChatClient::shared().isWXAppInstalled();
}

void RJPaymentManager::wechatPayWithOrderId(const QString &orderId, const QString &payMoney, RJPayType payType,
                                            const QString &mobileNo, int goldNum)
{
    // The results reach whoever is the delegate when they come.
    wechatPayWithOrderId(orderId, payMoney, payType, mobileNo, goldNum, helper(),
                         [this](PaymentResult result, const QString &reason) { tellDelegate(result, reason); });
}

void RJPaymentManager::wechatPayWithOrderId(const QString &orderId, const QString &payMoney, RJPayType payType,
                                            const QString &mobileNo, int goldNum, RJBaseHttpRequestHelper *helper,
                                            PaymentDone done)
{
    if (!isPayableAmount(payMoney)) {
        qWarning("payment: refused to pay an amount that is not positive");
        Dispatch::async(helper, [done] { done(PaymentResult::Failed, QString()); });
        return;
    }
    const QJsonObject params{
        {u"mobileNo"_s, mobileNo},    {u"orderNo"_s, orderId}, {u"payMoney"_s, payMoney},
        {u"payType"_s, int(payType)}, {u"goldNum"_s, goldNum},
    };
    helper->post(
        ServerAddress::weChatPrepayOrder(), params,
        [this, helper, done, orderId](const QJsonObject &reply) {
            const QString prepayId = sendPrepayOrder(reply);
            if (prepayId.isEmpty()) {
                const PaymentResult result = prepayRefusal(reply);
                done(result, reasonOf(result, ServerReply::info(reply)));
                return;
            }
            // WeChat answers later, by the app's URL: the answer finds its payer by the prepay id.
            m_weChatPayers.removeIf([](const auto &waiting) { return !waiting.value().context; });
            m_weChatPayers.insert(prepayId, {++m_lastPayerId, helper, done});
            m_prepayOrders.insert(prepayId, orderId);
        },
        [done](const HttpError &) { done(PaymentResult::Failed, QString()); });
}

QString RJPaymentManager::sendPrepayOrder(const QJsonObject &reply)
{
    // A refused or broken prepay order ends the payment: the paying screen must hear of it.
    const QJsonObject object = reply.value(u"object"_s).toObject();
    WeChatPayRequest request;
    request.partnerId = PaymentSettings::weChatPartnerId();
    request.prepayId = object.value(u"prepayId"_s).toString();
    request.nonceStr = object.value(u"nonceStr"_s).toString();
    request.amount = amountInYuan(object.value(u"totalFee"_s));
    request.body = object.value(u"body"_s).toString();
    request.timeStamp = readTimeStamp(object.value(u"timeStamp"_s));
    request.package = u"Sign=WXPay"_s;
    request.sign = object.value(u"sign"_s).toString();
    const bool sent =
        ServerReply::succeeded(reply) && !request.prepayId.isEmpty() && WeChatClient::shared().sendReq(request);
    return sent ? request.prepayId : QString();
}

void RJPaymentManager::onResp(const WeChatResponse &response)
{
    if (response.type != WeChatResponseType::Payment)
        return;
    const auto order = m_prepayOrders.constFind(response.prepayId);
    if (response.prepayId.isEmpty() || order == m_prepayOrders.cend()) {
        // Told to no payment: the delegate or a screen paying another order would take it for theirs.
        qWarning("payment: a WeChat response names no prepay order of this run");
        return;
    }
    const QString orderNo = *order;
    const PaymentResult result = weChatResult(response);
    const QString reason = reasonOf(result, response.errStr);
    deliver(m_weChatPayers, response.prepayId, result, reason);
    orderResult(orderNo, result, reason);
}

bool RJPaymentManager::awaitsResult(const QString &orderNo) const
{
    // The payment app asks the services until they answer, so the final result comes in this run.
    return m_awaiting.contains(orderNo);
}

void RJPaymentManager::orderResult(const QString &orderNo, PaymentResult result, const QString &reason)
{
    if (result == PaymentResult::UnderWay) {
        m_awaiting.insert(orderNo);
        return;
    }
    m_awaiting.remove(orderNo);
    PaymentConfirmations::shared().settle(orderNo, result, reason);
}

void RJPaymentManager::deliver(QHash<QString, Payer> &payers, const QString &key, PaymentResult result,
                               const QString &reason)
{
    const auto found = payers.constFind(key);
    if (found == payers.cend())
        return;
    // A copy: settling may end the wait, and with it the entry.
    const Payer payer = *found;
    settle(payers, key, payer, result, reason);
}

void RJPaymentManager::settle(QHash<QString, Payer> &payers, const QString &key, const Payer &payer,
                              PaymentResult result, const QString &reason)
{
    const auto found = payers.constFind(key);
    const bool waits = found != payers.cend() && found->id == payer.id;
    if (result != PaymentResult::UnderWay || !payer.context) {
        if (waits)
            payers.remove(key);
    } else if (!waits && (found == payers.cend() || !found->context)) {
        // Under way: the final result is still to come, and must find this payer.
        payers.insert(key, payer);
    }
    if (payer.context && payer.done)
        payer.done(result, reason);
}

void RJPaymentManager::tellDelegate(PaymentResult result, const QString &reason)
{
    if (RJPaymentManagerDelegate *target = delegate())
        target->managerDidRecvWechatPaymentOutcome(result, reason);
}

void RJPaymentManager::aliPayWithTradeNo(const QString &tradeNo, const QString &productName,
                                         const QString &productDescription, const QString &amount, QObject *context,
                                         std::function<void()> success, std::function<void()> failure)
{
    aliPayWithTradeNo(
        tradeNo, productName, productDescription, amount, context,
        [success = std::move(success), failure = std::move(failure)](PaymentResult result, const QString &) {
            const auto &done = result == PaymentResult::Paid ? success : failure;
            if (done)
                done();
        });
}

void RJPaymentManager::aliPayWithTradeNo(const QString &tradeNo, const QString &productName,
                                         const QString &productDescription, const QString &amount, QObject *context,
                                         PaymentDone done)
{
    if (!context)
        return;
    // Nothing goes to Alipay, but the paying screen must not wait for ever.
    const auto fail = [context, done] {
        Dispatch::async(context, [done] {
            if (done)
                done(PaymentResult::Failed, QString());
        });
    };
    if (!isPayableAmount(amount)) {
        qWarning("payment: refused to pay an amount that is not positive");
        fail();
        return;
    }
    Order order;
    order.tradeNO = tradeNo;
    order.productName = productName;
    order.productDescription = productDescription;
    order.amount = amount;
    order.notifyURL = ServerAddress::alipayNotify();
    // An order string whose values could add pairs of their own is never signed.
    if (!order.canBeSigned()) {
        fail();
        return;
    }
    MerchantKey::shared().whenReady(
        context,
        [this, tradeNo, orderString = order.description(), context, done, fail](const MerchantKey::Signer &signer) {
            const std::optional<QString> signature = signer ? signer->signString(orderString) : std::nullopt;
            if (!signature) {
                fail();
                return;
            }
            const QString signedOrder =
                orderString + u"&sign=\""_s + *signature + u"\"&sign_type=\""_s + signer->algorithmName() + u'"';
            // A result that comes back in another payment's turn finds this payer by the order number.
            const Payer payer{++m_lastPayerId, context, done};
            m_alipayPayers.insert(tradeNo, payer);
            AlipayClient::shared().payOrder(signedOrder, appScheme(), context,
                                            [this, tradeNo, payer](const QVariantMap &resultDic) {
                                                alipayResultArrived(resultDic, tradeNo, payer);
                                            });
        });
}

void RJPaymentManager::processAlipayResult(const QVariantMap &resultDic)
{
    const QString outTradeNo = resultDic.value(u"outTradeNo"_s).toString();
    if (outTradeNo.isEmpty())
        return;
    const PaymentResult result = alipayResult(resultDic);
    const QString reason = reasonOf(result, resultDic.value(u"memo"_s).toString());
    deliver(m_alipayPayers, outTradeNo, result, reason);
    orderResult(outTradeNo, result, reason);
}

void RJPaymentManager::alipayResultArrived(const QVariantMap &resultDic, const QString &tradeNo, const Payer &payer)
{
    // The result names its order: one of another order (a late final result that came back in
    // this payment's turn) goes to that order's payer, and this payment's own comes later.
    const QString outTradeNo = resultDic.value(u"outTradeNo"_s).toString();
    if (!outTradeNo.isEmpty() && outTradeNo != tradeNo) {
        processAlipayResult(resultDic);
        return;
    }
    const PaymentResult result = alipayResult(resultDic);
    const QString reason = reasonOf(result, resultDic.value(u"memo"_s).toString());
    settle(m_alipayPayers, tradeNo, payer, result, reason);
    orderResult(tradeNo, result, reason);
}
