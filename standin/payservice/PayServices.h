#pragma once

#include "standin/endpoints/NoticeSignatures.h"
#include "standin/payservice/ServiceKeys.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class StateStore;

// One payment the services took: the money of `orderNo` is theirs until it is returned.
struct ServicePayment
{
    QString service;  // "wechat" or "alipay"
    QString tradeNo;  // the service's own number for it
    QString orderNo;  // the merchant's
    QString prepayId; // WeChat's prepay order it paid; empty for Alipay
    qint64 amountFen = 0;
    QString payId;     // the app's key for the request that took it; empty for one carried over
    qint64 paidAt = 0; // milliseconds since the epoch, by the services' clock
};

// A notice the services owe the merchant for one payment, sent from their record until the
// merchant acknowledges it or a day has passed.
struct ServiceNotice
{
    enum class State { Owed, Acknowledged, GivenUp, Refused };
    QString tradeNo;
    QString url; // a path alone is the business's own, on whatever port the stand-in listens
    State state = State::Owed;
    int attempts = 0;
    qint64 nextAt = 0;
};

// The payment services' server, a room of the stand-in apart from the business: what the
// merchant registered with them, the payments they took and the notices those payments owe.
// Kept in the stand-in's state file, in tables of its own, so that a payment is kept in the
// same commit as the request that made it. The business meets it through the merchant's
// calls below (C++ calls, never HTTP to itself) and through the notices.
class PayServices
{
public:
    // How a pay request was answered: taken (with its payment) or refused (with the reason).
    // A refusal is their judgement (paid already, closed, another amount, unknown, a bad
    // signature, a payId reused) unless `unjudged`: they could not judge it now (a key of theirs
    // is missing), nothing is said of the order, and it may be asked again.
    struct Outcome
    {
        std::optional<ServicePayment> payment;
        QString refusal;
        bool fresh = false; // taken by this request, not asked again
        bool unjudged = false;
    };
    struct PrepayOrder
    {
        QString orderNo;
        qint64 amountFen = 0;
        QString body;
        QString notifyUrl;
    };
    // What a sheet shows of an order pay would take now, or why pay would refuse it.
    struct Judgement
    {
        QString refusal;
        QString orderNo;
        qint64 amountFen = 0;
        QString subject;
        bool unjudged = false; // as Outcome's
    };

    // The merchant's calls.
    // WeChat's unified order: the prepay id that the app's sheet pays.
    QString registerPrepayOrder(const QString &orderNo, qint64 amountFen, const QString &notifyUrl,
                                const QString &body);
    // An order Alipay may be asked to pay, so that its pay refuses an unknown order or another amount.
    void registerMerchantOrder(const QString &orderNo, qint64 amountFen, const QString &body);
    // The payments taken for an order: one at most, but for those carried over from an older state.
    QList<ServicePayment> paymentsOf(const QString &orderNo) const;
    // No payment of the order is taken from now on; false, and nothing closed, once one was taken.
    bool closeOrder(const QString &orderNo);

    // The business closes an order whose coin hold lapsed on its own clock, and tells the services
    // through closeOrder(); `hook` lets it judge that lapse before the services judge the order.
    void setBeforeJudging(std::function<void(const QString &orderNo)> hook) { m_beforeJudging = std::move(hook); }
    void judgeLapseOf(const QString &orderNo);

    // The services' own side, for their routes.
    std::optional<PrepayOrder> prepayOrder(const QString &prepayId) const;
    // The judgement pay makes before it takes anything, taking nothing: of an Alipay order string
    // (`{"service":"alipay","orderString"}`), or of a WeChat prepay order.
    Judgement judge(const QJsonObject &request);
    // Judges a pay request (`service`, `prepayId` or `orderString`, `payId`) and takes the payment,
    // with the notice it owes, or refuses it with nothing taken. A `payId` that took a payment
    // gets that payment again before anything else is judged (keys, the order's lapse), so it
    // is answered the same after any restart; one that names another order or amount is refused.
    Outcome pay(const QJsonObject &request);
    // Takes a payment an earlier app version made (its notice handed over), unless it is known.
    // The order's amount, closing and other payments are not judged when `granted`: its money was
    // taken. Otherwise it is judged as a new payment; the refusal when nothing was taken.
    Outcome carryOver(const ServicePayment &payment, const QString &notifyUrl, bool granted);

    // Notices.
    QList<ServiceNotice> dueNotices(qint64 at) const;
    std::optional<ServiceNotice> notice(const QString &tradeNo) const;
    std::optional<ServicePayment> payment(const QString &tradeNo) const;
    void updateNotice(const ServiceNotice &notice);
    // The notice's form as the service signs it, percent-encoded; empty when its key is missing.
    QByteArray noticeForm(const ServicePayment &payment) const;
    // The business's own notify paths: an address on this machine naming one of them is the
    // business's, kept as its path alone and sent to wherever the stand-in listens then.
    void setOwnNotifyPaths(const QStringList &paths) { m_ownNotifyPaths = paths; }
    // `url` as a notice's record keeps it: the path alone for the business's own, else as given.
    QString keptNotifyUrl(const QString &url) const;
    // What the merchant answers when it heard a notice.
    static QByteArray acknowledgementOf(const QString &service);

    // Alipay's private key is read once here, for every notice it signs.
    void setKeys(const ServiceKeys &keys);
    const ServiceKeys &keys() const { return m_keys; }
    // Milliseconds since the epoch, by the clock set (the system's when none is); tests move it.
    qint64 now() const;
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    void clear();
    void save(StateStore &store) const;
    void load(StateStore &store);
    void attach(StateStore *store) { m_store = store; }

private:
    struct MerchantOrder
    {
        qint64 amountFen = 0;
        QString body;
        bool closed = false;
    };
    struct Request
    {
        QString service;
        QString orderNo;
        QString prepayId;
        qint64 amountFen = 0;
        QString notifyUrl;
        QString subject;
    };
    // Why a request is refused before any record is read; `unjudged` as Outcome's.
    struct Refusal
    {
        QString reason;
        bool unjudged = false;
    };
    // The order and amount a pay request names, or why it is refused before any record is read.
    std::optional<Request> requestOf(const QJsonObject &request, Refusal *refusal) const;
    // The order and amount a pay request names once the order's lapse is judged, or why it is refused.
    std::optional<Request> judgedRequestOf(const QJsonObject &request, Refusal *refusal);
    // Whether `request` names the order and amount `payment` took, as its payId asked before.
    bool namesPayment(const QJsonObject &request, const ServicePayment &payment) const;
    // Why the order cannot be paid now; empty when it can.
    QString refusalOf(const Request &request) const;
    void take(const ServicePayment &payment, const QString &notifyUrl);
    void writeOrder(const QString &orderNo) const;
    void writeOrderTo(StateStore &store, const QString &orderNo) const;

    QHash<QString, MerchantOrder> m_orders;
    QHash<QString, PrepayOrder> m_prepay;
    QHash<QString, ServicePayment> m_payments; // by trade number
    QHash<QString, QString> m_byPayId;         // pay id → trade number
    QMultiHash<QString, QString> m_byOrder;    // order number → trade numbers
    QHash<QString, ServiceNotice> m_notices;   // by trade number
    ServiceKeys m_keys;
    NoticeSignatures::RsaPrivateKey m_alipayKey;
    std::function<qint64()> m_clock;
    std::function<void(const QString &orderNo)> m_beforeJudging;
    StateStore *m_store = nullptr;
    QStringList m_ownNotifyPaths;
};
