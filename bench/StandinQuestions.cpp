/*
 * Starts velmora-standin on a port the system picks and reads its address from what it prints; a
 * Meanwhile thread then keeps asking it one request over one connection and records each round
 * trip until stop() is called. succeeded() reads a reply's JSON "status" field and compares it
 * with the string "0". stop() joins the thread and sorts the waits, and summary() reads the median
 * and the longest from that sorted list.
 */
#include "bench/StandinQuestions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <algorithm>

namespace StandinQuestions {

namespace {

// One question on a kept connection, answered in full: the reply's body, empty when it failed.
QByteArray ask(QTcpSocket &socket, const QByteArray &request)
{
    socket.write(request);
    QByteArray received;
    qsizetype headerEnd = -1;
    qint64 length = -1;
    // Reads until the header is found and the body is complete: with the header ending at byte 100
    // and a length of 50, it needs 154 bytes. A reply without Content-Length, or 60 s of silence,
    // gives an empty body.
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

QString startStandin(QProcess &process, const QStringList &arguments)
{
    process.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmora-standin")));
    // Port 0 lets the server take a free port; the address it then prints is matched below.
    process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    process.start();
    static const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:[0-9]+)"));
    QString said;
    // Output is gathered until the address appears; 15 s without output, or the process ending,
    // gives an empty string.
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

Meanwhile::Meanwhile(const QString &address)
{
    // m_waits is filled on the asking thread and is meant to be read after stop() has joined it.
    m_asker.reset(QThread::create([this, address] {
        const QUrl url(address);
        QTcpSocket asking;
        asking.connectToHost(url.host(), quint16(url.port()));
        // A failed connection or a failed answer counts once in m_failed and ends the thread.
        if (!asking.waitForConnected(60000)) {
            ++m_failed;
            return;
        }
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("mobileNo"), QStringLiteral("13800138000")}})
                                    .toJson(QJsonDocument::Compact);
        const QByteArray question = "POST /Tarvoni/rs/client/memberInfo HTTP/1.1\r\nHost: " + url.authority().toUtf8()
            + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"
            + body;
        while (!m_done) {
            QElapsedTimer wait;
            wait.start();
            const QByteArray answer = ask(asking, question);
            // Each wait is kept in microseconds.
            m_waits.push_back(wait.nsecsElapsed() / 1000);
            if (!succeeded(answer)) {
                ++m_failed;
                return;
            }
        }
    }));
    m_asker->start();
}

Meanwhile::~Meanwhile()
{
    stop();
}

const std::vector<qint64> &Meanwhile::stop()
{
    // exchange() makes the join and the sort happen once, whether stop() is called first or only
    // by the destructor.
    if (!m_done.exchange(true)) {
        m_asker->wait();
        std::sort(m_waits.begin(), m_waits.end());
    }
    return m_waits;
}

QString Meanwhile::summary() const
{
    if (m_waits.empty())
        return QStringLiteral("none answered");
    // The list is sorted, so index size / 2 is the median (index 2 of five waits) and back() the
    // longest.
    return QStringLiteral("%1 asked, median %2 ms, longest %3 ms")
        .arg(m_waits.size())
        .arg(m_waits[m_waits.size() / 2] / 1000.0, 0, 'f', 2)
        .arg(m_waits.back() / 1000.0, 0, 'f', 2);
}

} // namespace StandinQuestions
