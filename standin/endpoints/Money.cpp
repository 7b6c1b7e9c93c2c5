/*
 * Converts yuan text to whole fen and back. Text is accepted only as one to nine whole digits with
 * up to two decimals.
 */
#include "standin/endpoints/Money.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Money {

std::optional<qint64> fenOf(const QString &yuan)
{
    static const QRegularExpression amount(QRegularExpression::anchoredPattern(u"(\\d{1,9})(?:\\.(\\d{1,2}))?"_s));
    const QRegularExpressionMatch match = amount.match(yuan);
    if (!match.hasMatch())
        return std::nullopt;
    // The decimals are padded on the right, so "25.5" gives 2500 + 50 = 2550 fen.
    return match.captured(1).toLongLong() * 100 + match.captured(2).leftJustified(2, u'0').toLongLong();
}

QString yuanText(qint64 fen)
{
    // The sign is split off first, so -5 fen prints as "-0.05".
    const QString sign = fen < 0 ? u"-"_s : QString();
    fen = qAbs(fen);
    return sign + u"%1.%2"_s.arg(fen / 100).arg(fen % 100, 2, 10, QLatin1Char('0'));
}

} // namespace Money
