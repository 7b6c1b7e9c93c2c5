// The coin page's records: a `goldConsumptionLog` page read into spending rows and a
// `memberInfo` reply into earning rows, each earning row's share of the line and its texts.
#include "fuzz/FuzzInput.h"
#include "usercentre/VMVirtualCoinConsumeCellReformer.h"
#include "usercentre/VMVirtualCoinIncreaseCellReformer.h"
#include "usercentre/VMVirtualCoinIncreaseRow.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonObject reply = FuzzInput::reply(data, size);
    VMVirtualCoinConsumeCellReformer().reformData(reply);
    for (const auto &row : VMVirtualCoinIncreaseCellReformer().reformData(reply)) {
        const auto *earning = listRowAs<VMVirtualCoinIncreaseRow>(row);
        const double share = earning->share();
        if (!(share >= 0 && share <= 1) || !std::isfinite(earning->bubbleX(355)))
            std::abort();
        earning->timesText();
        earning->coinsText();
    }
    return 0;
}
