/*
 * Follows HTTP/1.1 framing as a state machine: feed() hands each remaining slice to readHead() for
 * the header block, to skipBody() for counted body or chunk bytes, or to readLine() for
 * chunk-size, chunk-end and trailer lines, and each reports in `used` how much it consumed.
 * startBody() parses a finished head to choose fixed-length or chunked framing and the path's body
 * limit, endLine() moves through the chunked states, and finishRequest() counts the request and
 * resets per-request state. m_buffer holds only a partial head or line.
 */
#include "standin/RequestFramer.h"

#include <QList>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

// A chunk-size line with its extensions, or the line ending a chunk.
constexpr qsizetype lineLimit = 1024;

RequestFramer::Refusal badRequest()
{
    return {400, QByteArrayLiteral("Bad Request"), QStringLiteral("请求格式错误")};
}

RequestFramer::Refusal bodyTooLarge()
{
    return {413, QByteArrayLiteral("Payload Too Large"), QStringLiteral("请求体过大")};
}

RequestFramer::Refusal headTooLarge()
{
    return {431, QByteArrayLiteral("Request Header Fields Too Large"), QStringLiteral("请求头过大")};
}

// Digits of `base` only, few enough that the value fits with room to add to it.
std::optional<qint64> number(const QByteArray &text, int base)
{
    // Fifteen hex digits stay below 2^60 and eighteen decimal digits below 10^18, so m_bodyBytes
    // plus one chunk size cannot overflow qint64.
    const qsizetype most = base == 16 ? 15 : 18;
    if (text.isEmpty() || text.size() > most)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, base);
    // The digit check refuses signs, spaces or prefixes the conversion might accept, such as "-1"
    // or "0x1f".
    const bool digitsOnly = std::all_of(text.begin(), text.end(), [base](char c) {
        return (c >= '0' && c <= '9') || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    });
    if (!ok || !digitsOnly)
        return std::nullopt;
    return value;
}

// Just past the empty line that ends a header block ("\r\n\r\n"), or -1.
qsizetype headEnd(const QByteArray &buffer, qsizetype from)
{
    const qsizetype at = buffer.indexOf("\r\n\r\n", from);
    return at < 0 ? -1 : at + 4;
}

// A line feed without its carriage return, from `from` on: HTTP ends lines with CRLF, and a
// server that read bare line feeds as line ends would see requests where other parts of the
// path (the HTTP server behind this) see none.
bool hasBareLineFeed(const QByteArray &buffer, qsizetype from)
{
    for (qsizetype i = buffer.indexOf('\n', from); i >= 0; i = buffer.indexOf('\n', i + 1)) {
        if (i == 0 || buffer.at(i - 1) != '\r')
            return true;
    }
    return false;
}

