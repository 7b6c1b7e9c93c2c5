#pragma once

#include <QString>

#include <optional>

// Amounts as the stand-in keeps them: whole fen, never floating point.
namespace Money {

// "25", "25.5" or "25.00" yuan in fen; nothing for any other text.
std::optional<qint64> fenOf(const QString &yuan);
// 2500 fen as "25.00".
QString yuanText(qint64 fen);

} // namespace Money
