/*
 * Splits a multipart body into parts by the boundary given in the Content-Type, then reads each
 * part's header lines and its Content-Disposition name and file name. parse() finds each delimiter
 * and cuts out the bytes up to the next CRLF and delimiter. It hands that view to parsePart(),
 * which copies only the headers and the body.
 */
#include "standin/MultipartPart.h"

#include <QRegularExpression>

namespace {

QByteArray boundaryOf(const QByteArray &contentType)
{
    if (!contentType.trimmed().toLower().startsWith("multipart/"))
        return {};
    static const QRegularExpression pattern(QStringLiteral("boundary\\s*=\\s*(\"([^\"]+)\"|[^;\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(contentType));
    if (!match.hasMatch())
        return {};
    const QString quoted = match.captured(2);
    // A quoted boundary loses its quotes, so boundary="abc" gives abc; an unquoted one runs to the
    // next semicolon or space.
    return (quoted.isEmpty() ? match.captured(1) : quoted).toLatin1();
}

// A part is read in place: its body, a whole photo, is copied once.
MultipartPart parsePart(QByteArrayView data)
{
    MultipartPart part;
    qsizetype headerEnd = 0;
    // A part that starts with a blank line has no headers, and everything after that line is body.
    if (data.startsWith("\r\n")) {
        part.body = data.sliced(2).toByteArray();
    } else {
        headerEnd = data.indexOf("\r\n\r\n");
        const QByteArray head = (headerEnd < 0 ? data : data.first(headerEnd)).toByteArray();
        // Without a blank line the whole part is read as headers, and the body is empty.
        part.body = headerEnd < 0 ? QByteArray() : data.sliced(headerEnd + 4).toByteArray();
        // Lines are split on LF alone, and trimming drops the CR; a line with no colon, or one
        // that starts with a colon, is skipped.
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                part.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
    }
    static const QRegularExpression name(QStringLiteral("(?:^|;)\\s*name\\s*=\\s*\"([^\"]*)\""));
    // `filename*` matches too, and the value runs to a quote or semicolon, so an empty file name
    // still sets hasFileName.
    static const QRegularExpression fileName(QStringLiteral("(?:^|;)\\s*filename\\*?\\s*=\\s*\"?([^\";]*)"));
    for (const auto &[key, value] : part.headers) {
        const QByteArray lower = key.toLower();
        if (lower == "content-type") {
            part.contentType = value;
        } else if (lower == "content-disposition") {
            const QString text = QString::fromUtf8(value);
            part.name = name.match(text).captured(1);
            const QRegularExpressionMatch file = fileName.match(text);
            part.hasFileName = file.hasMatch();
            part.fileName = file.captured(1);
        }
    }
    return part;
}

} // namespace

QList<MultipartPart> MultipartPart::parse(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray boundary = boundaryOf(contentType);
    if (boundary.isEmpty())
        return {};
    const QByteArray delimiter = "--" + boundary;
    QList<MultipartPart> parts;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // A delimiter followed by `--` closes the body, and anything after it is ignored.
        if (body.mid(pos, 2) == "--")
            break;
        if (body.mid(pos, 2) == "\r\n")
            pos += 2;
        // The CRLF before the next delimiter belongs to that delimiter, not to the body; a part
        // with no delimiter after it is dropped.
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            break;
        parts.append(parsePart(QByteArrayView(body).sliced(pos, next - pos)));
        // Resumes at the delimiter itself, which the next step of the loop skips.
        pos = next + 2;
    }
    return parts;
}