QByteArray withoutCarriageReturn(QByteArray line)
{
    // Lines come from splitting on '\n', so each still ends in its '\r'.
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

RequestFramer::RequestFramer(qint64 headerLimit, BodyLimit bodyLimit)
    : m_headerLimit(headerLimit)
    , m_bodyLimit(std::move(bodyLimit))
{
}

std::optional<RequestFramer::Refusal> RequestFramer::feed(QByteArrayView bytes)
{
    qsizetype at = 0;
    // Loops because one slice may finish a request and begin the next; each branch sets `used` to
    // the bytes it consumed.
    while (at < bytes.size()) {
        const QByteArrayView rest = bytes.sliced(at);
        qsizetype used = 0;
        std::optional<Refusal> refusal;
        switch (m_state) {
        case State::Head:
            refusal = readHead(rest, used);
            break;
        case State::Body:
        case State::ChunkData:
            // Only what the body or chunk still owes: with 10 remaining of a 25-byte slice, 15 are
            // left for the next pass.
            used = qsizetype(qMin<qint64>(m_remaining, rest.size()));
            skipBody(used);
            break;
        case State::ChunkSize:
        case State::ChunkEnd:
        case State::Trailer:
            refusal = readLine(rest, used);
            break;
        }
        if (refusal)
            return refusal;
        at += used;
    }
    return std::nullopt;
}

qint64 RequestFramer::bodyAhead() const
{
    return m_state == State::Body || m_state == State::ChunkData ? m_remaining : 0;
}

void RequestFramer::skipBody(qint64 count)
{
    Q_ASSERT(count <= bodyAhead());
    if (m_state != State::Body && m_state != State::ChunkData)
        return;
    m_remaining -= count;
    if (m_remaining > 0)
        return;
    // A fixed-length body ends the request; chunk data must still be followed by the CRLF that
    // ChunkEnd checks.
    if (m_state == State::Body)
        finishRequest();
    else
        m_state = State::ChunkEnd;
}

std::optional<RequestFramer::Refusal> RequestFramer::readHead(QByteArrayView bytes, qsizetype &used)
{
    if (m_buffer.isEmpty()) {
        // Empty lines may come before a request line; they hold nothing, so any line end will do.
        while (used < bytes.size() && (bytes.at(used) == '\r' || bytes.at(used) == '\n'))
            ++used;
        // Returns after skipping so feed() calls again with the rest, which now starts at the
        // request line.
        if (used > 0)
            return std::nullopt;
    }
    const qsizetype had = m_buffer.size();
    const qsizetype room = qsizetype(m_headerLimit) - had;
    // Appends only what fits under m_headerLimit: with a limit of 32768 and 32760 bytes held, at
    // most 8 bytes.
    m_buffer.append(bytes.first(qMin(bytes.size(), qMax<qsizetype>(room, 0))));
    // Starts three bytes back so a terminator split across feeds, "\r\n\r" then "\n", is still
    // found.
    const qsizetype end = headEnd(m_buffer, qMax<qsizetype>(0, had - 3));
    if (end < 0) {
        used = m_buffer.size() - had;
        // Starts one byte back so a line feed first in the new bytes is checked against the byte
        // that ended the last feed.
        if (hasBareLineFeed(m_buffer, qMax<qsizetype>(0, had - 1)))
            return badRequest();
        if (m_buffer.size() >= m_headerLimit)
            return headTooLarge();
        return std::nullopt;
    }
    // Bytes appended past the blank line are not consumed; truncate drops them and feed() passes
    // them to the next state.
    used = end - had;
    m_buffer.truncate(end);
    if (hasBareLineFeed(m_buffer, qMax<qsizetype>(0, had - 1)))
        return badRequest();
    const QByteArray head = std::exchange(m_buffer, {});
    return startBody(head);
}

std::optional<RequestFramer::Refusal> RequestFramer::startBody(const QByteArray &head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = withoutCarriageReturn(lines.first()).split(' ');
    if (requestLine.size() != 3 || requestLine.at(0).isEmpty() || requestLine.at(1).isEmpty())
        return badRequest();
    std::optional<qint64> length;
    bool chunked = false;
    bool otherCoding = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = withoutCarriageReturn(lines.at(i));
        // Skips the last empty line and continuation lines starting with a space or tab.
        if (line.isEmpty() || line.startsWith(' ') || line.startsWith('\t'))
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return badRequest();
        const QByteArray name = line.first(colon).trimmed().toLower();
        const QByteArray value = line.sliced(colon + 1).trimmed();
        if (name == "content-length") {
            const std::optional<qint64> declared = number(value, 10);
            // Two lengths that differ leave the body's end in doubt.
            if (!declared || (length && *length != *declared))
                return badRequest();
            length = declared;
        } else if (name == "transfer-encoding") {
            // Only the last coding counts, and a later Transfer-Encoding line overrides an earlier
            // one; a last coding other than chunked leaves the body's end unknown.
            const QByteArray last = value.split(',').last().trimmed().toLower();
            chunked = last == "chunked";
            otherCoding = !chunked;
        }
    }
    if (otherCoding)
        return badRequest();
    // The limit comes from the target's path alone: "/upload?x=1" gives "/upload".
    m_limit = m_bodyLimit(QUrl(QString::fromLatin1(requestLine.at(1))).path());
    // A chunked body ignores Content-Length; its limit is checked as each chunk is announced.
    if (chunked) {
        m_state = State::ChunkSize;
        return std::nullopt;
    }
    if (length.value_or(0) > m_limit)
        return bodyTooLarge();
    m_remaining = length.value_or(0);
    if (m_remaining == 0)
        finishRequest();
    else
        m_state = State::Body;
    return std::nullopt;
}

std::optional<RequestFramer::Refusal> RequestFramer::readLine(QByteArrayView bytes, qsizetype &used)
{
    const qsizetype newline = bytes.indexOf('\n');
    // Consumes through the line feed, or everything while the line is incomplete; the '\n' itself
    // is not buffered.
    used = newline < 0 ? bytes.size() : newline + 1;
    m_buffer.append(bytes.first(newline < 0 ? bytes.size() : newline));
    if (m_state == State::Trailer) {
        // Trailer lines count together against the header limit, not against lineLimit.
        m_trailerBytes += used;
        if (m_trailerBytes > m_headerLimit)
            return headTooLarge();
    } else if (m_buffer.size() > lineLimit) {
        return badRequest();
    }
    if (newline < 0)
        return std::nullopt;
    const QByteArray line = std::exchange(m_buffer, {});
    // The '\r' kept in the buffer must end the line.
    if (!line.endsWith('\r'))
        return badRequest();
    return endLine(line.chopped(1));
}

std::optional<RequestFramer::Refusal> RequestFramer::endLine(const QByteArray &line)
{
    switch (m_state) {
    case State::ChunkSize: {
        // Extensions after ';' are dropped: "1a;name=v" gives 26.
        const std::optional<qint64> size = number(line.split(';').first().trimmed(), 16);
        if (!size)
            return badRequest();
        if (*size == 0) {
            m_state = State::Trailer;
            return std::nullopt;
        }
        // Refused when announced, before a byte of the chunk is read.
        if (m_bodyBytes + *size > m_limit)
            return bodyTooLarge();
        m_bodyBytes += *size;
        m_remaining = *size;
        m_state = State::ChunkData;
        return std::nullopt;
    }
    case State::ChunkEnd:
        if (!line.isEmpty())
            return badRequest();
        m_state = State::ChunkSize;
        return std::nullopt;
    case State::Trailer:
        // Trailer fields are discarded; the empty line ends the request.
        if (line.isEmpty())
            finishRequest();
        return std::nullopt;
    case State::Head:
    case State::Body:
    case State::ChunkData:
        break;
    }
    return std::nullopt;
}

void RequestFramer::finishRequest()
{
    ++m_completed;
    m_state = State::Head;
    m_buffer.clear();
    m_remaining = 0;
    m_bodyBytes = 0;
    m_limit = 0;
    m_trailerBytes = 0;
}
