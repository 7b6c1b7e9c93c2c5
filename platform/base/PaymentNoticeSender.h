#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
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
class PaymentNoticeSender : public QObject
{
    Q_OBJECT
public:
    using Fields = QList<std::pair<QString, QString>>;

    static PaymentNoticeSender &shared();

    // Posts `fields`, percent-encoded, to `notifyUrl` when that is an http or https address;
    // anything else sends nothing. `acknowledgement` is the body a merchant answers with
    // when it took the notice.
    void send(const QString &service, const QString &notifyUrl, const Fields &fields,
              const QByteArray &acknowledgement);
    // Notices on their way or waiting to be sent again; tests let them land before they
    // start the stand-in over.
    int pendingCount() const { return m_pending; }

    // The wait before the first resend; later ones wait longer (by default 15 s, 15 s, 30 s,
    // 3 min and 10 min: six tries in all). Tests make it short.
    static void setRetryInterval(std::chrono::milliseconds interval);
    // How many times a notice is sent before it is given up.
    static int attempts();

private:
    struct Notice
    {
        QString service;
        QUrl url;
        QByteArray body;
        QByteArray acknowledgement;
        int attempt = 1;
    };

    explicit PaymentNoticeSender(QObject *parent);
    void post(const Notice &notice);
    void retryLater(Notice notice);

    QNetworkAccessManager *m_network = nullptr;
    int m_pending = 0;
};
