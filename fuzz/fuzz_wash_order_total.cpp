// A car-wash order's amount from a `washServiceList` reply: every service alone and all of
// them together, with and without coins, against a balance the input names (`goldNum`
// beside `data`). The coins never pay more than the order, the allowance or the balance.
#include "fuzz/FuzzInput.h"
#include "services/VMWashOrderTotal.h"

#include <cstdlib>

namespace {

void check(const QList<VMWashServiceRow> &chosen, qint64 balance)
{
    for (const bool coins : {false, true}) {
        const VMWashOrderTotal total = VMWashOrderTotal::forChoices(chosen, coins, balance);
        if (total.amountFen < 0 || total.amountFen > total.servicesFen || total.goldNum < 0
            || total.goldNum > total.maxGoldNumber || (total.goldNum > 0 && total.goldNum > balance)
            || (!coins && total.goldNum != 0))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonObject reply = FuzzInput::reply(data, size);
    const QList<VMWashServiceRow> services = VMWashServiceRow::rowsFromReply(reply);
    const qint64 balance = reply.value(QStringLiteral("goldNum")).toInteger();
    for (const VMWashServiceRow &service : services) {
        if (service.priceFen < 0 || service.goldNumber < 0)
            std::abort();
        check({service}, balance);
    }
    check(services, balance);
    return 0;
}
