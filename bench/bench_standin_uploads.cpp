// How long the stand-in keeps another client waiting while it takes uploads: twenty clients
// each upload a 4 MB progressive JPEG at once (the photo differs in one comment byte, so that
// each is stored on its own), and meanwhile one more asks memberInfo over and over, each
// question sent once the last was answered. It prints how long the questions took (median and
// longest) and how long the uploads took in all. velmora-standin runs in its own process, as
// beside the app, so that the clients here cost its answering thread nothing. Run with --tiny
// for the run that only shows it still works.

#include "tests/support/SamplePhotos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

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

// velmora-standin from beside this program, on a free port; its address, empty when it did not start.
QString startStandin(QProcess &process)
{
    process.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmora-standin")));
    process.setArguments({QStringLiteral("--port"), QStringLiteral("0")});
    process.start();
    static const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:[0-9]+)"));
    QString said;
    while (process.waitForReadyRead(15000)) {
        said += QString::fromUtf8(process.readAllStandardOutput());
        if (const QRegularExpressionMatch found = listening.match(said); found.hasMatch())
            return found.captured(1);
    }
    return {};
}

bool succeeded(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object().value(QStringLiteral("status")).toString() == QStringLiteral("0");
}

bool succeeded(QNetworkReply *reply)
{
    return succeeded(reply->readAll());
}

// One question on a kept connection, answered in full: the reply's body, empty when it failed.
QByteArray ask(QTcpSocket &socket, const QByteArray &request)
{
    socket.write(request);
    QByteArray received;
    qsizetype headerEnd = -1;
    qint64 length = -1;
    while (headerEnd < 0 || received.size() < headerEnd + 4 + length) {
        if (!socket.waitForReadyRead(60000))
            return {};
        received += socket.readAll();
        if (headerEnd < 0 && (headerEnd = received.indexOf("\r\n\r\n")) >= 0) {
            static const QRegularExpression contentLength(QStringLiteral("content-length:\\s*(\\d+)"),
                                                          QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch found = contentLength.match(QString::fromLatin1(received.first(headerEnd)));
            if (!found.hasMatch())
                return {};
            length = found.captured(1).toLongLong();
        }
    }
    return received.sliced(headerEnd + 4, length);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool tiny = app.arguments().contains(QStringLiteral("--tiny"));
    const int uploads = tiny ? 2 : 20;
    const QSize size = tiny ? QSize(320, 240) : QSize(2000, 1500);
    QTextStream out(stdout);

    QProcess standin;
    const QString address = startStandin(standin);
    if (address.isEmpty()) {
        out << "velmora-standin did not start" << Qt::endl;
        return 1;
    }
    // Its console (login codes, closed orders) is not the benchmark's, but is read so that it never waits on it.
    QObject::connect(&standin, &QProcess::readyReadStandardOutput, &standin,
                     [&standin] { standin.readAllStandardOutput(); });
    const QString server = address + QStringLiteral("/Tarvoni/rs/client/");
    const QByteArray photo = SamplePhotos::noiseJpeg(size, 95, true);

    std::vector<std::unique_ptr<QNetworkAccessManager>> clients; // one each: one sends six at a time
    std::vector<QNetworkReply *> replies;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < uploads; ++i) {
        clients.push_back(std::make_unique<QNetworkAccessManager>());
        replies.push_back(postUpload(*clients.back(), server + QStringLiteral("uploadImage"), withComment(photo, i)));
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

    // The questions go from a thread of their own, so that the uploads' work in this process
    // (their bodies are read on this thread) is not counted as the server's, on a plain socket
    // kept open: a network access manager would add a thread of its own, which the busy
    // machine may keep waiting too.
    std::atomic<bool> uploadsDone = false;
    std::atomic<int> questionsFailed = 0;
    std::vector<qint64> waits;
    std::unique_ptr<QThread> asker(QThread::create([&] {
        const QUrl url(server);
        QTcpSocket asking;
        asking.connectToHost(url.host(), quint16(url.port()));
        if (!asking.waitForConnected(60000)) {
            ++questionsFailed;
            return;
        }
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("mobileNo"), QStringLiteral("13800138000")}})
                                    .toJson(QJsonDocument::Compact);
        const QByteArray question = "POST " + url.path().toUtf8() + "memberInfo HTTP/1.1\r\nHost: "
            + url.authority().toUtf8() + "\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        while (!uploadsDone) {
            QElapsedTimer wait;
            wait.start();
            const QByteArray answer = ask(asking, question);
            waits.push_back(wait.nsecsElapsed() / 1000);
            if (!succeeded(answer)) {
                ++questionsFailed;
                return;
            }
        }
    }));
    asker->start();
    QEventLoop uploading;
    for (QNetworkReply *reply : replies)
        QObject::connect(reply, &QNetworkReply::finished, &uploading, [&] {
            if (answered == uploads)
                uploading.quit();
        });
    if (answered < uploads)
        uploading.exec();
    uploadsDone = true;
    asker->wait();
    failed += questionsFailed;
    if (failed > 0 || waits.empty()) {
        out << failed << " requests failed" << Qt::endl;
        standin.kill();
        return 1;
    }
    standin.kill();
    standin.waitForFinished();
    std::sort(waits.begin(), waits.end());
    out << uploads << " parallel uploads of a " << QString::number(photo.size() / 1e6, 'f', 1)
        << " MB progressive JPEG (" << size.width() << " x " << size.height() << "): all answered in " << uploadsMs
        << " ms" << Qt::endl
        << "memberInfo meanwhile: " << waits.size() << " asked, median "
        << QString::number(waits[waits.size() / 2] / 1000.0, 'f', 2) << " ms, longest "
        << QString::number(waits.back() / 1000.0, 'f', 2) << " ms" << Qt::endl;
    return 0;
}
