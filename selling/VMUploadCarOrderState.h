#pragma once

#include <QString>

#include <optional>

// The state of a car the user published for sale, as its row names it.
namespace VMUploadCarOrderState {

enum : qint64 { Sold = 2 };

// -1 and 0 "等待报价", 1 "反馈报价", 2 "订单完成"; empty for any other state or none.
QString text(std::optional<qint64> state);

} // namespace VMUploadCarOrderState
