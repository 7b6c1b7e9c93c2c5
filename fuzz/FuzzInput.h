#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include <cstddef>
#include <cstdint>

// What the fuzz targets make of libFuzzer's bytes.
namespace FuzzInput {

QByteArray bytes(const std::uint8_t *data, std::size_t size);
// The bytes read as a server reply: an object as it is, an array as the reply's `data`.
QJsonObject reply(const std::uint8_t *data, std::size_t size);
// The bytes cut at each newline, at most `count` pieces (the last keeps the rest).
QList<QByteArray> lines(const std::uint8_t *data, std::size_t size, qsizetype count);
// Quiets the app's own log, which would otherwise print a line per input.
void quietLogs();

} // namespace FuzzInput
