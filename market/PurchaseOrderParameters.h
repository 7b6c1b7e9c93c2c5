#pragma once

#include <QJsonObject>
#include <QString>

// The request parameters of the purchase-order forms, with the kinds the server reads.
namespace PurchaseOrderParameters {

// What both forms send: model, series and brand ids, the customer, colours and price.
QJsonObject customerDefaults();
// The used-car form adds its wished ranges, as the texts of the first segments.
QJsonObject usedCarDefaults();
// The wished ranges as numbers, from the selected segment of each control (0 to 2);
// 999 stands for the open upper end.
QJsonObject rangesBySegment(int ageSegment, int milesSegment, int priceSegment);
// The deposit of a car of series level `level`: level × 1000 yuan, "%.2f".
QString depositAmount(qint64 level);

} // namespace PurchaseOrderParameters
