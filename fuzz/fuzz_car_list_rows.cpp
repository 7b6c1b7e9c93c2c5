// A car-list (or favourites) reply turned into car rows.
#include "fuzz/FuzzInput.h"
#include "market/VMCarListRow.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<VMCarListRow> rows = VMCarListRow::rowsFromReply(FuzzInput::reply(data, size));
    for (const VMCarListRow &row : rows)
        VMCarListRow::brandAndSeriesText(row.carBrand, row.carModel);
    return 0;
}
