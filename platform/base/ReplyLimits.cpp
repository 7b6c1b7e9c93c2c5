#include "platform/base/ReplyLimits.h"

#include <QNetworkReply>
#include <QTimer>

#include <algorithm>

namespace ReplyLimits {

namespace {

// Why the transfer was ended, kept on the reply for breach().
const char *const breachProperty = "velmoraReplyBreach";

void abortFor(QNetworkReply *reply, Breach why)
{
    if (!reply->isRunning())
        return;
    reply->setProperty(breachProperty, int(why));
    reply->abort();
}

} // namespace

void apply(QNetworkReply *reply, qint64 maxBytes, int deadlineMilliseconds)
{
    // Qt stops reading the connection while its buffer is nearly full, so that however late
    // this thread gets to the reply, the host cannot send much past the bound before the reply
    // is refused and its connection closed. It stops short of the buffer's size by up to a
    // block of the connection's: the room past the bound is ample for the bound to be crossed.
    reply->setReadBufferSize(maxBytes + std::max<qint64>(maxBytes, 1024 * 1024) + 1);
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] { abortFor(reply, Breach::Deadline); });
    deadline->start(deadlineMilliseconds);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes)
            abortFor(reply, Breach::TooLarge);
    });
    // The reply is read once it has finished: what is buffered is what has arrived.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes] {
        if (reply->bytesAvailable() > maxBytes)
            abortFor(reply, Breach::TooLarge);
    });
}

Breach breach(const QNetworkReply *reply)
{
    const QVariant why = reply->property(breachProperty);
    return why.isValid() ? Breach(why.toInt()) : Breach::None;
}

} // namespace ReplyLimits
