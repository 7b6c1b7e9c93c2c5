#pragma once

#include "core/lists/PurchaseOrderRow.h"
#include "market/OrderDetailSection.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// What one row of the user's bookings and purchase orders shows, read from one order
// of an `appointmentOrderList` reply: the car's summary in a fixed top part of 110
// points, then an intention section for a used car the buyer only described and a
// merchant section when the order names a store. Missing or unknown values show as
// empty texts. The brokerage rows (VMManagerOrderRow) share its parts.
struct VMOrderToBuyRow : PurchaseOrderRow
{
    enum class Picture { None, Url, Default };
    static constexpr double topHeight = 110;

    QString createTime;
    QString carTypeText;  // "新车" or "二手车"
    QString payStateText; // " 找车 " …
    QString payTypeText;  // "全款" or "贷款"
    QString carBrand;
    QString carModel;
    QString price;
    QString commission; // brokerage rows only
    QString cardDate;
    QString miles;
    bool cardDateHidden = false;
    bool milesHidden = false;
    Picture picture = Picture::None;
    QString carPicUrl;
    QColor carColor; // invalid: a clear swatch
    QString carColorName;
    QList<OrderDetailSection> sections;
    double height = topHeight + 10;

    double cellHeight() const override { return height; }
    QString cellKind() const override;
    bool isBrokerage() const override { return false; }

    static VMOrderToBuyRow fromRecord(const QJsonObject &record);

    // The parts both kinds of order rows read alike.
    void readCommonValues(const QJsonObject &record);
    // "车龄区间", "里程区间" and "价格区间" of an intention order, from `top`.
    static OrderDetailSection intentionSection(const QJsonObject &record, double top, bool lastLineShown);
    // A number or a numeric text; none otherwise.
    static std::optional<double> number(const QJsonValue &value);
    // The store and the merchant's contact, when `carStoreBean` holds anything; at `top`.
    static std::optional<OrderDetailSection> merchantSection(const QJsonObject &record, double top);
};
