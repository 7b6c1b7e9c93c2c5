#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <utility>

class QNetworkAccessManager;

// What a payment service's own server does once a payment went through: it tells the
// merchant's server at the notify address the merchant gave, in a form. The payment apps'
// stand-ins play that server too. The app never sends such a notice itself, or a client
// could mark its own orders paid.
// Sent and forgotten: a failure goes to the log only, never to the user, who has the
// payment app's own result.
class PaymentNoticeSender : public QObject
{
    Q_OBJECT
public:
    using Fields = QList<std::pair<QString, QString>>;

    static PaymentNoticeSender &shared();

    // Posts `fields`, percent-encoded, to `notifyUrl` when that is an http or https address;
    // anything else sends nothing. `acknowledgement` is the body a merchant answers with
    // when it took the notice; any other answer is logged.
    void send(const QString &service, const QString &notifyUrl, const Fields &fields,
              const QByteArray &acknowledgement);
    // Notices still on their way; tests let them land before they start the stand-in over.
    int pendingCount() const { return m_pending; }

private:
    explicit PaymentNoticeSender(QObject *parent);
    QNetworkAccessManager *m_network = nullptr;
    int m_pending = 0;
};
