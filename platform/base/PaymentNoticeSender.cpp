#include "platform/base/PaymentNoticeSender.h"

#include "platform/base/ApplicationTeardown.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcPaymentNotice, "velmora.platform.paymentnotice")
} // namespace

PaymentNoticeSender::PaymentNoticeSender(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

PaymentNoticeSender &PaymentNoticeSender::shared()
{
    // Lives as long as the app: a notice is not cut off when the paying screen goes.
    static QPointer<PaymentNoticeSender> instance;
    if (!instance) {
        instance = new PaymentNoticeSender(nullptr);
        ApplicationTeardown::own(instance);
    }
    return *instance;
}

void PaymentNoticeSender::send(const QString &service, const QString &notifyUrl, const Fields &fields,
                               const QByteArray &acknowledgement)
{
    const QUrl url(notifyUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return;
    QByteArray body;
    for (const auto &[key, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded"_ba);
    request.setTransferTimeout();
    QNetworkReply *reply = m_network->post(request, body);
    ++m_pending;
    connect(reply, &QNetworkReply::finished, this, [this, reply, service, acknowledgement] {
        --m_pending;
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            qCWarning(lcPaymentNotice).noquote()
                << service << "payment notice to" << reply->url().toDisplayString() << "failed:" << reply->errorString();
        else if (const QByteArray answer = reply->readAll().trimmed(); answer != acknowledgement)
            qCWarning(lcPaymentNotice).noquote() << service << "payment notice to" << reply->url().toDisplayString()
                                                 << "was not taken:" << QString::fromUtf8(answer.left(200));
    });
}
