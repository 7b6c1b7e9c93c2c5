// A body-repair order's amount: the first line is the `sparyContent` price table (its reply
// or its `data`), the second the user's coin balance, and each further line a choice made on
// the screen: a part code to add ("a1", or "a1 both" to repair and paint), "-a1" to drop the
// part, "coins" or "nocoins", "table" to take the price table again as a new series does.
// The coins never take the amount to 0 or below, and part codes read back as they were.
#include "fuzz/FuzzInput.h"
#include "services/SprayOrderAmount.h"

#include <QJsonDocument>

#include <cstdlib>

namespace {

std::optional<VMSprayPartCode> partOf(const QString &text)
{
    const std::optional<VMSprayPartCode> code = sprayPartCodeFromText(text);
    if (code && sprayPartCodeText(*code) != text)
        std::abort();
    return code;
}

void apply(SprayOrderAmount &amount, const VMSprayPriceTable &table, const QString &choice)
{
    if (choice == QLatin1String("coins") || choice == QLatin1String("nocoins")) {
        amount.setCoinsChosen(choice == QLatin1String("coins"));
    } else if (choice == QLatin1String("table")) {
        amount.setPriceTable(table);
    } else if (choice.startsWith(u'-')) {
        if (const auto code = partOf(choice.mid(1)))
            amount.removeServices(*code);
    } else {
        const QStringList words = choice.split(u' ');
        if (const auto code = partOf(words.value(0))) {
            amount.addService(
                *code, words.value(1) == QLatin1String("both") ? VMSprayWork::RepairAndPaint : VMSprayWork::Paint);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<QByteArray> lines = FuzzInput::lines(data, size, 64);
    const QJsonObject reply = QJsonDocument::fromJson(lines.value(0)).object();
    const VMSprayPriceTable table = VMSprayPriceTable::fromData(
        reply.contains(QStringLiteral("data")) ? reply.value(QStringLiteral("data")) : reply);
    SprayOrderAmount amount;
    amount.setPriceTable(table);
    amount.setUserGoldNumber(lines.value(1).toLongLong());
    for (qsizetype i = 2; i < lines.size(); ++i) {
        apply(amount, table, QString::fromUtf8(lines.at(i)));
        const qint64 total = amount.servicesTotalFen();
        if (amount.services().size() > SprayOrderAmount::maximumServices || total < 0 || amount.goldNum() < 0
            || amount.goldNum() > amount.userGoldNumber() || amount.amountFen() > total || amount.amountFen() < 0)
            std::abort();
    }
    table.seriesLevelId();
    return 0;
}
