#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

// Follows the HTTP/1.1 requests on one connection as their bytes arrive, ahead of the HTTP
// server, so that the stand-in can refuse what it must not read at all: a header block over its
// bound, a body over the bound of its path (from Content-Length at once, or when a chunked body
// announces the chunk that would pass it) and framing it cannot trust (line ends other than
// CRLF among them). It keeps only the header
// block or the line it is reading, never a body.
class RequestFramer
{
public:
    // The most body bytes a request to `path` may carry.
    using BodyLimit = std::function<qint64(const QString &path)>;

    struct Refusal
    {
        int httpStatus = 400;
        QByteArray reason; // the status line's phrase
        QString info;      // the reply's `info`
    };

    RequestFramer(qint64 headerLimit, BodyLimit bodyLimit);

    // Takes the next bytes of the connection. A refusal is final: nothing more is read.
    std::optional<Refusal> feed(QByteArrayView bytes);
    // How many of the next bytes are body that is only counted, never looked at: they may be
    // passed to skipBody() by their number instead of to feed().
    qint64 bodyAhead() const;
    // Takes the next `count` bytes, at most bodyAhead(), without seeing them.
    void skipBody(qint64 count);
    // Requests whose last byte has arrived.
    qint64 completed() const { return m_completed; }
    // Between requests: no part of a next one has arrived.
    bool idle() const { return m_state == State::Head && m_buffer.isEmpty(); }

private:
    enum class State { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer };

    std::optional<Refusal> readHead(QByteArrayView bytes, qsizetype &used);
    std::optional<Refusal> startBody(const QByteArray &head);
    std::optional<Refusal> readLine(QByteArrayView bytes, qsizetype &used);
    std::optional<Refusal> endLine(const QByteArray &line);
    void finishRequest();

    const qint64 m_headerLimit;
    const BodyLimit m_bodyLimit;
    State m_state = State::Head;
    QByteArray m_buffer;    // the header block, or the line, read so far
    qint64 m_remaining = 0; // of the body or the chunk
    qint64 m_bodyBytes = 0; // announced so far by a chunked body
    qint64 m_limit = 0;     // of the current request's body
    qint64 m_trailerBytes = 0;
    qint64 m_completed = 0;
};
