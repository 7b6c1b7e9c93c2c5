#pragma once

#include <QString>

#include <optional>

// The state of a car-wash or body-repair order, and how its row ends: with the order's
// QR code until the order is completed, with the two appraisal buttons once it is, and
// with nothing after the appraisal.
namespace VMServiceOrderState {

enum class Ending { QRCode, Appraisal, Nothing };

// "未付款", "等待服务", "已被接单", "正在处理", "订单完结", "评价结束"; empty for any other state.
QString text(std::optional<qint64> state);
// A state not in the list, or none, ends with the QR code.
Ending ending(std::optional<qint64> state);

} // namespace VMServiceOrderState
