#include "platform/base/PaymentNoticeSender.h"

#include "platform/base/ApplicationTeardown.h"
#include "platform/base/Dispatch.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <array>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcPaymentNotice, "velmora.platform.paymentnotice")

// The waits before each resend, in retry intervals.
constexpr std::array<int, 5> retryWaits{1, 1, 2, 12, 40};

std::chrono::milliseconds &retryInterval()
{
    static std::chrono::milliseconds interval{15000};
    return interval;
}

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

void PaymentNoticeSender::setRetryInterval(std::chrono::milliseconds interval)
{
    retryInterval() = interval;
}

int PaymentNoticeSender::attempts()
{
    return int(retryWaits.size()) + 1;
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
    ++m_pending;
    post({service, url, body, acknowledgement});
}

void PaymentNoticeSender::post(const Notice &notice)
{
    QNetworkRequest request(notice.url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded"_ba);
    request.setTransferTimeout();
    QNetworkReply *reply = m_network->post(request, notice.body);
    connect(reply, &QNetworkReply::finished, this, [this, reply, notice] {
        reply->deleteLater();
        const QString to = notice.service + u" payment notice to "_s + notice.url.toDisplayString();
        if (reply->error() != QNetworkReply::NoError) {
            qCWarning(lcPaymentNotice).noquote() << to << "failed:" << reply->errorString();
        } else if (const QByteArray answer = reply->readAll().trimmed(); answer != notice.acknowledgement) {
            qCWarning(lcPaymentNotice).noquote() << to << "was not taken:" << QString::fromUtf8(answer.left(200));
        } else {
            --m_pending;
            return;
        }
        retryLater(notice);
    });
}

void PaymentNoticeSender::retryLater(Notice notice)
{
    if (notice.attempt >= attempts()) {
        --m_pending;
        qCWarning(lcPaymentNotice).noquote() << notice.service << "payment notice to" << notice.url.toDisplayString()
                                             << "given up after" << notice.attempt << "tries";
        return;
    }
    const auto wait = retryInterval() * retryWaits.at(size_t(notice.attempt - 1));
    ++notice.attempt;
    Dispatch::after(this, int(wait.count()), [this, notice] { post(notice); });
}
