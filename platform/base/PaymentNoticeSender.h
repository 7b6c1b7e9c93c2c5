#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <utility>

class QNetworkAccessManager;

// What a payment service's own server does once a payment went through: it tells the
// merchant's server at the notify address the merchant gave, in a form. The payment apps'
// stand-ins play that server too. The app never sends such a notice itself, or a client
// could mark its own orders paid.
// A notice the merchant does not take (no answer, or not its acknowledgement) is sent again
// a few times over some minutes, later each time, as the services' servers do, so that a
// merchant's server that was down for a while still learns of the payment. Failures go to
// the log only, never to the user, who has the payment app's own result.
// The services' servers outlive the phone's app: a notice is kept in the data folder from
// before its money is taken until the merchant takes it, and one this run did not deliver
// (ended mid-payment, or every try refused) is sent again when the app next runs (sendKept()).
class PaymentNoticeSender : public QObject
{
    Q_OBJECT
public:
    using Fields = QList<std::pair<QString, QString>>;

    static PaymentNoticeSender &shared();

    // Keeps the notice of a payment about to be taken: `fields`, percent-encoded, for
    // `notifyUrl` when that is an http or https address (anything else keeps nothing).
    // `acknowledgement` is the body a merchant answers with when it took the notice. The
    // ticket names it for send() once the money is taken, or discard() when it was not.
    std::optional<QString> keep(const QString &service, const QString &notifyUrl, const Fields &fields,
                                const QByteArray &acknowledgement);
    void send(const QString &ticket);
    void discard(const QString &ticket);
    // keep() and send() at once.
    void send(const QString &service, const QString &notifyUrl, const Fields &fields,
              const QByteArray &acknowledgement);
    // Sends every kept notice not on its way already, nor waiting for its money to be taken:
    // what an earlier run left undelivered.
    void sendKept();
    // Notices kept in the data folder, delivered or not yet.
    int keptCount() const;
    // Notices on their way or waiting to be sent again; tests let them land before they
    // start the stand-in over.
    int pendingCount() const { return int(m_sending.size()); }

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
        int attempt = 1;
    };

    explicit PaymentNoticeSender(QObject *parent);
    static QString folder();
    static std::optional<Notice> read(const QString &ticket);
    void start(const Notice &notice);
    void post(const Notice &notice);
    void retryLater(Notice notice);

    QNetworkAccessManager *m_network = nullptr;
    QSet<QString> m_awaiting; // kept by this run, their money not yet taken
    QSet<QString> m_sending;
};
