/*
 * Holds the payment services' state and writes each change to the StateStore when one is attached.
 * That state is merchant orders, WeChat prepay orders, payments indexed by trade number, order and
 * payId, and the notice owed for each payment. A request goes through requestOf, which reads it
 * and checks it against the keys and the merchant's signature. judgeLapseOf then lets the business
 * close a lapsed order, and refusalOf applies the order rules. take records the payment and its
 * owed notice together. pay answers a repeated payId from its record, carryOver takes a payment
 * brought over, and noticeForm signs the form PayNoticeSender posts. Without setKeys, requests are
 * unjudged and notices unsigned.
 */
#include "standin/payservice/PayServices.h"

#include "standin/StateStore.h"
#include "standin/endpoints/Money.h"
#include "standin/endpoints/NoticeSignatures.h"
#include "standin/payservice/PayNoticeSender.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QString weChat = u"wechat"_s;
const QString alipay = u"alipay"_s;

// A value of an Alipay order string: key="value" pairs joined by '&'.
QString orderValue(const QString &orderText, const QString &key)
{
    // The pattern is anchored to the start or to '&', so the key "fee" never matches inside
    // "total_fee". For example, `a="1"&total_fee="2.00"` gives "2.00" for total_fee. A missing key
    // gives an empty string.
    const QRegularExpression pair(u"(?:^|&)"_s + QRegularExpression::escape(key) + u"=\"([^\"]*)\""_s);
    return pair.match(orderText).captured(1);
}

