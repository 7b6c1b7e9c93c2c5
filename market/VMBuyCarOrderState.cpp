/*
 * Maps the server's order-state codes to VMBuyCarOrderState and each state to the text its order
 * row shows. textOfCode chains the two, so an absent code and an unknown code both end as empty
 * text.
 */
#include "market/VMBuyCarOrderState.h"

using namespace Qt::StringLiterals;

namespace BuyCarOrderState {

std::optional<VMBuyCarOrderState> fromCode(qint64 code)
{
    // A code is accepted only when it equals one of the listed enumerators, so 21 or 0 gives none
    // rather than a cast to an undeclared value.
    for (VMBuyCarOrderState state :
         {VMBuyCarOrderStateFindCar, VMBuyCarOrderStateQuoted, VMBuyCarOrderStateUnpaid, VMBuyCarOrderStateAppointment,
          VMBuyCarOrderStatePayBalance, VMBuyCarOrderStateCollectDocuments, VMBuyCarOrderStateWaitLoan,
          VMBuyCarOrderStatePayDownPayment, VMBuyCarOrderStateHandOver, VMBuyCarOrderStateCompleted}) {
        // The int state is widened to qint64 for the comparison, so a large code such as 2^32 + 10
        // cannot wrap around to match 10.
        if (state == code)
            return state;
    }
    return std::nullopt;
}

QString text(VMBuyCarOrderState state)
{
    switch (state) {
    case VMBuyCarOrderStateFindCar:
        return u"找车"_s;
    case VMBuyCarOrderStateQuoted:
        return u"报价"_s;
    case VMBuyCarOrderStateUnpaid:
        return u"未付款"_s;
    case VMBuyCarOrderStateAppointment:
        return u"预约中"_s;
    case VMBuyCarOrderStatePayBalance:
        return u"付尾款"_s;
    case VMBuyCarOrderStateCollectDocuments:
        return u"收集资料"_s;
    case VMBuyCarOrderStateWaitLoan:
        return u"等待放款"_s;
    case VMBuyCarOrderStatePayDownPayment:
        return u"付首付"_s;
    case VMBuyCarOrderStateHandOver:
        return u"交车中"_s;
    case VMBuyCarOrderStateCompleted:
        return u"完成"_s;
    }
    // Reached only for a value outside the enumerators, for example one cast from an int; such a
    // value shows as empty text.
    return {};
}

QString textOfCode(std::optional<qint64> code)
{
    const std::optional<VMBuyCarOrderState> state = code ? fromCode(*code) : std::nullopt;
    return state ? text(*state) : QString();
}

} // namespace BuyCarOrderState
