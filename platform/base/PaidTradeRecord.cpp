#include "platform/base/PaidTradeRecord.h"

#include "platform/base/ApplicationTeardown.h"
#include "platform/base/Dispatch.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcPaidTrade, "velmora.platform.paidtrade")

// The services' server answers at once; a user waiting on the sheet is not kept long.
std::chrono::milliseconds &claimTimeoutSetting()
{
    static std::chrono::milliseconds timeout{15000};
    return timeout;
}

// Whether `reply` is the record's own answer: its envelope, whatever its HTTP status.
bool isAnswer(QNetworkReply *reply, const QJsonObject &body)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() && body.contains(u"status"_s);
}

// A server that turned the first ask away unread (no such path, a bad request): nothing was taken.
// One that timed out or was busy may still do it; and a claim asked before may have been taken then.
bool turnedAway(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

// The ask reached no server, so nothing was received: no connection was ever made.
bool reachedNoServer(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::ConnectionRefusedError || error == QNetworkReply::HostNotFoundError;
}

} // namespace

struct PaidTradeRecord::Asking
{
    QUrl record;
    QJsonObject trade;
    Answered answered;
    Waiting waiting;
    bool askedBefore = false;
};

PaidTradeRecord::PaidTradeRecord(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

PaidTradeRecord &PaidTradeRecord::shared()
{
    static QPointer<PaidTradeRecord> instance;
    if (!instance) {
        instance = new PaidTradeRecord(nullptr);
        ApplicationTeardown::own(instance);
    }
    return *instance;
}

QString PaidTradeRecord::claimPath()
{
    return u"/payservice/claimTrade"_s;
}

QUrl PaidTradeRecord::recordUrl(const QString &notifyUrl)
{
    QUrl url(notifyUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return {};
    url.setPath(claimPath());
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

void PaidTradeRecord::setClaimTimeout(std::chrono::milliseconds timeout)
{
    claimTimeoutSetting() = timeout;
}

std::chrono::milliseconds PaidTradeRecord::claimTimeout()
{
    return claimTimeoutSetting();
}

void PaidTradeRecord::claim(const QUrl &record, const QJsonObject &trade, Answered answered, Waiting waiting)
{
    if (record.isEmpty()) {
        Dispatch::async(this, [answered = std::move(answered)] { answered({Verdict::Granted, QString()}); });
        return;
    }
    ++m_pending;
    ask(std::make_shared<Asking>(Asking{record, trade, std::move(answered), std::move(waiting), false}));
}

void PaidTradeRecord::askAgain(const QUrl &record, const QJsonObject &trade, Answered answered)
{
    ++m_pending;
    ask(std::make_shared<Asking>(Asking{record, trade, std::move(answered), {}, true}));
}

void PaidTradeRecord::ask(const std::shared_ptr<Asking> &asking)
{
    QNetworkRequest request(asking->record);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
    request.setTransferTimeout(int(claimTimeout().count()));
    QNetworkReply *reply = m_network->post(request, QJsonDocument(asking->trade).toJson(QJsonDocument::Compact));
    connect(reply, &QNetworkReply::finished, this, [this, reply, asking] {
        reply->deleteLater();
        // A reply cut off at its time-out has nothing to read.
        const QJsonObject body = reply->isOpen() ? QJsonDocument::fromJson(reply->readAll()).object() : QJsonObject();
        const QString tradeNo = asking->trade.value(u"tradeNo"_s).toString();
        if (isAnswer(reply, body)) {
            --m_pending;
            const QJsonValue status = body.value(u"status"_s);
            if (status == u"0"_s || status == 0) {
                asking->answered({Verdict::Granted, QString()});
                return;
            }
            const QString reason = body.value(u"info"_s).toString();
            qCWarning(lcPaidTrade).noquote() << "the trade" << tradeNo << "was not taken:" << reason;
            // The record says so in its own field, whatever its words.
            const bool underWay = body.value(u"data"_s).toObject().value(u"underWay"_s).toBool();
            asking->answered({underWay ? Verdict::UnderWay : Verdict::Refused, reason});
            return;
        }
        if (!asking->askedBefore && turnedAway(reply)) {
            --m_pending;
            qCWarning(lcPaidTrade).noquote()
                << "the record of paid trades turned the claim away:" << reply->errorString();
            asking->answered({Verdict::Refused, QString()});
            return;
        }
        if (!asking->askedBefore && reachedNoServer(reply->error())) {
            --m_pending;
            qCWarning(lcPaidTrade).noquote() << "the record of paid trades cannot be reached:" << reply->errorString();
            asking->answered({Verdict::Unreached, QString()});
            return;
        }
        // Taken or not, only the record knows: asked again by the same trade until it says.
        qCWarning(lcPaidTrade).noquote() << "no answer to the claim of the trade" << tradeNo << "("
                                         << reply->errorString() << "); asking again";
        if (!asking->askedBefore && asking->waiting)
            asking->waiting();
        asking->askedBefore = true;
        const auto pause = std::min(claimTimeout(), std::chrono::milliseconds(2000));
        Dispatch::after(this, int(pause.count()), [this, asking] { ask(asking); });
    });
}
