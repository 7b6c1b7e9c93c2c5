#include "standin/StandinServer.h"
#include "standin/endpoints/Endpoints.h"

#include <QBuffer>
#include <QImage>
#include <QJsonObject>

#include <algorithm>
#include <memory>

namespace {

constexpr int thumbnailSide = 200;

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

} // namespace

namespace Endpoints {

void registerImages(StandinServer &server)
{
    auto uploads = std::make_shared<int>(0);

    server.addEndpoint(QStringLiteral("uploadImage"), [&server, uploads](const StandinRequest &request) {
        const auto part = std::find_if(request.parts.cbegin(), request.parts.cend(), [](const MultipartPart &p) {
            return p.name == QLatin1String("uploadImage");
        });
        QImage image;
        if (part == request.parts.cend() || !image.loadFromData(part->body, "JPEG"))
            return StandinReply::failure(QStringLiteral("图片格式不正确"));

        const int number = ++*uploads;
        const QString imagePath =
            server.addImage(QStringLiteral("upload-%1.jpg").arg(number), part->body, QByteArrayLiteral("image/jpeg"));
        const QImage thumbnail = image.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QString breviaryPath = server.addImage(QStringLiteral("upload-%1-small.jpg").arg(number), jpeg(thumbnail),
                                                     QByteArrayLiteral("image/jpeg"));
        return StandinReply::success(QJsonObject{
            {QStringLiteral("imagePath"), server.url(imagePath)},
            {QStringLiteral("breviaryImagePath"), server.url(breviaryPath)},
        });
    });
}

} // namespace Endpoints
