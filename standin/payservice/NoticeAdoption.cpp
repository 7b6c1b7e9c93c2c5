#include "standin/payservice/NoticeAdoption.h"

#include "standin/DemoState.h"
#include "standin/StandinReply.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Money.h"
#include "standin/endpoints/NoticeSignatures.h"
#include "standin/endpoints/PaidTrades.h"
#include "standin/endpoints/PayableOrders.h"
#include "standin/payservice/PayNoticeSender.h"
#include "standin/payservice/PayServices.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

const QString weChat = u"wechat"_s;
const QString alipay = u"alipay"_s;
// The last version's record of each claim it granted: id "<service>/<tradeNo>", {orderNo, amountFen}.
const QString grantedKind = u"grantedTrade"_s;

// A notice as the last version kept it, and the trade it claimed.
struct KeptNotice
{
    QString service;
    QString url;
    QString tradeNo;
    QString prepayId;               // WeChat's
    QString outTradeNo;             // Alipay's
    std::optional<qint64> totalFen; // Alipay's, as its order string named it
    bool granted = false;
    // What its service signed: the amount (WeChat's may leave it out) and WeChat's order, if named.
    std::optional<qint64> signedFen;
    QString signedOrderNo;
    QUrlQuery form; // the notice as the service signed it
};

bool namesServer(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http"_s || url.scheme() == u"https"_s);
}

// What the last version itself would have read of the file; nothing when it would have set it aside.
std::optional<KeptNotice> read(const QJsonValue &value)
{
    const QJsonObject kept = value.toObject();
    KeptNotice notice;
    notice.service = kept.value(u"service"_s).toString();
    notice.url = kept.value(u"url"_s).toString();
    const QString body = kept.value(u"body"_s).toString();
    notice.form = QUrlQuery(body);
    if ((notice.service != weChat && notice.service != alipay) || !namesServer(notice.url) || body.isEmpty()
        || kept.value(u"acknowledgement"_s).toString().isEmpty())
        return std::nullopt;
    QJsonObject trade;
    if (kept.contains(u"claim"_s)) {
        const QJsonObject claim = kept.value(u"claim"_s).toObject();
        trade = claim.value(u"trade"_s).toObject();
        if (!namesServer(claim.value(u"record"_s).toString()) || !kept.value(u"granted"_s).isBool()
            || trade.value(u"service"_s).toString() != notice.service)
            return std::nullopt;
        notice.granted = kept.value(u"granted"_s).toBool();
    } else {
        // The oldest were kept only once their money was taken, with no claim: the notice names the trade.
        const auto field = [&notice](const QString &name) {
            return notice.form.queryItemValue(name, QUrl::FullyDecoded);
        };
        trade = notice.service == weChat
            ? QJsonObject{{u"prepayId"_s, field(u"prepay_id"_s)}, {u"tradeNo"_s, field(u"transaction_id"_s)}}
            : QJsonObject{
                {u"outTradeNo"_s, field(u"out_trade_no"_s)},
                {u"tradeNo"_s, field(u"trade_no"_s)},
                {u"totalFee"_s, field(u"total_fee"_s).isEmpty() ? field(u"total_amount"_s) : field(u"total_fee"_s)}};
        notice.granted = true;
    }
    notice.tradeNo = trade.value(u"tradeNo"_s).toString();
    notice.prepayId = trade.value(u"prepayId"_s).toString();
    notice.outTradeNo = trade.value(u"outTradeNo"_s).toString();
    notice.totalFen = Money::fenOf(trade.value(u"totalFee"_s).toString());
    const bool named = notice.service == weChat ? !notice.prepayId.isEmpty()
                                                : !notice.outTradeNo.isEmpty() && notice.totalFen.value_or(0) > 0;
    if (!named || notice.tradeNo.isEmpty() || notice.tradeNo.size() > 64)
        return std::nullopt;
    return notice;
}

// Whether the money of the trade is held already: by the services, as the payment that paid its
// order, or kept by the business to return.
bool isHeld(DemoState &state, const ServicePayment &payment)
{
    if (state.payServices().payment(payment.tradeNo))
        return true;
    const std::optional<QJsonObject> paidBy = PaidTrades::paidTrade(state, payment.orderNo);
    if (paidBy && state.payableOrders().isPaid(payment.orderNo)
        && paidBy->value(u"service"_s).toString() == payment.service
        && paidBy->value(u"tradeNo"_s).toString() == payment.tradeNo)
        return true;
    return state.records().find(PaidTrades::returnKind, payment.service + u'/' + payment.tradeNo).has_value();
}

