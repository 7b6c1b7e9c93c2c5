/*
 * Names a published car's order state for its row; -1 and 0 share one label, and unknown or
 * missing states give empty text.
 */
#include "selling/VMUploadCarOrderState.h"

using namespace Qt::StringLiterals;

namespace VMUploadCarOrderState {

QString text(std::optional<qint64> state)
{
    if (!state)
        return {};
    switch (*state) {
    case -1:
    case 0:
        return u"等待报价"_s;
    case 1:
        return u"反馈报价"_s;
    case Sold:
        return u"订单完成"_s;
    default:
        return {};
    }
}

} // namespace VMUploadCarOrderState
