#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The envelope of every reply of the business server, read in this one place: `status`
// "0" (as a text or as a number) is success, `info` the server's message, `data` the
// payload. Anything else in `status` (absent, "1", a list) is a refusal.
namespace ServerReply {

bool succeeded(const QJsonObject &reply);
QString info(const QJsonObject &reply);
QJsonValue data(const QJsonObject &reply);
// `data` when it is an object, else an empty one.
QJsonObject dataObject(const QJsonObject &reply);

// Where the server stored an uploaded image (`imagePath`) and its thumbnail (`breviaryImagePath`).
struct UploadedImage
{
    QString imagePath;
    QString thumbPath;
};
// Both paths of an upload's reply, or none when it is a refusal or lacks either of them.
std::optional<UploadedImage> uploadedImage(const QJsonObject &reply);

} // namespace ServerReply
