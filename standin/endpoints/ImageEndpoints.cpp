#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Endpoints.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QJsonObject>

#include <algorithm>

namespace {

constexpr int thumbnailSide = 200;
// The app sends a photo scaled to at most 4032 pixels on its long side, the size of a phone
// camera's picture; anything larger is no photo of the app's, and would only cost the time
// and memory of decoding it on the one thread every client shares.
constexpr int longestSide = 4032;

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

// Takes the JPEG part "uploadImage" and serves it with a thumbnail.
StandinReply upload(StandinServer &server, const StandinRequest &request)
{
    const auto part = std::find_if(request.parts.cbegin(), request.parts.cend(),
                                   [](const MultipartPart &p) { return p.name == QLatin1String("uploadImage"); });
    if (part == request.parts.cend())
        return StandinReply::failure(QStringLiteral("图片格式不正确"));
    // Judged by its header before any pixel is decoded.
    QBuffer body;
    body.setData(part->body);
    body.open(QIODevice::ReadOnly);
    QImageReader reader(&body, "JPEG");
    const QSize size = reader.size();
    if (!reader.canRead() || size.isEmpty())
        return StandinReply::failure(QStringLiteral("图片格式不正确"));
    if (size.width() > longestSide || size.height() > longestSide)
        return StandinReply::failure(QStringLiteral("图片尺寸过大"));
    // Only the thumbnail is decoded, at its own size (a JPEG decodes scaled down for less).
    reader.setScaledSize(
        size.scaled(qMin(thumbnailSide, size.width()), qMin(thumbnailSide, size.height()), Qt::KeepAspectRatio)
            .expandedTo(QSize(1, 1)));
    const QImage thumbnail = reader.read();
    if (thumbnail.isNull())
        return StandinReply::failure(QStringLiteral("图片格式不正确"));

    // Uploads go to files: a long session of large photos leaves the memory as it was.
    // Named by their content: the app caches pictures by address, so a name must never come back
    // with other bytes, not even after a restart of the stand-in.
    const QString name = QStringLiteral("upload-")
        + QString::fromLatin1(QCryptographicHash::hash(part->body, QCryptographicHash::Sha256).toHex().left(32));
    const QString imagePath =
        server.addFileImage(name + QStringLiteral(".jpg"), part->body, QByteArrayLiteral("image/jpeg"));
    const QString breviaryPath =
        server.addFileImage(name + QStringLiteral("-small.jpg"), jpeg(thumbnail), QByteArrayLiteral("image/jpeg"));
    if (imagePath.isEmpty() || breviaryPath.isEmpty())
        return StandinReply::failure(QStringLiteral("图片保存失败"));
    // Forms that send the paths back (a published car, damage photos, the avatar) are checked against these.
    server.state().records().add(
        QStringLiteral("upload"),
        {{QStringLiteral("id"), imagePath}, {QStringLiteral("breviaryImagePath"), breviaryPath}});
    return StandinReply::success(QJsonObject{
        {QStringLiteral("imagePath"), server.url(imagePath)},
        {QStringLiteral("breviaryImagePath"), server.url(breviaryPath)},
    });
}

} // namespace

namespace Endpoints {

void registerImages(StandinServer &server)
{
    server.addRoute(StandinServer::clientPath(QStringLiteral("uploadImage")), StandinServer::Accepts::Multipart,
                    [&server](const StandinRequest &request) { return upload(server, request); });
}

} // namespace Endpoints
