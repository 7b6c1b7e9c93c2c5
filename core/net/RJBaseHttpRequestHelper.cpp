/*
 * Sends HTTP requests through one manager made on first use, and turns each reply into either a
 * JSON object or an HttpError. post, get and both uploadImage overloads build the request with
 * makeRequest and hand the reply to track. track lists it in m_pending, applies the size and
 * deadline limits, and when the reply finishes, judges it and calls one callback.
 * cancelAllOperation empties m_pending and aborts every reply with its connections cut. It also
 * bumps m_cancelled, so an image still encoding on a worker is not sent. Each failure is logged
 * before the failure callback runs.
 */
#include "core/net/RJBaseHttpRequestHelper.h"

#include "core/app/AppLogging.h"
#include "core/net/UploadJpeg.h"
#include "platform/base/Dispatch.h"
#include "platform/base/ReplyLimits.h"

#include <QHttpMultiPart>
#include <QImage>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <utility>
#include <variant>

namespace {

using Outcome = std::variant<QJsonObject, HttpError>;

// Parameters travel as text in queries and form fields: numbers in their shortest form.
QString fieldText(const QJsonValue &value)
{
    // Goes through QVariant, so 3.0 becomes "3" and true becomes "true".
    return value.toVariant().toString();
}

bool isJsonContentType(const QByteArray &header)
{
    // Only the media type before any parameter counts: "Application/JSON; charset=utf-8" reduces
    // to "application/json". An empty header yields one empty piece, matches nothing and fails as
    // ContentType.
    const QByteArray mime = header.split(';').first().trimmed().toLower();
    return mime == "application/json" || mime == "text/json" || mime == "text/javascript";
}

const char *kindName(HttpError::Kind kind)
{
    switch (kind) {
    case HttpError::Kind::Network:
        return "network";
    case HttpError::Kind::Timeout:
        return "timeout";
    case HttpError::Kind::HttpStatus:
        return "HTTP status";
    case HttpError::Kind::ContentType:
        return "content type";
    case HttpError::Kind::BadReply:
        return "bad reply";
    case HttpError::Kind::TooLarge:
        return "reply too large";
    case HttpError::Kind::BadRequest:
        return "bad request";
    }
    // Reached only for a value outside the listed kinds.
    return "";
}

// One line per failed request: the method, the address without its query (a query may
// carry a token) and why. Never a body: request bodies carry codes like `pw`.
void logFailure(const QByteArray &method, const QUrl &url, const HttpError &error)
{
    const QString address = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
    qCWarning(lcNet).noquote().nospace() << method << ' ' << address << " failed: " << kindName(error.kind)
                                         << (error.httpStatus ? QStringLiteral(" %1").arg(error.httpStatus)
                                                              : QString());
}

// The checks run in a fixed order, and the first one that fails decides the error. The order is: a
// non-2xx status, a transport error, a missing status, the content type, JSON syntax, and finally
// that the top level is an object.
Outcome judge(QNetworkReply *reply)
{
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply that never got an HTTP response has no status attribute and reads 0. That passes the
    // first check, so the transport error below is the one reported.
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    const bool statusOk = status >= 200 && status <= 299;
    if (status != 0 && !statusOk)
        return HttpError{HttpError::Kind::HttpStatus, status, QStringLiteral("HTTP status %1").arg(status)};
    // A transfer that broke off, even after a good status line, leaves no body to trust.
    if (reply->error() != QNetworkReply::NoError) {
        // Cancelling disconnects first, so a cancel seen here is a time-out or a reply too large.
        if (reply->error() == QNetworkReply::OperationCanceledError) {
            if (ReplyLimits::breach(reply) == ReplyLimits::Breach::TooLarge)
                return HttpError{
                    HttpError::Kind::TooLarge, status,
                    QStringLiteral("reply larger than %1 bytes").arg(RJBaseHttpRequestHelper::maxReplyBytes)};
            return HttpError{HttpError::Kind::Timeout, status, QStringLiteral("request timed out")};
        }
        return HttpError{HttpError::Kind::Network, status, reply->errorString()};
    }
    // Here the transfer had no error but also no status (0), which is reported as HttpStatus with
    // status 0.
    if (!statusOk)
        return HttpError{HttpError::Kind::HttpStatus, status, QStringLiteral("HTTP status %1").arg(status)};
    const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    if (!isJsonContentType(contentType))
        return HttpError{HttpError::Kind::ContentType, status,
                         QStringLiteral("unacceptable content type \"%1\"").arg(QString::fromLatin1(contentType))};
    QJsonParseError parseError;
    // readAll takes the whole body at once; the size limit applied in track bounds how much that
    // can be.
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return HttpError{HttpError::Kind::BadReply, status, parseError.errorString()};
    // Every reply of the contract is one object; a bare array has no status to judge.
    if (!document.isObject())
        return HttpError{HttpError::Kind::BadReply, status, QStringLiteral("reply is not a JSON object")};
    return document.object();
}

} // namespace

RJBaseHttpRequestHelper::RJBaseHttpRequestHelper(QObject *owner)
    : QObject(owner)
{
}

RJBaseHttpRequestHelper::~RJBaseHttpRequestHelper()
{
    cancelAllOperation();
}

