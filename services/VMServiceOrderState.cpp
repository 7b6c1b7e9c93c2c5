/*
 * Maps an order state number to its label and to how the row ends; an absent or unlisted state
 * gives an empty label and the QR-code ending.
 */
#include "services/VMServiceOrderState.h"

using namespace Qt::StringLiterals;

namespace VMServiceOrderState {

QString text(std::optional<qint64> state)
{
    if (!state)
        return {};
    switch (*state) {
    case -1:
        return u"未付款"_s;
    case 0:
        return u"等待服务"_s;
    case 1:
        return u"已被接单"_s;
    case 2:
        return u"正在处理"_s;
    case 3:
        return u"订单完结"_s;
    case 4:
        return u"评价结束"_s;
    default:
        return {};
    }
}

Ending ending(std::optional<qint64> state)
{
    // An empty optional compares unequal to 3 and 4, so it falls through to QRCode.
    if (state == 3)
        return Ending::Appraisal;
    if (state == 4)
        return Ending::Nothing;
    return Ending::QRCode;
}

} // namespace VMServiceOrderState
