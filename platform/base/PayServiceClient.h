#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

// The payment apps' way to the payment services' own server (`[payservice] url` of the services
// settings): the stand-ins of WeChat and Alipay ask it what a payment is, and it takes the money
// and owes the merchant its notice. The phone keeps nothing of a payment: only the services'
// judgement (HTTP 200 with their envelope) ends one; anything else (a 5xx, a busy envelope, a
// reply cut short or not theirs, a time-out, a refused connection) is asked again by the same
// payId, which the server answers the same each time, as long as the app runs.
class PayServiceClient : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        enum class Kind {
            // The services' judgement: HTTP 200 with their envelope, whatever it says.
            Answered,
            // Turned away unread (a 4xx other than 408 and 429: no such route, a bad request):
            // nothing was done.
            TurnedAway,
            // No judgement: unreached, timed out, cut short, not their envelope, a 5xx (what they
            // could not judge now: busy, a change not kept, a stop, a key missing) or a busy
            // envelope; a payment may have been taken or not.
            Unanswered,
        };
        Kind kind = Kind::Unanswered;
        bool succeeded = false; // `status` "0", as text or number
        QString info;
        QJsonObject data;
    };
    using Done = std::function<void(const Reply &reply)>;

    static PayServiceClient &shared();
    // `route` (such as "/payservice/pay") on the services' server.
    static QUrl address(const QString &route);

    // Asks `route` once, waiting 15 s at most; `done` runs unless `context` is gone by then.
    void ask(const QString &route, const QJsonObject &body, QObject *context, Done done);
    // Asks the services to pay `body` (naming its payId) and asks again by the same body until
    // they judge it; `waiting` runs once, when the first ask brought no judgement. `answered`
    // gets the judgement, or a turned-away reply when the first ask was turned away. Lives as
    // long as the app.
    void pay(const QJsonObject &body, Done answered, std::function<void()> waiting);
    // Payments asked and not answered yet.
    int pendingCount() const { return m_pending; }

    // How long each ask of /payservice/pay waits for its answer before it is asked again (15 s
    // unless set). Only those: the asks before a sheet (prepayOrder, checkOrder) and adoptNotice
    // keep their 15 s, so a test that shortens it to hold a payment past it cuts nothing else.
    static void setReplyTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds replyTimeout();

private:
    struct Paying;
    explicit PayServiceClient(QObject *parent);
    void askToPay(const std::shared_ptr<Paying> &paying);
    void send(const QString &route, const QJsonObject &body, QObject *context, std::chrono::milliseconds timeout,
              Done done);

    QNetworkAccessManager *m_network = nullptr;
    int m_pending = 0;
};
