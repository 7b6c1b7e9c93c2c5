#include "platform/base/PayServiceClient.h"

#include "platform/base/ApplicationTeardown.h"
#include "platform/base/Dispatch.h"
#include "platform/base/ReplyLimits.h"
#include "platform/base/ServiceSettings.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcPayService, "velmora.platform.payservice")

// The services' replies are a small envelope.
constexpr qint64 maxReplyBytes = 64 * 1024;
// The pause between asks grows from this to its cap, so a server that is down is not hammered
// and one that is back is heard from within seconds.
constexpr std::chrono::milliseconds firstPause{250};
constexpr std::chrono::milliseconds longestPause{3000};

std::chrono::milliseconds &replyTimeoutSetting()
{
    static std::chrono::milliseconds timeout{15000};
    return timeout;
}

PayServiceClient::Reply readReply(QNetworkReply *reply)
{
    using Kind = PayServiceClient::Reply::Kind;
    const QVariant httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply cut off at its deadline or past its bound has nothing to read.
    const bool whole = ReplyLimits::breach(reply) == ReplyLimits::Breach::None && reply->isOpen();
    const QJsonDocument document = whole ? QJsonDocument::fromJson(reply->readAll()) : QJsonDocument();
    const QJsonObject body = document.object();
    if (httpStatus.isValid() && whole && body.contains(u"status"_s)
        && (reply->error() == QNetworkReply::NoError || reply->error() >= QNetworkReply::ContentAccessDenied)) {
        const QJsonValue status = body.value(u"status"_s);
        return {Kind::Answered, status == u"0"_s || status == 0, body.value(u"info"_s).toString(),
                body.value(u"data"_s).toObject()};
    }
    // Refused unread; one that timed out or was busy may still have acted.
    const int code = httpStatus.toInt();
    if (code >= 400 && code < 500 && code != 408 && code != 429)
        return {Kind::TurnedAway, false, QString(), QJsonObject()};
    return {};
}

} // namespace

struct PayServiceClient::Paying
{
    QJsonObject body;
    Done answered;
    std::function<void()> waiting;
    bool askedBefore = false;
    std::chrono::milliseconds pause = firstPause;
};

PayServiceClient::PayServiceClient(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

PayServiceClient &PayServiceClient::shared()
{
    // Lives as long as the app: a payment is asked after its screen has gone.
    static QPointer<PayServiceClient> instance;
    if (!instance) {
        instance = new PayServiceClient(nullptr);
        ApplicationTeardown::own(instance);
    }
    return *instance;
}

QUrl PayServiceClient::address(const QString &route)
{
    QUrl url(ServiceSettings::value(u"payservice/url"_s, u"http://127.0.0.1:8080"_s), QUrl::StrictMode);
    url.setPath(url.path().chopped(url.path().endsWith(u'/') ? 1 : 0) + route);
    return url;
}

void PayServiceClient::setReplyTimeout(std::chrono::milliseconds timeout)
{
    replyTimeoutSetting() = timeout;
}

std::chrono::milliseconds PayServiceClient::replyTimeout()
{
    return replyTimeoutSetting();
}

void PayServiceClient::ask(const QString &route, const QJsonObject &body, QObject *context, Done done)
{
    QNetworkRequest request(address(route));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
    QNetworkReply *reply = m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // Only a payment waits as set: the asks before a sheet keep the full wait.
    const std::chrono::milliseconds timeout =
        route == u"/payservice/pay"_s ? replyTimeout() : std::chrono::milliseconds(15000);
    ReplyLimits::apply(reply, maxReplyBytes, int(timeout.count()));
    connect(reply, &QNetworkReply::finished, context, [reply, route, done = std::move(done)] {
        reply->deleteLater();
        const Reply read = readReply(reply);
        if (read.kind != Reply::Kind::Answered)
            qCWarning(lcPayService).noquote()
                << "no answer from the payment services to" << route << "(" << reply->errorString() << ")";
        done(read);
    });
    // Whoever asked is gone: the reply is of no use.
    connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
}

void PayServiceClient::pay(const QJsonObject &body, Done answered, std::function<void()> waiting)
{
    ++m_pending;
    askToPay(std::make_shared<Paying>(Paying{body, std::move(answered), std::move(waiting)}));
}

void PayServiceClient::askToPay(const std::shared_ptr<Paying> &paying)
{
    ask(u"/payservice/pay"_s, paying->body, this, [this, paying](const Reply &reply) {
        const bool turnedAwayFirst = reply.kind == Reply::Kind::TurnedAway && !paying->askedBefore;
        if (reply.kind == Reply::Kind::Answered || turnedAwayFirst) {
            --m_pending;
            paying->answered(reply);
            return;
        }
        // Taken or not, only the services know: asked again by the same payId until they say.
        if (!paying->askedBefore && paying->waiting)
            paying->waiting();
        paying->askedBefore = true;
        const auto pause = paying->pause;
        paying->pause = std::min(paying->pause * 2, longestPause);
        Dispatch::after(this, int(pause.count()), [this, paying] { askToPay(paying); });
    });
}
