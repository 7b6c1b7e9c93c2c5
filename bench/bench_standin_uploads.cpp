// How long the stand-in keeps another client waiting while it takes uploads: twenty clients
// each upload a 4 MB progressive JPEG at once (the photo differs in one comment byte, so that
// each is stored on its own), and meanwhile one more asks memberInfo over and over, each
// question sent once the last was answered. It prints how long the questions took (median and
// longest) and how long the uploads took in all. velmora-standin runs in its own process, as
// beside the app, so that the clients here cost its answering thread nothing. Run with --tiny
// for the run that only shows it still works.

#include "bench/StandinQuestions.h"
#include "tests/support/SamplePhotos.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTextStream>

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

bool succeeded(QNetworkReply *reply)
{
    return StandinQuestions::succeeded(reply->readAll());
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
    const QString address = StandinQuestions::startStandin(standin);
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
    // (their bodies are read on this thread) is not counted as the server's.
    StandinQuestions::Meanwhile questions(address);
    QEventLoop uploading;
    for (QNetworkReply *reply : replies)
        QObject::connect(reply, &QNetworkReply::finished, &uploading, [&] {
            if (answered == uploads)
                uploading.quit();
        });
    if (answered < uploads)
        uploading.exec();
    const std::vector<qint64> &waits = questions.stop();
    failed += questions.failed();
    if (failed > 0 || waits.empty()) {
        out << failed << " requests failed" << Qt::endl;
        standin.kill();
        return 1;
    }
    standin.kill();
    standin.waitForFinished();
    out << uploads << " parallel uploads of a " << QString::number(photo.size() / 1e6, 'f', 1)
        << " MB progressive JPEG (" << size.width() << " x " << size.height() << "): all answered in " << uploadsMs
        << " ms" << Qt::endl
        << "memberInfo meanwhile: " << questions.summary() << Qt::endl;
    return 0;
}
