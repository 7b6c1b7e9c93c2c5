// How long the stand-in keeps another client waiting while it takes uploads: twenty clients
// each upload a 4 MB progressive JPEG at once (the photo differs in one comment byte, so that
// each is stored on its own), and meanwhile one more asks memberInfo over and over, each
// question sent once the last was answered. It prints how long the questions took (median and
// longest) and how long the uploads took in all. The server runs in this process: its answering
// thread is this one. Run with --tiny for the run that only shows it still works.
#include "standin/StandinServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHttpMultiPart>
#include <QImage>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Noise does not compress: 1600 x 1200 at quality 90 is about 4 MB.
QByteArray progressiveJpeg(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), image.width());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

// The same photo with a comment segment of its own after the start marker.
QByteArray withComment(const QByteArray &jpeg, int n)
{
    const QByteArray text = QByteArray::number(n);
    const int length = int(text.size()) + 2;
    QByteArray segment("\xff\xfe", 2);
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(text);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QNetworkReply *postUpload(QNetworkAccessManager &network, const QString &url, const QByteArray &jpeg)
{
    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArrayLiteral("form-data; name=\"uploadImage\""));
    part.setBody(jpeg);
    multiPart->append(part);
    QNetworkReply *reply = network.post(QNetworkRequest(QUrl(url)), multiPart);
    multiPart->setParent(reply);
    return reply;
}

bool succeeded(QNetworkReply *reply)
{
    return QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("status")).toString()
        == QStringLiteral("0");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool tiny = app.arguments().contains(QStringLiteral("--tiny"));
    const int uploads = tiny ? 2 : 20;
    const QSize size = tiny ? QSize(320, 240) : QSize(1600, 1200);
    QTextStream out(stdout);

    StandinServer server(QStringLiteral(VELMORA_STANDIN_DATA));
    if (server.start() == 0)
        return 1;
    const QByteArray photo = progressiveJpeg(size);

    std::vector<std::unique_ptr<QNetworkAccessManager>> clients; // one each: one sends six at a time
    std::vector<QNetworkReply *> replies;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < uploads; ++i) {
        clients.push_back(std::make_unique<QNetworkAccessManager>());
        replies.push_back(postUpload(*clients.back(),
                                     server.url(StandinServer::clientPath(QStringLiteral("uploadImage"))),
                                     withComment(photo, i)));
    }
    int answered = 0;
    int failed = 0;
    qint64 uploadsMs = 0;
    for (QNetworkReply *reply : replies) {
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
            ++answered;
            failed += succeeded(reply) ? 0 : 1;
            if (answered == uploads)
                uploadsMs = all.elapsed();
        });
    }

    QNetworkAccessManager asking;
    QNetworkRequest question(QUrl(server.url(StandinServer::clientPath(QStringLiteral("memberInfo")))));
    question.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("mobileNo"), QStringLiteral("13800138000")}})
                                .toJson(QJsonDocument::Compact);
    std::vector<qint64> waits;
    while (answered < uploads) {
        QElapsedTimer wait;
        wait.start();
        QNetworkReply *reply = asking.post(question, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        waits.push_back(wait.nsecsElapsed() / 1000);
        if (!succeeded(reply))
            ++failed;
        reply->deleteLater();
    }
    if (failed > 0 || waits.empty()) {
        out << failed << " requests failed" << Qt::endl;
        return 1;
    }
    std::sort(waits.begin(), waits.end());
    out << uploads << " parallel uploads of a " << QString::number(photo.size() / 1e6, 'f', 1)
        << " MB progressive JPEG (" << size.width() << " x " << size.height() << "): all answered in " << uploadsMs
        << " ms" << Qt::endl
        << "memberInfo meanwhile: " << waits.size() << " asked, median "
        << QString::number(waits[waits.size() / 2] / 1000.0, 'f', 2) << " ms, longest "
        << QString::number(waits.back() / 1000.0, 'f', 2) << " ms" << Qt::endl;
    return 0;
}
