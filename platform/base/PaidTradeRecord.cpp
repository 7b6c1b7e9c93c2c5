#include "platform/base/PaidTradeRecord.h"

#include "platform/base/ApplicationTeardown.h"
#include "platform/base/Dispatch.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The services' server answers at once; a user waiting on the sheet is not kept long.
constexpr int claimTimeout = 15000;

} // namespace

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

void PaidTradeRecord::claim(const QString &notifyUrl, const QJsonObject &trade, Done done)
{
    QUrl url(notifyUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        Dispatch::async(this, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    url.setPath(claimPath());
    url.setQuery(QString());
    url.setFragment(QString());
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
    request.setTransferTimeout(claimTimeout);
    QNetworkReply *reply = m_network->post(request, QJsonDocument(trade).toJson(QJsonDocument::Compact));
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        reply->deleteLater();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        const QJsonValue status = answer.value(u"status"_s);
        if (reply->error() == QNetworkReply::NoError && (status == u"0"_s || status == 0)) {
            done(std::nullopt);
            return;
        }
        qWarning("payment service: the trade was not taken");
        // Only the record's own refusal says why; one that could not be asked gives no reason,
        // as another try may be taken.
        done(reply->error() == QNetworkReply::NoError ? answer.value(u"info"_s).toString() : QString());
    });
}