// What the kept notice's service signed of its trade, checked against what the phone's claim
// says of it: only the service's own word, never the phone's, says which trade of which order
// took how much. The refusal when the notice is not its service's or the claim is not its word.
QString refusalOfSignedWord(const StandinServer &server, KeptNotice &kept)
{
    const auto field = [&kept](const QString &name) { return kept.form.queryItemValue(name, QUrl::FullyDecoded); };
    const PaymentNoticeKeys &keys = server.paymentNoticeKeys();
    const bool verifies = kept.service == weChat ? NoticeSignatures::weChatVerifies(kept.form, keys.weChatApiKey)
                                                 : NoticeSignatures::alipayVerifies(kept.form, keys.alipayPublicKeyPem);
    if (!verifies)
        return u"支付通知签名无效"_s;
    if (kept.service == weChat) {
        if (field(u"prepay_id"_s) != kept.prepayId || field(u"transaction_id"_s) != kept.tradeNo)
            return u"支付通知与其记录不符"_s;
        if (!field(u"total_fee"_s).isEmpty()) {
            // WeChat's amounts are whole fen.
            static const QRegularExpression fen(u"^[1-9][0-9]{0,11}$"_s);
            if (!fen.match(field(u"total_fee"_s)).hasMatch())
                return u"支付通知无法识别"_s;
            kept.signedFen = field(u"total_fee"_s).toLongLong();
        }
        kept.signedOrderNo = field(u"out_trade_no"_s);
        return {};
    }
    // Alipay names the amount total_fee in its mobile notices, total_amount in its later ones (an
    // empty field is not signed: as if it were not there).
    const QString amount = field(u"total_fee"_s).isEmpty() ? field(u"total_amount"_s) : field(u"total_fee"_s);
    kept.signedFen = Money::fenOf(amount);
    if (!kept.signedFen || *kept.signedFen <= 0)
        return u"支付通知无法识别"_s;
    if (field(u"trade_no"_s) != kept.tradeNo || field(u"out_trade_no"_s) != kept.outTradeNo
        || kept.signedFen != kept.totalFen)
        return u"支付通知与其记录不符"_s;
    return {};
}

} // namespace

namespace NoticeAdoption {

StandinReply adopt(StandinServer &server, const QJsonValue &value)
{
    std::optional<KeptNotice> kept = read(value);
    if (!kept)
        return StandinReply::failure(u"支付通知无法识别"_s);
    DemoState &state = server.state();
    PayServices &services = state.payServices();
    const QString what =
        u"velmora-standin: payservice adopted the %1 notice of trade %2: "_s.arg(kept->service, kept->tradeNo);
    // Whatever the file says of its trade, only what its service signed is believed, and a file
    // whose claim says otherwise is left on the phone: a made-up one would have the services owe,
    // and the business keep to return, money never paid.
    if (const QString refusal = refusalOfSignedWord(server, *kept); !refusal.isEmpty()) {
        server.say(what
                   + u"refused: %1"_s.arg(refusal == u"支付通知签名无效"_s
                                              ? u"it is not signed by its service for that trade"_s
                                              : u"its claim is not what its service signed"_s));
        return StandinReply::failure(refusal);
    }
    ServicePayment payment{
        kept->service, kept->tradeNo, kept->outTradeNo, kept->prepayId, kept->signedFen.value_or(0), QString(), 0};
    QString notifyUrl = kept->url;
    if (kept->service == weChat) {
        // WeChat takes what its prepay order asks and notifies where the merchant registered it.
        const std::optional<PayServices::PrepayOrder> prepay = services.prepayOrder(kept->prepayId);
        // Money taken for an order no one can name stays with the file on the phone.
        if (!prepay && kept->granted)
            return StandinReply::failure(u"订单不存在"_s);
        if (prepay
            && ((kept->signedFen && *kept->signedFen != prepay->amountFen)
                || (!kept->signedOrderNo.isEmpty() && kept->signedOrderNo != prepay->orderNo))) {
            server.say(what + u"refused: what WeChat signed is not its prepay order"_s);
            return StandinReply::failure(u"支付通知与其记录不符"_s);
        }
        payment.orderNo = prepay ? prepay->orderNo : QString();
        payment.amountFen = prepay ? prepay->amountFen : 0;
        notifyUrl = prepay ? prepay->notifyUrl : notifyUrl;
    }
    const QString whose = what.left(what.size() - 2) + u" (order %1): "_s.arg(payment.orderNo);
    if (isHeld(state, payment)) {
        server.sayWhenKept(whose + u"its money is held already"_s);
        return StandinReply::success();
    }
    // A claim the phone never heard answered is judged by the last version's record first.
    const std::optional<QJsonObject> grant = state.records().find(grantedKind, kept->service + u'/' + kept->tradeNo);
    const bool recordGranted = grant && grant->value(u"orderNo"_s).toString() == payment.orderNo;
    const bool taken = kept->granted || recordGranted;
    QString refusal;
    if (payment.orderNo.isEmpty())
        refusal = u"订单不存在"_s;
    else if (!taken && state.payableOrders().isPaid(payment.orderNo))
        refusal = u"该订单已支付"_s; // by a notice of the last version, which the services never held
    else
        refusal = services.carryOver(payment, notifyUrl, taken).refusal;
    if (!refusal.isEmpty()) {
        server.sayWhenKept(whose + u"nothing was taken (%1)"_s.arg(refusal));
        return StandinReply::success();
    }
    server.sayWhenKept(whose
                       + u"the services hold its %1 yuan and owe its notice"_s.arg(Money::yuanText(payment.amountFen)));
    server.payNotices().sendSoon();
    return StandinReply::success();
}

} // namespace NoticeAdoption
