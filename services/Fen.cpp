#include "services/Fen.h"

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Fen {

namespace {

// Twelve digits of yuan are far beyond any order and keep every sum within range.
constexpr int maximumYuanDigits = 12;

} // namespace

std::optional<qint64> fromYuanText(const QString &text)
{
    static const QRegularExpression decimal(u"^\\+?(\\d*)(?:\\.(\\d*))?$"_s);
    const QRegularExpressionMatch match = decimal.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    QString whole = match.captured(1);
    const QString fraction = match.captured(2);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.size() > maximumYuanDigits)
        return std::nullopt;
    qint64 fen = whole.toLongLong() * 100;
    const QString cents = (fraction + u"00"_s).left(2);
    fen += cents.toLongLong();
    if (fraction.size() > 2 && fraction.at(2) >= u'5')
        fen += 1;
    return fen;
}

std::optional<qint64> fromYuan(const QJsonValue &value)
{
    if (value.isString())
        return fromYuanText(value.toString());
    if (value.isDouble()) {
        // The shortest text of the number is the decimal the server wrote.
        return fromYuanText(QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest));
    }
    return std::nullopt;
}

QString yuanText(qint64 fen)
{
    const qint64 magnitude = fen < 0 ? -fen : fen;
    return u"%1%2.%3"_s.arg(fen < 0 ? u"-"_s : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

} // namespace Fen
