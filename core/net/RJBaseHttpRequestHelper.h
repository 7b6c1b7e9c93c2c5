#pragma once

#include "core/net/HttpError.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

#include <functional>

class QImage;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

// The one way the app talks HTTP: JSON bodies out, JSON objects back. Whoever sends
// requests (a screen, a cell, a manager) owns one helper as its child. The helper is
// the callbacks' context: when the owner goes, the helper aborts what is pending and
// no callback runs into the owner. Otherwise exactly one of the two callbacks runs for
// each request, on the main thread. The caller judges the reply with ServerReply; a failed
// request writes one line under the "velmora.net" logging category.
// It follows no redirect (the contract has none, and one could carry a POST body elsewhere or
// turn it into a GET), reads no reply larger than maxReplyBytes, and gives each request a
// deadline besides the transfer time-out.
class RJBaseHttpRequestHelper : public QObject
{
    Q_OBJECT
public:
    using Success = std::function<void(const QJsonObject &reply)>;
    using Failure = std::function<void(const HttpError &error)>;

    static constexpr int defaultTransferTimeout = 60000;
    // A server that sends a byte now and then never lets the transfer time-out pass.
    static constexpr int defaultDeadline = 90000;
    // The largest reply is a page of rows: a reply larger than this is refused unread.
    static constexpr qint64 maxReplyBytes = 4 * 1024 * 1024;

    explicit RJBaseHttpRequestHelper(QObject *owner);
    ~RJBaseHttpRequestHelper() override;

    // POST with `params` as the JSON body.
    void post(const QString &url, const QJsonObject &params, Success success, Failure failure);
    // GET with `params` (often empty) added to the query.
    void get(const QString &url, const QJsonObject &params, Success success, Failure failure);
    // Multipart POST: `params` as form fields, then the image as JPEG at the lowest
    // quality in one part named "uploadImage", with no file name and no type of its own.
    // The image is encoded on a worker (UploadJpeg); the request goes once it is back.
    void uploadImage(const QImage &image, const QString &url, const QJsonObject &params, Success success,
                     Failure failure);
    // The same with the JPEG already encoded (UploadJpeg::encode, PhotoPreparation).
    void uploadImage(const QByteArray &jpeg, const QString &url, const QJsonObject &params, Success success,
                     Failure failure);
    // Drops every pending request; their callbacks do not run, as when the owner goes.
    void cancelAllOperation();

    int pendingCount() const { return int(m_pending.size()); }
    // Milliseconds without progress before a request fails; tests shorten it.
    void setTransferTimeout(int milliseconds) { m_transferTimeout = milliseconds; }
    // Milliseconds from sending until a request fails, however it progresses; tests shorten it.
    void setDeadline(int milliseconds) { m_deadline = milliseconds; }

private:
    QNetworkAccessManager *manager();
    QNetworkRequest makeRequest(const QUrl &url) const;
    void track(QNetworkReply *reply, Success success, Failure failure);

    QNetworkAccessManager *m_manager = nullptr;
    QList<QNetworkReply *> m_pending;
    // Counts cancelAllOperation(): an image encoded for an upload before it is not sent.
    quint64 m_cancelled = 0;
    int m_transferTimeout = defaultTransferTimeout;
    int m_deadline = defaultDeadline;
};
