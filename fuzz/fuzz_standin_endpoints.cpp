// The stand-in's endpoints answering requests in process, one server for the whole run, so
// that what a request leaves in its state (a login, an order, a favourite) meets the next
// inputs. An input is one or more requests, each "<endpoint or /path>[ <content type>]" on
// its first line and its body after it, separated by lines of "%%"; a path may start with
// "GET " and carry a query. The server starts over every few thousand inputs, so that the
// orders it keeps cannot fill the memory.
#include "fuzz/FuzzInput.h"
#include "standin/StandinServer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QUrl>

#include <cstdlib>

namespace {

constexpr int inputsBetweenResets = 5000;

StandinServer *server = nullptr;

StandinRequest requestOf(const QByteArray &chunk)
{
    const qsizetype newline = chunk.indexOf('\n');
    const QByteArray line = newline < 0 ? chunk : chunk.left(newline);
    const QByteArray body = newline < 0 ? QByteArray() : chunk.mid(newline + 1);
    QList<QByteArray> words = line.split(' ');
    QByteArray method = QByteArrayLiteral("POST");
    if (words.size() > 1 && words.first() == "GET")
        method = words.takeFirst();
    const QString target = QString::fromUtf8(words.value(0));
    const QUrl url(target.startsWith(u'/') ? target : StandinServer::clientPath(target));
    const QByteArray contentType = words.size() > 1 ? words.mid(1).join(' ') : QByteArrayLiteral("application/json");
    return StandinRequest::fromParts(method, url.path(), QUrlQuery(url),
                                     {{QByteArrayLiteral("Content-Type"), contentType}}, body);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The stand-in draws its demo pictures with Qt Gui.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    FuzzInput::quietLogs();
    static StandinServer standin(QStringLiteral(VELMORA_STANDIN_DATA));
    server = &standin;
    // Fontconfig keeps what its first matches find for good; found in a first input, that
    // would read as a leak. The stand-in's pictures draw plain and bold text.
    QImage picture(64, 64, QImage::Format_RGB32);
    QPainter painter(&picture);
    for (const bool bold : {false, true}) {
        QFont font = painter.font();
        font.setBold(bold);
        painter.setFont(font);
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Velmora 二手车"));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static int inputs = 0;
    if (++inputs % inputsBetweenResets == 0)
        server->reset();
    const QByteArray all = FuzzInput::bytes(data, size);
    qsizetype from = 0;
    while (from <= all.size()) {
        qsizetype end = all.indexOf("\n%%\n", from);
        if (end < 0)
            end = all.size();
        const StandinReply reply = server->answer(requestOf(all.mid(from, end - from)));
        if (reply.httpStatus < 100 || reply.httpStatus > 599)
            std::abort();
        from = end + 4;
    }
    return 0;
}
