#include "platform/base/ImageDecodeBounds.h"

#include <QIODevice>
#include <QList>

namespace ImageDecodeBounds {

namespace {

QSize gifLogicalScreen(const QByteArray &head)
{
    if (head.size() < 10 || !(head.startsWith("GIF87a") || head.startsWith("GIF89a")))
        return {};
    const auto word = [&head](int at) { return int(quint8(head.at(at))) | int(quint8(head.at(at + 1))) << 8; };
    return {word(6), word(8)};
}

int roundedUp(int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// Whether a frame of this type makes the decoder keep the whole image's coefficients:
// progressive (SOF2, 6, 10, 14), and lossless or hierarchical ones, which it may refuse but
// are counted as dearly in case it does not.
bool frameNeedsWholeImage(int marker)
{
    return marker != 0xC0 && marker != 0xC1 && marker != 0xC9;
}

bool isFrameMarker(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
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

qint64 bytesPerPixelOf(const QByteArray &format, const QByteArray &head)
{
    // IHDR comes first: its bit depth is the 25th byte of the file.
    if (format == "png" && head.size() > 24 && quint8(head.at(24)) == 16)
        return deepBytesPerPixel;
    return bytesPerPixel;
}

qint64 jpegWorkingBytes(QIODevice *device)
{
    struct Component
    {
        int horizontal;
        int vertical;
    };
    const auto byte = [device]() -> int {
        char c = 0;
        return device->getChar(&c) ? int(quint8(c)) : -1;
    };
    const auto word = [&byte]() -> int {
        const int high = byte();
        const int low = byte();
        return high < 0 || low < 0 ? -1 : high << 8 | low;
    };
    if (byte() != 0xFF || byte() != 0xD8)
        return -1;
    int frame = -1;
    int width = 0;
    int height = 0;
    QList<Component> components;
    for (;;) {
        // As the decoder does: bytes before a marker are skipped, and so are fill bytes.
        int marker = byte();
        while (marker >= 0 && marker != 0xFF)
            marker = byte();
        while (marker == 0xFF)
            marker = byte();
        if (marker < 0 || marker == 0xD8 || marker == 0xD9)
            return -1;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length
        const int length = word();
        if (length < 2)
            return -1;
        if (isFrameMarker(marker) && frame < 0) {
            frame = marker;
            byte(); // precision
            height = word();
            width = word();
            const int count = byte();
            if (height <= 0 || width <= 0 || count <= 0 || length != 8 + 3 * count)
                return -1;
            for (int i = 0; i < count; ++i) {
                byte(); // component id
                const int sampling = byte();
                byte(); // quantisation table
                const Component component{sampling >> 4, sampling & 0x0F};
                if (sampling < 0 || component.horizontal < 1 || component.horizontal > 4 || component.vertical < 1
                    || component.vertical > 4)
                    return -1;
                components.append(component);
            }
            continue;
        }
        if (marker == 0xDA) {
            const int inFirstScan = byte();
            if (frame < 0 || inFirstScan < 1)
                return -1;
            int maxHorizontal = 1;
            int maxVertical = 1;
            for (const Component &c : components) {
                maxHorizontal = qMax(maxHorizontal, c.horizontal);
                maxVertical = qMax(maxVertical, c.vertical);
            }
            const bool wholeImage = frameNeedsWholeImage(frame) || inFirstScan < components.size();
            qint64 bytes = 0;
            for (const Component &c : components) {
                // Blocks of 8 x 8 coefficients of 2 bytes, in whole groups of the component's sampling.
                const int blocksWide = roundedUp(
                    int((qint64(width) * c.horizontal + 8 * maxHorizontal - 1) / (8 * maxHorizontal)), c.horizontal);
                const int blocksHigh =
                    roundedUp(int((qint64(height) * c.vertical + 8 * maxVertical - 1) / (8 * maxVertical)), c.vertical);
                bytes += qint64(blocksWide) * (wholeImage ? blocksHigh : c.vertical) * 64 * 2;
            }
            // A single scan is decoded a row of blocks at a time, with its samples beside it.
            return wholeImage ? bytes : 2 * bytes;
        }
        if (device->skip(length - 2) != length - 2)
            return -1;
    }
}

qint64 decodeBytes(const QByteArray &format, QIODevice *device, const QSize &canvas, const QSize &target)
{
    const auto pixels = [](const QSize &size) { return qint64(qMax(0, size.width())) * qMax(0, size.height()); };
    if (format == "jpeg" || format == "jpg") {
        const qint64 working = jpegWorkingBytes(device);
        return working < 0 ? -1 : working + bytesOf(decodedSize(format, canvas, target));
    }
    const qint64 perPixel = bytesPerPixelOf(format, device->peek(32));
    // Decoded whole, then scaled to the target beside it.
    const qint64 scaled = target.isValid() && target != canvas ? pixels(target) : 0;
    return (pixels(canvas) + scaled) * perPixel;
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
