#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

// The payment services' record of paid trades. A real service never takes a second payment
// for a trade already paid, whichever phone shows its sheet, because its server keeps the
// record. The stand-ins' server is the one beside the merchant's notify address (the stand-in
// business server plays it), so that every run of the app against one server shares it.
// A service claims the trade there just before it takes the money: a granted claim is the money
// taken. The record answers a trade the same way each time it is asked, so a claim whose answer
// was lost is asked again by the same trade until it is answered.
class PaidTradeRecord : public QObject
{
    Q_OBJECT
public:
    enum class Verdict {
        // Taken for this payment: the money is taken.
        Granted,
        // For good (paid, closed, another amount): nothing is taken; `reason` says why.
        Refused,
        // Another payment of the order is under way: nothing is taken; `reason` says so.
        UnderWay,
        // The first ask reached no server at all: nothing can have been taken.
        Unreached,
    };
    struct Answer
    {
        Verdict verdict = Verdict::Refused;
        QString reason;
    };
    using Answered = std::function<void(const Answer &answer)>;
    using Waiting = std::function<void()>;

    static PaidTradeRecord &shared();
    // The path of the record beside the notify address.
    static QString claimPath();
    // The record beside `notifyUrl`; empty when that is not an http or https address, which
    // names no server: nothing to ask.
    static QUrl recordUrl(const QString &notifyUrl);

    // Claims `trade` ({service, tradeNo, and prepayId or outTradeNo and totalFee}) at `record`
    // for one payment, and asks again by the same trade after each time-out or lost answer until
    // the record answers; `waiting` runs once, when the first ask went unanswered. An empty
    // record is granted at once.
    void claim(const QUrl &record, const QJsonObject &trade, Answered answered, Waiting waiting = {});
    // The same for a claim asked before (by an earlier run): it never counts as unreached.
    void askAgain(const QUrl &record, const QJsonObject &trade, Answered answered);
    // Claims asked and not answered yet.
    int pendingCount() const { return m_pending; }

    // How long an ask waits for its answer before it is asked again (15 s unless set).
    static void setClaimTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds claimTimeout();

private:
    struct Asking;
    explicit PaidTradeRecord(QObject *parent);
    void ask(const std::shared_ptr<Asking> &asking);

    QNetworkAccessManager *m_network = nullptr;
    int m_pending = 0;
};
