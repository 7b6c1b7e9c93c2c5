// The stand-in's reading of a request: header lines ("Name: value") up to an empty line,
// then the body, read as JSON and as multipart, and its values as the endpoints take them.
#include "fuzz/FuzzInput.h"
#include "standin/StandinRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray all = FuzzInput::bytes(data, size);
    const qsizetype blank = all.indexOf("\n\n");
    const QByteArray head = blank < 0 ? QByteArray() : all.left(blank);
    QList<QPair<QByteArray, QByteArray>> headers;
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    const StandinRequest request = StandinRequest::fromParts("POST", QStringLiteral("/Tarvoni/rs/client/login"), {},
                                                             headers, blank < 0 ? all : all.mid(blank + 2));
    for (const QString &key : request.json.keys())
        request.text(key);
    request.header("content-type");
    return 0;
}
