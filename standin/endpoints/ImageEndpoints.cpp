#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Endpoints.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonObject>
#include <QTemporaryFile>

#include <algorithm>
#include <memory>

#include <unistd.h>

namespace {

constexpr int thumbnailSide = 200;
// The app sends a photo scaled to at most 4032 pixels on its long side, the size of a phone
// camera's picture; anything larger is no photo of the app's, and would only cost the time
// and memory of decoding it.
constexpr int longestSide = 4032;

QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

// Walks the JPEG's segments to its end-of-image marker. A photo cut short (an upload broken
// off) has none, though a decoder would fill in what is missing and show a picture.
bool reachesItsEnd(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    qsizetype at = 2;
    while (at < size) {
        if (data[at] != 0xFF)
            return false;
        while (at < size && data[at] == 0xFF) // fill bytes before a marker
            ++at;
        if (at >= size)
            return false;
        const uchar marker = data[at++];
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) // no length of their own
            continue;
        if (at + 2 > size)
            return false;
        const qsizetype length = (qsizetype(data[at]) << 8) | data[at + 1];
        if (length < 2 || at + length > size)
            return false;
        at += length;
        if (marker != 0xDA)
            continue;
        // A scan's coded data runs to the next marker: 0xFF followed by neither a stuffed zero
        // nor a restart.
        for (;;) {
            while (at < size && data[at] != 0xFF)
                ++at;
            qsizetype next = at;
            while (next < size && data[next] == 0xFF)
                ++next;
            if (next >= size)
                return false;
            if (data[next] != 0x00 && (data[next] < 0xD0 || data[next] > 0xD7))
                break;
            at = next + 1;
        }
    }
    return false;
}

// Files an upload wrote aside: removed unless the request kept them (keepStagedImages()
// takes them over).
struct StagedFiles
{
    QList<StandinServer::StagedImage> images;
    StagedFiles() = default;
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;
    ~StagedFiles()
    {
        for (const StandinServer::StagedImage &image : std::as_const(images))
            QFile::remove(image.file);
    }
};

// Writes `bytes` aside in `folder`, whole and on the disk; empty when it cannot.
QString writeAside(const QString &folder, const QByteArray &bytes)
{
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral(".upload-XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    const bool written =
        file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0 && file.size() == bytes.size();
    file.close();
    if (!written || QFileInfo(file.fileName()).size() != bytes.size()) {
        file.remove();
        return {};
    }
    return file.fileName();
}

// What answers an upload: a refusal, or the files it made, to keep.
StandinServer::Finish refused(const QString &info)
{
    return [info] { return StandinReply::failure(info); };
}

// Off the answering thread: judges the JPEG part "uploadImage", makes its thumbnail and writes
// both aside in `folder`.
StandinServer::Finish prepareUpload(StandinServer *server, const QString &folder, const StandinRequest &request)
{
    const auto part = std::find_if(request.parts.cbegin(), request.parts.cend(),
                                   [](const MultipartPart &p) { return p.name == QLatin1String("uploadImage"); });
    if (part == request.parts.cend())
        return refused(QStringLiteral("图片格式不正确"));
    // Judged by its header before any pixel is decoded.
    QBuffer body;
    body.setData(part->body);
    body.open(QIODevice::ReadOnly);
    QImageReader reader(&body, "JPEG");
    const QSize size = reader.size();
    if (!reader.canRead() || size.isEmpty())
        return refused(QStringLiteral("图片格式不正确"));
    if (size.width() > longestSide || size.height() > longestSide)
        return refused(QStringLiteral("图片尺寸过大"));
    if (!reachesItsEnd(part->body))
        return refused(QStringLiteral("图片不完整，请重新上传"));
    // Only the thumbnail is decoded, at its own size (a JPEG decodes scaled down for less).
    reader.setScaledSize(
        size.scaled(qMin(thumbnailSide, size.width()), qMin(thumbnailSide, size.height()), Qt::KeepAspectRatio)
            .expandedTo(QSize(1, 1)));
    const QImage thumbnail = reader.read();
    if (thumbnail.isNull())
        return refused(QStringLiteral("图片格式不正确"));

    // Uploads go to files: a long session of large photos leaves the memory as it was.
    // Named by their content: the app caches pictures by address, so a name must never come back
    // with other bytes, not even after a restart of the stand-in.
    const QString name = QStringLiteral("upload-")
        + QString::fromLatin1(QCryptographicHash::hash(part->body, QCryptographicHash::Sha256).toHex().left(32));
    auto staged = std::make_shared<StagedFiles>();
    const QByteArray small = jpeg(thumbnail);
    for (const auto &[fileName, bytes] : {std::pair{name + QStringLiteral(".jpg"), part->body},
                                          std::pair{name + QStringLiteral("-small.jpg"), small}}) {
        const QString file = folder.isEmpty() || bytes.isEmpty() ? QString() : writeAside(folder, bytes);
        if (file.isEmpty())
            return refused(QStringLiteral("图片保存失败"));
        staged->images.append({fileName, file, bytes.size(), QByteArrayLiteral("image/jpeg")});
    }

    // On the server's thread, in the request's change.
    return [server, staged] {
        const QStringList paths = server->keepStagedImages(std::exchange(staged->images, {}));
        if (paths.size() != 2)
            return StandinReply::failure(QStringLiteral("图片保存失败"));
        // Forms that send the paths back (a published car, damage photos, the avatar) are checked against these.
        server->state().records().add(
            QStringLiteral("upload"),
            {{QStringLiteral("id"), paths.at(0)}, {QStringLiteral("breviaryImagePath"), paths.at(1)}});
        return StandinReply::success(QJsonObject{
            {QStringLiteral("imagePath"), server->url(paths.at(0))},
            {QStringLiteral("breviaryImagePath"), server->url(paths.at(1))},
        });
    };
}

} // namespace

namespace Endpoints {

void registerImages(StandinServer &server)
{
    // The folder is the server's for its whole life: the preparation reads nothing else of it.
    const QString folder = server.stagingFolder();
    server.addPreparedRoute(
        StandinServer::clientPath(QStringLiteral("uploadImage")), StandinServer::Accepts::Multipart,
        [&server, folder](const StandinRequest &request) { return prepareUpload(&server, folder, request); });
}

} // namespace Endpoints
