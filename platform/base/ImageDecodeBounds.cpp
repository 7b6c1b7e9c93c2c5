#include "platform/base/ImageDecodeBounds.h"

#include <QIODevice>

namespace ImageDecodeBounds {

namespace {

QSize gifLogicalScreen(const QByteArray &head)
{
    if (head.size() < 10 || !(head.startsWith("GIF87a") || head.startsWith("GIF89a")))
        return {};
    const auto word = [&head](int at) { return int(quint8(head.at(at))) | int(quint8(head.at(at + 1))) << 8; };
    return {word(6), word(8)};
}

} // namespace

QSize canvasSize(const QByteArray &format, const QByteArray &head, const QSize &headerSize)
{
    if (!headerSize.isValid() || headerSize.isEmpty())
        return {};
    if (format == "gif")
        return headerSize.expandedTo(gifLogicalScreen(head));
    return headerSize;
}

QSize decodedSize(const QByteArray &format, const QSize &canvas, const QSize &target)
{
    if ((format != "jpeg" && format != "jpg") || !target.isValid() || target.isEmpty())
        return canvas;
    const int ratio = qMin(canvas.width() / target.width(), canvas.height() / target.height());
    const int denominator = ratio >= 8 ? 8 : ratio >= 4 ? 4 : ratio >= 2 ? 2 : 1;
    return {(canvas.width() + denominator - 1) / denominator, (canvas.height() + denominator - 1) / denominator};
}

bool jpegIsComplete(QIODevice *device)
{
    // Marker segments carry their length; entropy-coded data after a start of scan has no
    // 0xFF byte but stuffed ones (FF 00) and restart markers (FF D0 to D7), so the first
    // other marker after it is the next segment or the end of the image (FF D9).
    enum class State { Marker, MarkerByte, Length1, Length2, Skip, Scan, ScanFF };
    State state = State::Marker;
    bool sawStart = false;
    quint8 marker = 0;
    qint64 skip = 0;
    int lengthHigh = 0;
    char chunk[64 * 1024];
    qint64 read = 0;
    while ((read = device->read(chunk, sizeof chunk)) > 0) {
        for (qint64 i = 0; i < read; ++i) {
            const quint8 byte = quint8(chunk[i]);
            switch (state) {
            case State::Marker:
                if (byte != 0xFF)
                    return false;
                state = State::MarkerByte;
                break;
            case State::MarkerByte:
                if (byte == 0xFF)
                    break; // fill bytes before a marker
                marker = byte;
                if (marker == 0xD8) {
                    sawStart = true;
                    state = State::Marker;
                } else if (marker == 0xD9) {
                    return sawStart;
                } else if (marker >= 0xD0 && marker <= 0xD7) {
                    state = State::Scan;
                } else {
                    state = State::Length1;
                }
                break;
            case State::Length1:
                lengthHigh = byte;
                state = State::Length2;
                break;
            case State::Length2:
                skip = (lengthHigh << 8 | byte) - 2;
                if (skip < 0)
                    return false;
                state = skip > 0 ? State::Skip : (marker == 0xDA ? State::Scan : State::Marker);
                break;
            case State::Skip: {
                const qint64 taken = qMin(skip, read - i);
                skip -= taken;
                i += taken - 1;
                if (skip == 0)
                    state = marker == 0xDA ? State::Scan : State::Marker;
                break;
            }
            case State::Scan:
                if (byte == 0xFF)
                    state = State::ScanFF;
                break;
            case State::ScanFF:
                if (byte == 0x00 || byte == 0xFF)
                    state = byte == 0x00 ? State::Scan : State::ScanFF;
                else if (byte >= 0xD0 && byte <= 0xD7)
                    state = State::Scan;
                else if (byte == 0xD9)
                    return sawStart;
                else {
                    marker = byte;
                    state = State::Length1;
                }
                break;
            }
        }
    }
    return false;
}

} // namespace ImageDecodeBounds
