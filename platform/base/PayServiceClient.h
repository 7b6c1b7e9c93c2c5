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
// and owes the merchant its notice. The phone keeps nothing of a payment: a payment asked and not
// answered is asked again by the same payId, which the server answers the same each time.
class PayServiceClient : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        enum class Kind {
            // The server's own envelope, whatever it says.
            Answered,
            // Turned away unread (no such route, a bad request): nothing was done.
            TurnedAway,
            // Nothing to go by: unreached, timed out, cut short or not the server's envelope.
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

    // Asks `route` once; `done` runs unless `context` is gone by then.
    void ask(const QString &route, const QJsonObject &body, QObject *context, Done done);
    // Asks the services to pay `body` (naming its payId) and asks again by the same body until
    // they answer; `waiting` runs once, when the first ask went unanswered. `answered` gets the
    // answer, or a turned-away reply when the first ask was turned away. Lives as long as the app.
    void pay(const QJsonObject &body, Done answered, std::function<void()> waiting);
    // Payments asked and not answered yet.
    int pendingCount() const { return m_pending; }

    // How long an ask waits for its answer before the next (15 s unless set).
    static void setReplyTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds replyTimeout();

private:
    struct Paying;
    explicit PayServiceClient(QObject *parent);
    void askToPay(const std::shared_ptr<Paying> &paying);

    QNetworkAccessManager *m_network = nullptr;
    int m_pending = 0;
};
