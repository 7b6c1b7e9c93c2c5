#include "core/payment/RJPaymentManager.h"

#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "core/payment/DataSigner.h"
#include "core/payment/MerchantKey.h"
#include "core/payment/Order.h"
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

} // namespace

void RJPaymentManagerDelegate::managerDidRecvWechatPaymentResult(bool) {}

void RJPaymentManagerDelegate::managerDidRecvWechatPaymentOutcome(PaymentOutcome outcome, const QString &)
{
    managerDidRecvWechatPaymentResult(outcome == PaymentOutcome::Paid);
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
    wechatPayWithOrderId(orderId, payMoney, payType, mobileNo, goldNum, helper(),
                         [this](const QString &reason) { tellDelegate(PaymentOutcome::Failed, reason); });
}

void RJPaymentManager::wechatPayWithOrderId(const QString &orderId, const QString &payMoney, RJPayType payType,
                                            const QString &mobileNo, int goldNum, RJBaseHttpRequestHelper *helper,
                                            std::function<void(const QString &reason)> refused)
{
    if (!isPayableAmount(payMoney)) {
        qWarning("payment: refused to pay an amount that is not positive");
        Dispatch::async(helper, [refused] { refused(QString()); });
        return;
    }
    const QJsonObject params{
        {u"mobileNo"_s, mobileNo},    {u"orderNo"_s, orderId}, {u"payMoney"_s, payMoney},
        {u"payType"_s, int(payType)}, {u"goldNum"_s, goldNum},
    };
    helper->post(
        ServerAddress::weChatPrepayOrder(), params,
        [this, refused](const QJsonObject &reply) {
            if (!sendPrepayOrder(reply))
                refused(ServerReply::succeeded(reply) ? QString() : ServerReply::info(reply));
        },
        [refused](const HttpError &) { refused(QString()); });
}

bool RJPaymentManager::sendPrepayOrder(const QJsonObject &reply)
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
    return ServerReply::succeeded(reply) && !request.prepayId.isEmpty() && WeChatClient::shared().sendReq(request);
}

void RJPaymentManager::onResp(const WeChatResponse &response)
{
    if (response.type != WeChatResponseType::Payment)
        return;
    switch (response.errCode) {
    case WXSuccess:
        tellDelegate(PaymentOutcome::Paid);
        return;
    case WXErrCodeUserCancel:
        tellDelegate(PaymentOutcome::Cancelled);
        return;
    default:
        tellDelegate(PaymentOutcome::Failed, response.errStr);
        return;
    }
}

void RJPaymentManager::tellDelegate(PaymentOutcome outcome, const QString &reason)
{
    if (RJPaymentManagerDelegate *target = delegate())
        target->managerDidRecvWechatPaymentOutcome(outcome, reason);
}

void RJPaymentManager::aliPayWithTradeNo(const QString &tradeNo, const QString &productName,
                                         const QString &productDescription, const QString &amount, QObject *context,
                                         std::function<void()> success, std::function<void()> failure)
{
    aliPayWithTradeNo(
        tradeNo, productName, productDescription, amount, context,
        [success = std::move(success), failure = std::move(failure)](PaymentOutcome outcome, const QString &) {
            const auto &done = outcome == PaymentOutcome::Paid ? success : failure;
            if (done)
                done();
        });
}

void RJPaymentManager::aliPayWithTradeNo(const QString &tradeNo, const QString &productName,
                                         const QString &productDescription, const QString &amount, QObject *context,
                                         std::function<void(PaymentOutcome outcome, const QString &reason)> done)
{
    if (!context)
        return;
    // Nothing goes to Alipay, but the paying screen must not wait for ever.
    const auto fail = [context, done] {
        Dispatch::async(context, [done] {
            if (done)
                done(PaymentOutcome::Failed, QString());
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
        context, [orderString = order.description(), context, done, fail](const MerchantKey::Signer &signer) {
            const std::optional<QString> signature = signer ? signer->signString(orderString) : std::nullopt;
            if (!signature) {
                fail();
                return;
            }
            const QString signedOrder =
                orderString + u"&sign=\""_s + *signature + u"\"&sign_type=\""_s + signer->algorithmName() + u'"';
            AlipayClient::shared().payOrder(signedOrder, appScheme(), context, [done](const QVariantMap &resultDic) {
                if (!done)
                    return;
                switch (resultDic.value(u"resultStatus"_s).toInt()) {
                case AlipayResultPaid:
                    done(PaymentOutcome::Paid, QString());
                    return;
                case AlipayResultCancelled:
                    done(PaymentOutcome::Cancelled, QString());
                    return;
                default:
                    done(PaymentOutcome::Failed, resultDic.value(u"memo"_s).toString());
                    return;
                }
            });
        });
}