QNetworkAccessManager *RJBaseHttpRequestHelper::manager()
{
    // Made as the helper's child, so it is deleted with the helper. Under the manual redirect
    // policy a 3xx reply comes back as it is, and judge fails it as HttpStatus.
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    return m_manager;
}

QNetworkRequest RJBaseHttpRequestHelper::makeRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    // The time-out is read when each request is built, so setTransferTimeout affects only later
    // requests.
    request.setTransferTimeout(m_transferTimeout);
    return request;
}

void RJBaseHttpRequestHelper::post(const QString &url, const QJsonObject &params, Success success, Failure failure)
{
    QNetworkRequest request = makeRequest(QUrl(url));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Empty params still send a body, "{}".
    const QByteArray body = QJsonDocument(params).toJson(QJsonDocument::Compact);
    track(manager()->post(request, body), std::move(success), std::move(failure));
}

void RJBaseHttpRequestHelper::get(const QString &url, const QJsonObject &params, Success success, Failure failure)
{
    QUrl address(url);
    // With no params the URL is used untouched. Otherwise QUrlQuery starts from any query already
    // in `url`, and the params are appended after it.
    if (!params.isEmpty()) {
        QUrlQuery query(address);
        for (auto it = params.begin(); it != params.end(); ++it)
            query.addQueryItem(it.key(), fieldText(it.value()));
        address.setQuery(query);
    }
    track(manager()->get(makeRequest(address)), std::move(success), std::move(failure));
}

void RJBaseHttpRequestHelper::uploadImage(const QImage &image, const QString &url, const QJsonObject &params,
                                          Success success, Failure failure)
{
    // A snapshot of the cancel counter. A cancelAllOperation() while the JPEG is encoding makes it
    // differ from m_cancelled, and the encoded bytes are then dropped without calling either
    // callback.
    const quint64 cancelled = m_cancelled;
    Dispatch::background<QByteArray>(
        this, [image] { return UploadJpeg::encode(image); },
        [this, cancelled, url, params, success = std::move(success), failure = std::move(failure)](QByteArray jpeg) {
            if (cancelled == m_cancelled)
                uploadImage(jpeg, url, params, success, failure);
        });
}

void RJBaseHttpRequestHelper::uploadImage(const QByteArray &jpeg, const QString &url, const QJsonObject &params,
                                          Success success, Failure failure)
{
    if (jpeg.isEmpty()) {
        // Still asynchronous, like every other outcome, and dropped with the helper.
        QMetaObject::invokeMethod(
            this,
            [failure = std::move(failure), url] {
                const HttpError error{HttpError::Kind::BadRequest, 0, QStringLiteral("image does not encode as JPEG")};
                logFailure("POST", QUrl(url), error);
                if (failure)
                    failure(error);
            },
            Qt::QueuedConnection);
        return;
    }

    // Created without a parent and reparented to the reply below, so the parts live as long as the
    // upload and are freed with the reply.
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const auto addPart = [multiPart](const QString &name, const QByteArray &body) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(name).toUtf8());
        part.setBody(body);
        multiPart->append(part);
    };
    // Form fields go first and the image part last, in the order the JSON object iterates its
    // keys.
    for (auto it = params.begin(); it != params.end(); ++it)
        addPart(it.key(), fieldText(it.value()).toUtf8());
    addPart(QStringLiteral("uploadImage"), jpeg);

    QNetworkReply *reply = manager()->post(makeRequest(QUrl(url)), multiPart);
    multiPart->setParent(reply);
    track(reply, std::move(success), std::move(failure));
}

void RJBaseHttpRequestHelper::cancelAllOperation()
{
    // The counter is bumped before anything is aborted, which also stops any image upload still
    // encoding.
    ++m_cancelled;
    // m_pending is emptied up front, so pendingCount() is 0 at once and the loop walks its own
    // copy.
    const QList<QNetworkReply *> pending = std::exchange(m_pending, {});
    for (QNetworkReply *reply : pending) {
        // Disconnect first: abort() finishes the reply at once, and that must not reach a callback.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        // Freed from the event loop rather than at once, after abort() has finished the reply.
        reply->deleteLater();
    }
}

void RJBaseHttpRequestHelper::track(QNetworkReply *reply, Success success, Failure failure)
{
    m_pending.append(reply);
    // The deadline is read now, so setDeadline affects only requests sent after it.
    ReplyLimits::apply(reply, maxReplyBytes, m_deadline);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, success = std::move(success), failure = std::move(failure)] {
                // Removed from the list and scheduled for deletion first. deleteLater keeps the
                // reply alive for judge and logFailure during this call.
                m_pending.removeOne(reply);
                reply->deleteLater();
                const Outcome outcome = judge(reply);
                // A callback may delete this helper with its owner: nothing touches `this` after it.
                if (const auto *object = std::get_if<QJsonObject>(&outcome)) {
                    if (success)
                        success(*object);
                    return;
                }
                const HttpError &error = std::get<HttpError>(outcome);
                // Every operation other than GET, uploads included, is logged as POST.
                logFailure(reply->operation() == QNetworkAccessManager::GetOperation ? "GET" : "POST", reply->url(),
                           error);
                if (failure)
                    failure(error);
            });
}
