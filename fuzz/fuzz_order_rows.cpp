// The user's order, quote and published-car lists: a page reply read by each of their
// reformers, and what a tap on every row leads to in each kind of list.
#include "fuzz/FuzzInput.h"
#include "market/VMManagerOrderCellReformer.h"
#include "market/VMOrderToBuyCellReformer.h"
#include "market/VMQuotePriceCellReformer.h"
#include "selling/VMUploadCarCellReformer.h"
#include "usercentre/UserOrderRowAction.h"

#include <cstdlib>

namespace {

using ListAction = UserOrderListConfiguration::RowAction;

void tapEveryWay(const ListRow &row)
{
    const UserOrderRowFacts facts = UserOrderRowFacts::fromRow(row);
    for (const ListAction list : {ListAction::None, ListAction::Appointment, ListAction::Brokerage,
                                  ListAction::PublishedCar, ListAction::Favourite, ListAction::QuoteChoice}) {
        const UserOrderRowAction action = UserOrderRowAction::forRow(list, facts);
        // A deposit is paid only of a positive whole amount.
        if (action.kind == UserOrderRowAction::Kind::Deposit && !action.amount.isEmpty()) {
            bool whole = false;
            action.amount.toLongLong(&whole);
            if (!whole)
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonObject reply = FuzzInput::reply(data, size);
    const VMOrderToBuyCellReformer orders;
    const VMManagerOrderCellReformer brokerage;
    const VMQuotePriceCellReformer quotes;
    const VMUploadCarCellReformer published;
    for (const VMBaseReformer *reformer :
         std::initializer_list<const VMBaseReformer *>{&orders, &brokerage, &quotes, &published}) {
        for (const auto &row : reformer->reformData(reply)) {
            row->cellHeight();
            row->cellKind();
            tapEveryWay(*row);
        }
    }
    return 0;
}
