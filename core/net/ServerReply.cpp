/*
 * Reads the business server's reply envelope. uploadedImage accepts only a successful reply whose
 * data object holds both paths as non-empty text.
 */
#include "core/net/ServerReply.h"

using namespace Qt::StringLiterals;

namespace ServerReply {

bool succeeded(const QJsonObject &reply)
{
    const QJsonValue status = reply.value(u"status"_s);
    // Text must be exactly "0", so "00" or " 0" is a refusal.
    if (status.isString())
        return status.toString() == u"0";
    // A number counts when it equals 0, 0.0 included; true, null or a missing status is a refusal.
    return status.isDouble() && status.toDouble() == 0;
}

QString info(const QJsonObject &reply)
{
    return reply.value(u"info"_s).toString();
}

QJsonValue data(const QJsonObject &reply)
{
    return reply.value(u"data"_s);
}

QJsonObject dataObject(const QJsonObject &reply)
{
    return data(reply).toObject();
}

std::optional<UploadedImage> uploadedImage(const QJsonObject &reply)
{
    if (!succeeded(reply))
        return std::nullopt;
    const QJsonObject payload = dataObject(reply);
    const QJsonValue imagePath = payload.value(u"imagePath"_s);
    const QJsonValue thumbPath = payload.value(u"breviaryImagePath"_s);
    if (!imagePath.isString() || !thumbPath.isString() || imagePath.toString().isEmpty()
        || thumbPath.toString().isEmpty())
        return std::nullopt;
    return UploadedImage{imagePath.toString(), thumbPath.toString()};
}

} // namespace ServerReply
