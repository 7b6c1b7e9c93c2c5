#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class QLockFile;
class QNetworkAccessManager;

// What a payment service's own server does once a payment went through: it tells the
// merchant's server at the notify address the merchant gave, in a form. The payment apps'
// stand-ins play that server too. The app never sends such a notice itself, or a client
// could mark its own orders paid.
// A notice the merchant does not take (no answer, or not its acknowledgement) is sent again
// a few times over some minutes, later each time, as the services' servers do, so that a
// merchant's server that was down for a while still learns of the payment. Failures go to
// the log only, never to the user, who has the payment app's own result.
// The services' servers outlive the phone's app: a notice is kept whole in the data folder
// (read back) before its money is taken, with the claim of its trade (PaidTradeRecord), until
// the merchant takes it or the claim is refused. One this run did not finish with (ended
// mid-payment, or every try refused) is taken up when the app next runs (sendKept()): a claim
// never answered is asked again first. One run at a time holds a notice (a lock beside it), so
// that no other run sends it while its claim is still asked.
class PaymentNoticeSender : public QObject
{
    Q_OBJECT
public:
    using Fields = QList<std::pair<QString, QString>>;

    static PaymentNoticeSender &shared();

    // Whether `notifyUrl` names a server that notices go to (an http or https address).
    static bool namesServer(const QString &notifyUrl);
    // Keeps the notice of a payment about to be taken: `fields`, percent-encoded, for
    // `notifyUrl`, with the claim of `trade` at `record` its money waits for (none: taken already).
    // `acknowledgement` is the body a merchant answers with when it took the notice. The ticket
    // names it for send() once the claim is granted, or discard() when it was refused; nothing
    // when it could not be kept whole, or `notifyUrl` names no server.
    std::optional<QString> keep(const QString &service, const QString &notifyUrl, const Fields &fields,
                                const QByteArray &acknowledgement, const QUrl &record = {},
                                const QJsonObject &trade = {});
    // The claim was granted: the notice says so and goes.
    void send(const QString &ticket);
    // The claim was refused: nothing was taken, and the notice goes.
    void discard(const QString &ticket);
    // send() when `granted`, else discard(); nothing without a ticket.
    void settle(const std::optional<QString> &ticket, bool granted);
    // Takes up every kept notice no run holds: what an earlier run left undelivered, or left
    // while its claim was asked.
    void sendKept();
    // Notices kept in the data folder, delivered or not yet.
    int keptCount() const;
    // Notices this run holds and has not finished with: awaiting their claim's answer, on their
    // way, or waiting to be sent again; tests let them land before they start the stand-in over.
    int pendingCount() const { return int(m_locks.size()); }
    // Where notices are kept.
    static QString folder();

    // The wait before the first resend; later ones wait longer (by default 15 s, 15 s, 30 s,
    // 3 min and 10 min: six tries in all). Tests make it short.
    static void setRetryInterval(std::chrono::milliseconds interval);
    // How many times a notice is sent in one run before it waits for the next.
    static int attempts();

private:
    struct Notice
    {
        QString ticket;
        QString service;
        QUrl url;
        QByteArray body;
        QByteArray acknowledgement;
        QUrl record;
        QJsonObject trade;
        bool granted = true;
        int attempt = 1;

        QJsonObject toJson() const;
    };

    explicit PaymentNoticeSender(QObject *parent);
    bool hold(const QString &ticket);
    void letGo(const QString &ticket);
    static std::optional<Notice> read(const QString &ticket);
    void start(const Notice &notice);
    void post(const Notice &notice);
    void retryLater(Notice notice);

    QNetworkAccessManager *m_network = nullptr;
    // The notices this run holds, by ticket.
    QHash<QString, std::shared_ptr<QLockFile>> m_locks;
    QSet<QString> m_sending;
};
