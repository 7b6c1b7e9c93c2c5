// A car-list (or favourites) reply turned into car rows.
#include "fuzz/FuzzInput.h"
#include "market/VMCarListReformer.h"
#include "market/VMCarListRow.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Every row the reformer returns is read as a car row, and its brand and series text is built
    // from it.
    const ListRows rows = VMCarListReformer().reformData(FuzzInput::reply(data, size));
    for (const auto &row : rows) {
        const auto *car = listRowAs<VMCarListRow>(row);
        VMCarListRow::brandAndSeriesText(car->carBrand, car->carModel);
    }
    return 0;
}