// The part of the order string the merchant signed, when its signature holds.
std::optional<QString> signedOrderText(const QString &orderString, const QByteArray &merchantPublicKeyPem)
{
    // The text before the last `&sign="` is what the merchant signed.
    const qsizetype at = orderString.lastIndexOf(u"&sign=\""_s);
    if (at < 0)
        return std::nullopt;
    // The string must end in exactly a sign and sign_type "RSA" pair. Anything after them, or
    // another sign type, refuses the order string.
    static const QRegularExpression tail(u"^&sign=\"([^\"]*)\"&sign_type=\"RSA\"$"_s);
    const QRegularExpressionMatch match = tail.match(orderString.mid(at));
    if (!match.hasMatch())
        return std::nullopt;
    // The signature is percent-decoded, then base64-decoded, aborting on bad input, so a malformed
    // signature refuses rather than verifying garbage.
    const auto signature = QByteArray::fromBase64Encoding(QByteArray::fromPercentEncoding(match.captured(1).toLatin1()),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    const QString text = orderString.left(at);
    // The UTF-8 bytes of the text before the signature are what is verified.
    if (!signature || !NoticeSignatures::orderStringVerifies(text.toUtf8(), *signature, merchantPublicKeyPem))
        return std::nullopt;
    return text;
}

QString digits(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(QChar(u'0' + QRandomGenerator::global()->bounded(10)));
    return text;
}

// Each service's own numbering: WeChat's transaction ids, Alipay's trade numbers.
QString newTradeNo(const QString &service, qint64 at)
{
    const QString date = QDateTime::fromMSecsSinceEpoch(at).toString(u"yyyyMMdd"_s);
    // For example, WeChat gives "4200" plus the 8-digit local date plus 16 random digits, and
    // Alipay the 8-digit date plus 20 random digits: 28 characters each.
    return service == weChat ? u"4200"_s + date + digits(16) : date + digits(20);
}

// SQLite's NOT NULL takes an empty text, never a null one.
QString text(const QString &value)
{
    return value.isNull() ? u""_s : value;
}

QByteArray formOf(const NoticeSignatures::Fields &fields)
{
    QByteArray form;
    for (const auto &[name, value] : fields) {
        if (!form.isEmpty())
            form += '&';
        // Names and values are percent-encoded, in the order the fields were given.
        form += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return form;
}

} // namespace

QString PayServices::registerPrepayOrder(const QString &orderNo, qint64 amountFen, const QString &notifyUrl,
                                         const QString &body)
{
    // "wx", a 14-digit local time and the first 16 of the UUID's 32 hex digits make a 32-character
    // id.
    const QString prepayId = u"wx"_s + QDateTime::fromMSecsSinceEpoch(now()).toString(u"yyyyMMddHHmmss"_s)
        + QUuid::createUuid().toString(QUuid::Id128).left(16);
    const PrepayOrder prepay{orderNo, amountFen, body, notifyUrl};
    m_prepay.insert(prepayId, prepay);
    // Without a store, the prepay order lives in memory only.
    if (m_store)
        m_store->run(u"INSERT OR REPLACE INTO payPrepay(prepayId, orderNo, amountFen, body, notifyUrl) "
                     u"VALUES(?, ?, ?, ?, ?)"_s,
                     {prepayId, orderNo, amountFen, text(body), text(notifyUrl)});
    return prepayId;
}

void PayServices::registerMerchantOrder(const QString &orderNo, qint64 amountFen, const QString &body)
{
    // operator[] creates the order or overwrites it, but leaves its closed flag as it was, so an
    // order re-registered after closing stays closed.
    MerchantOrder &order = m_orders[orderNo];
    order.amountFen = amountFen;
    order.body = body;
    writeOrder(orderNo);
}

void PayServices::writeOrder(const QString &orderNo) const
{
    if (m_store)
        writeOrderTo(*m_store, orderNo);
}

void PayServices::writeOrderTo(StateStore &store, const QString &orderNo) const
{
    // A missing order is written with default values.
    const MerchantOrder order = m_orders.value(orderNo);
    store.run(u"INSERT OR REPLACE INTO payOrders(orderNo, amountFen, body, closed) VALUES(?, ?, ?, ?)"_s,
              {orderNo, order.amountFen, text(order.body), order.closed ? 1 : 0});
}

QList<ServicePayment> PayServices::paymentsOf(const QString &orderNo) const
{
    QList<ServicePayment> payments;
    for (const QString &tradeNo : m_byOrder.values(orderNo))
        payments.append(m_payments.value(tradeNo));
    // The multi-map's values come in no set order, so they are sorted oldest payment first.
    std::sort(payments.begin(), payments.end(),
              [](const ServicePayment &a, const ServicePayment &b) { return a.paidAt < b.paidAt; });
    return payments;
}

bool PayServices::closeOrder(const QString &orderNo)
{
    // An order with any payment cannot be closed. Closing an unregistered order creates a closed
    // record with a zero amount, so a later request for it is refused as closed.
    if (m_byOrder.contains(orderNo))
        return false;
    MerchantOrder &order = m_orders[orderNo];
    if (!order.closed) {
        order.closed = true;
        writeOrder(orderNo);
    }
    // Also true when the order was already closed.
    return true;
}

std::optional<PayServices::PrepayOrder> PayServices::prepayOrder(const QString &prepayId) const
{
    const auto prepay = m_prepay.constFind(prepayId);
    if (prepay == m_prepay.cend())
        return std::nullopt;
    return *prepay;
}

std::optional<PayServices::Request> PayServices::requestOf(const QJsonObject &request, Refusal *refusal) const
{
    // Without the keys to check the order and sign its notice, nothing can be judged now.
    const Refusal unavailable{u"支付服务暂不可用"_s, true};
    const QString service = request.value(u"service"_s).toString();
    if (service == weChat) {
        const QString prepayId = request.value(u"prepayId"_s).toString();
        const std::optional<PrepayOrder> prepay = prepayOrder(prepayId);
        // The prepay id is checked before the key, so an unknown one is refused as judged even
        // without WeChat's key.
        if (!prepay) {
            *refusal = {u"订单不存在"_s};
            return std::nullopt;
        }
        if (m_keys.weChatApiKey.isEmpty()) {
            *refusal = unavailable;
            return std::nullopt;
        }
        // The amount, notify address and body come from the prepay record, never from the request.
        return Request{service, prepay->orderNo, prepayId, prepay->amountFen, prepay->notifyUrl, prepay->body};
    }
    if (service == alipay) {
        // Alipay needs both keys before anything is read: one to check the merchant's signature,
        // the other to sign the notice.
        if (m_keys.merchantPublicKeyPem.isEmpty() || m_keys.alipayPrivateKeyPem.isEmpty()) {
            *refusal = unavailable;
            return std::nullopt;
        }
        const std::optional<QString> text =
            signedOrderText(request.value(u"orderString"_s).toString(), m_keys.merchantPublicKeyPem);
        if (!text) {
            *refusal = {u"订单签名无效"_s};
            return std::nullopt;
        }
        // total_fee is yuan text. An unparsable value refuses the order as the wrong amount.
        const std::optional<qint64> fen = Money::fenOf(orderValue(*text, u"total_fee"_s));
        if (!fen) {
            *refusal = {u"支付金额不符"_s};
            return std::nullopt;
        }
        // Alipay has no prepay id.
        return Request{service, orderValue(*text, u"out_trade_no"_s), QString(),
                       *fen,    orderValue(*text, u"notify_url"_s),   orderValue(*text, u"subject"_s)};
    }
    *refusal = {u"支付请求无效"_s};
    return std::nullopt;
}

bool PayServices::namesPayment(const QJsonObject &request, const ServicePayment &payment) const
{
    const QString service = request.value(u"service"_s).toString();
    if (service != payment.service)
        return false;
    if (service == weChat)
        return request.value(u"prepayId"_s).toString() == payment.prepayId;
    // Read without its signature, which may not be checked now: it takes nothing, and names
    // only what its payId took.
    const QString orderString = request.value(u"orderString"_s).toString();
    // With no `&sign="` found, lastIndexOf gives -1 and left(-1) keeps the whole string.
    const QString text = orderString.left(orderString.lastIndexOf(u"&sign=\""_s));
    return orderValue(text, u"out_trade_no"_s) == payment.orderNo
        && Money::fenOf(orderValue(text, u"total_fee"_s)) == payment.amountFen;
}

QString PayServices::refusalOf(const Request &request) const
{
    const auto order = m_orders.constFind(request.orderNo);
    // WeChat's prepay order carries its amount; Alipay judges the merchant's order.
    if (request.service == alipay && order == m_orders.cend())
        return u"订单不存在"_s;
    if (order != m_orders.cend() && order->closed)
        return u"订单已关闭"_s;
    // Any earlier payment of the order refuses this one, so an order is paid at most once.
    if (m_byOrder.contains(request.orderNo))
        return u"该订单已支付"_s;
    // `order` is found here, because an Alipay request without one returned above. The amount must
    // match the order and be positive.
    if (request.service == alipay && (request.amountFen != order->amountFen || request.amountFen <= 0))
        return u"支付金额不符"_s;
    return {};
}

std::optional<PayServices::Request> PayServices::judgedRequestOf(const QJsonObject &request, Refusal *refusal)
{
    const std::optional<Request> asked = requestOf(request, refusal);
    if (asked)
        judgeLapseOf(asked->orderNo);
    return asked;
}

void PayServices::judgeLapseOf(const QString &orderNo)
{
    // An order whose hold lapsed is closed by the business before anything pays it.
    if (m_beforeJudging)
        m_beforeJudging(orderNo);
}

PayServices::Judgement PayServices::judge(const QJsonObject &request)
{
    Refusal refused;
    const std::optional<Request> asked = judgedRequestOf(request, &refused);
    if (!asked)
        return {refused.reason, {}, 0, {}, refused.unjudged};
    const QString refusal = refusalOf(*asked);
    if (!refusal.isEmpty())
        return {refusal, {}, 0, {}};
    return {QString(), asked->orderNo, asked->amountFen, asked->subject};
}

PayServices::Outcome PayServices::pay(const QJsonObject &request)
{
    const QString payId = request.value(u"payId"_s).toString();
    // A payId is required, and it may be at most 64 characters.
    if (payId.isEmpty() || payId.size() > 64)
        return {std::nullopt, u"支付请求无效"_s};
    // Asked again, however often and whatever has changed since (the keys, the clock): the
    // answer it had, and nothing taken twice.
    if (const auto earlier = m_byPayId.constFind(payId); earlier != m_byPayId.cend()) {
        const ServicePayment payment = m_payments.value(*earlier);
        if (namesPayment(request, payment))
            return {payment, QString()};
        // A payId reused for another order or amount is refused and never becomes a second
        // payment.
        return {std::nullopt, u"支付请求无效"_s};
    }
    Refusal refused;
    const std::optional<Request> asked = judgedRequestOf(request, &refused);
    if (!asked)
        return {std::nullopt, refused.reason, false, refused.unjudged};
    const QString refusal = refusalOf(*asked);
    if (!refusal.isEmpty())
        return {std::nullopt, refusal};
    // The payment time is the services' clock, and its notice is due at that same instant.
    const qint64 at = now();
    const ServicePayment payment{
        asked->service, newTradeNo(asked->service, at), asked->orderNo, asked->prepayId, asked->amountFen, payId, at};
    take(payment, asked->notifyUrl);
    return {payment, QString(), true};
}

PayServices::Outcome PayServices::carryOver(const ServicePayment &payment, const QString &notifyUrl, bool granted)
{
    // Taking the same trade number again answers the kept payment as not fresh.
    if (m_payments.contains(payment.tradeNo))
        return {m_payments.value(payment.tradeNo), QString()};
    // A granted payment skips the lapse check and the order rules.
    if (!granted) {
        judgeLapseOf(payment.orderNo);
        const QString refusal =
            refusalOf({payment.service, payment.orderNo, payment.prepayId, payment.amountFen, notifyUrl, QString()});
        if (!refusal.isEmpty())
            return {std::nullopt, refusal};
    }
    ServicePayment taken = payment;
    // paidAt is replaced by now, so the day before the notice is given up counts from the
    // carry-over.
    taken.paidAt = now();
    take(taken, notifyUrl);
    return {taken, QString(), true};
}

void PayServices::take(const ServicePayment &payment, const QString &notifyUrl)
{
    m_payments.insert(payment.tradeNo, payment);
    m_byOrder.insert(payment.orderNo, payment.tradeNo);
    if (!payment.payId.isEmpty())
        m_byPayId.insert(payment.payId, payment.tradeNo);
    // The notice is owed from the same commit as the payment: due at once.
    const ServiceNotice notice{payment.tradeNo, keptNotifyUrl(notifyUrl), ServiceNotice::State::Owed, 0,
                               payment.paidAt};
    m_notices.insert(payment.tradeNo, notice);
    // Without a store, the payment and its notice are kept in memory only. With one, the payment
    // row is written first and then the notice row.
    if (!m_store)
        return;
    m_store->run(u"INSERT INTO payments(tradeNo, service, orderNo, prepayId, amountFen, payId, paidAt) "
                 u"VALUES(?, ?, ?, ?, ?, ?, ?)"_s,
                 {payment.tradeNo, payment.service, payment.orderNo, text(payment.prepayId), payment.amountFen,
                  text(payment.payId), payment.paidAt});
    updateNotice(notice);
}

QList<ServiceNotice> PayServices::dueNotices(qint64 at) const
{
    QList<ServiceNotice> due;
    for (const ServiceNotice &notice : m_notices) {
        // Only owed notices are listed. Acknowledged, given-up and refused ones never are.
        if (notice.state == ServiceNotice::State::Owed && notice.nextAt <= at)
            due.append(notice);
    }
    // Oldest next time first, which is the order the sender posts them in.
    std::sort(due.begin(), due.end(), [](const auto &a, const auto &b) { return a.nextAt < b.nextAt; });
    return due;
}

std::optional<ServiceNotice> PayServices::notice(const QString &tradeNo) const
{
    const auto notice = m_notices.constFind(tradeNo);
    if (notice == m_notices.cend())
        return std::nullopt;
    return *notice;
}

std::optional<ServicePayment> PayServices::payment(const QString &tradeNo) const
{
    const auto payment = m_payments.constFind(tradeNo);
    if (payment == m_payments.cend())
        return std::nullopt;
    return *payment;
}

void PayServices::updateNotice(const ServiceNotice &notice)
{
    m_notices.insert(notice.tradeNo, notice);
    if (m_store)
        m_store->run(
            u"INSERT OR REPLACE INTO payNotices(tradeNo, url, state, attempts, nextAt) VALUES(?, ?, ?, ?, ?)"_s,
            {notice.tradeNo, text(notice.url), int(notice.state), notice.attempts, notice.nextAt});
}

QByteArray PayServices::noticeForm(const ServicePayment &payment) const
{
    // time_end is the payment's time and stays the same on every resend, while the nonce is new on
    // each call.
    const QString time = QDateTime::fromMSecsSinceEpoch(payment.paidAt).toString(u"yyyyMMddHHmmss"_s);
    const QString nonce = QUuid::createUuid().toString(QUuid::Id128);
    if (payment.service == weChat) {
        if (m_keys.weChatApiKey.isEmpty())
            return {};
        return formOf(NoticeSignatures::weChatSigned({{u"return_code"_s, u"SUCCESS"_s},
                                                      {u"result_code"_s, u"SUCCESS"_s},
                                                      {u"nonce_str"_s, nonce},
                                                      {u"prepay_id"_s, payment.prepayId},
                                                      {u"out_trade_no"_s, payment.orderNo},
                                                      {u"transaction_id"_s, payment.tradeNo},
                                                      {u"total_fee"_s, QString::number(payment.amountFen)},
                                                      {u"time_end"_s, time}},
                                                     m_keys.weChatApiKey));
    }
    // Unlike WeChat's, Alipay's total_fee is yuan text. Its subject is the merchant order's body,
    // empty when there is no order, and notify_time is the time of this send.
    const std::optional<NoticeSignatures::Fields> fields = NoticeSignatures::alipaySigned(
        {{u"notify_time"_s, QDateTime::fromMSecsSinceEpoch(now()).toString(u"yyyy-MM-dd HH:mm:ss"_s)},
         {u"notify_type"_s, u"trade_status_sync"_s},
         {u"notify_id"_s, nonce},
         {u"out_trade_no"_s, payment.orderNo},
         {u"trade_no"_s, payment.tradeNo},
         {u"subject"_s, m_orders.value(payment.orderNo).body},
         {u"total_fee"_s, Money::yuanText(payment.amountFen)},
         {u"trade_status"_s, u"TRADE_SUCCESS"_s}},
        m_alipayKey);
    // An empty form when signing fails, which the sender treats as unsigned.
    return fields ? formOf(*fields) : QByteArray();
}

void PayServices::setKeys(const ServiceKeys &keys)
{
    m_keys = keys;
    // The private key is parsed once here. Changed keys take effect only through another setKeys.
    m_alipayKey = NoticeSignatures::RsaPrivateKey(keys.alipayPrivateKeyPem);
}

QString PayServices::keptNotifyUrl(const QString &url) const
{
    const QUrl address(url, QUrl::StrictMode);
    const bool own = PayNoticeSender::isThisMachine(address) && address.scheme() == u"http"_s
        && m_ownNotifyPaths.contains(address.path()) && !address.hasQuery() && !address.hasFragment()
        && address.userInfo().isEmpty();
    return own ? address.path() : url;
}

QByteArray PayServices::acknowledgementOf(const QString &service)
{
    // These are the exact bodies the merchant must answer.
    return service == weChat ? "SUCCESS"_ba : "success"_ba;
}

qint64 PayServices::now() const
{
    // A set clock replaces the wall clock everywhere here, including in trade numbers and notice
    // times.
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

void PayServices::clear()
{
    // The keys and the clock are left as they are.
    m_orders.clear();
    m_prepay.clear();
    m_payments.clear();
    m_byPayId.clear();
    m_byOrder.clear();
    m_notices.clear();
}

void PayServices::save(StateStore &store) const
{
    // Only orders and prepay orders are written here. Payments and notices are not.
    for (auto order = m_orders.cbegin(); order != m_orders.cend(); ++order)
        writeOrderTo(store, order.key());
    for (auto prepay = m_prepay.cbegin(); prepay != m_prepay.cend(); ++prepay)
        store.run(u"INSERT OR REPLACE INTO payPrepay(prepayId, orderNo, amountFen, body, notifyUrl) "
                  u"VALUES(?, ?, ?, ?, ?)"_s,
                  {prepay.key(), prepay->orderNo, prepay->amountFen, text(prepay->body), text(prepay->notifyUrl)});
}

void PayServices::load(StateStore &store)
{
    // Everything in memory is dropped first, so the store alone decides the state.
    clear();
    QSqlQuery orders = store.select(u"SELECT orderNo, amountFen, body, closed FROM payOrders"_s);
    while (orders.next())
        m_orders.insert(orders.value(0).toString(),
                        {orders.value(1).toLongLong(), orders.value(2).toString(), orders.value(3).toInt() != 0});
    QSqlQuery prepay = store.select(u"SELECT prepayId, orderNo, amountFen, body, notifyUrl FROM payPrepay"_s);
    while (prepay.next())
        m_prepay.insert(prepay.value(0).toString(),
                        {prepay.value(1).toString(), prepay.value(2).toLongLong(), prepay.value(3).toString(),
                         prepay.value(4).toString()});
    QSqlQuery payments =
        store.select(u"SELECT tradeNo, service, orderNo, prepayId, amountFen, payId, paidAt FROM payments"_s);
    while (payments.next()) {
        // ServicePayment begins with the service, so columns 1 and 0 swap places here.
        const ServicePayment payment{payments.value(1).toString(),   payments.value(0).toString(),
                                     payments.value(2).toString(),   payments.value(3).toString(),
                                     payments.value(4).toLongLong(), payments.value(5).toString(),
                                     payments.value(6).toLongLong()};
        m_payments.insert(payment.tradeNo, payment);
        m_byOrder.insert(payment.orderNo, payment.tradeNo);
        if (!payment.payId.isEmpty())
            m_byPayId.insert(payment.payId, payment.tradeNo);
    }
    QSqlQuery notices = store.select(u"SELECT tradeNo, url, state, attempts, nextAt FROM payNotices"_s);
    while (notices.next())
        m_notices.insert(notices.value(0).toString(),
                         {notices.value(0).toString(), notices.value(1).toString(),
                          ServiceNotice::State(notices.value(2).toInt()), notices.value(3).toInt(),
                          notices.value(4).toLongLong()});
}
