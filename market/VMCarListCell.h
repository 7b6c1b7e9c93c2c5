#pragma once

#include "core/lists/ListRowCell.h"

#include <QJsonValue>
#include <QString>
#include <QWidget>

class ImageView;
class QLabel;
struct VMCarListRow;

// The row that shows one car: photo, brand and series, model, price, mileage,
// registration date, new or used, special-offer and bargaining marks, and the
// dealer's commission. List rows show a car record; the class constructors show the
// car of a purchase order. A list reuses one cell for the car rows that scroll by.
class VMCarListCell : public QWidget, public ListRowCell
{
    Q_OBJECT
public:
    static constexpr double listRowHeight = 90;
    static constexpr double stockCarRowHeight = 244;

    // The bare layout: every view at its place with its own caption, the commission hidden.
    explicit VMCarListCell(QWidget *parent = nullptr);

    // A list row, 90 high, showing `row`; the photo loads from its address.
    static VMCarListCell *cellWithRow(const VMCarListRow &row);
    // Shows a car row (VMCarListRow) in place of what the cell showed; the commission is hidden.
    void showRow(const ListRow &row) override;
    // An intention car: brand and series, model, the default picture; no car id.
    static VMCarListCell *cellWithBrandName(const QString &brandName, const QString &serialsName,
                                            const QString &modelName);
    // A model with its guide price shown as it is given.
    static VMCarListCell *cellWithBrandName(const QString &brandName, const QString &serialsName,
                                            const QString &modelName, const QJsonValue &guidePrice);
    // A dealer's stock car of a new-car brokerage order, 244 high, with colour, dealer,
    // offer price and suggested commission under the car.
    static VMCarListCell *managerOrderExistNewCarCellWithBrandName(
        const QString &brandName, const QString &serialsName, const QString &modelName, const QJsonValue &guidePrice,
        const QString &carId, const QJsonValue &commission, const QString &carColorId, const QString &carColorname,
        const QString &merchantName, const QJsonValue &minPrice);

    // A new row with this one's car, photo and texts, its commission shown, on a card;
    // its height is left to whoever shows it. The caller owns it.
    VMCarListCell *copy() const;

    QString carId() const { return m_carId; }
    void setCarId(const QString &carId) { m_carId = carId; }
    QJsonValue commissionPrice() const { return m_commissionPrice; }
    void setCommissionPrice(const QJsonValue &commissionPrice) { m_commissionPrice = commissionPrice; }
    double cellHeight() const { return m_cellHeight; }
    void setCellHeight(double cellHeight) { m_cellHeight = cellHeight; }

    QWidget *bgImg() const { return m_bgImg; }
    ImageView *carImage() const { return m_carImage; }
    QLabel *carBrand() const { return m_carBrand; }
    QLabel *carModel() const { return m_carModel; }
    QLabel *carPrice() const { return m_carPrice; }
    QLabel *miles() const { return m_miles; }
    QLabel *carCardDate() const { return m_carCardDate; }
    QLabel *carTypeLabel() const { return m_carTypeLabel; }
    QLabel *commissionLabel() const { return m_commissionLabel; }
    QLabel *priviousPriceLabel() const { return m_priviousPriceLabel; }
    QLabel *priviousPrice() const { return m_priviousPrice; }
    QLabel *priceLabel() const { return m_priceLabel; }
    QLabel *specialLabel() const { return m_specialLabel; }

private:
    void showCarRow(const VMCarListRow &row);
    static VMCarListCell *orderCarCell(const QString &brandName, const QString &serialsName, const QString &modelName);
    void addStockCarDetails(const QString &carColorname, const QString &merchantName, const QJsonValue &minPrice,
                            const QJsonValue &commission);

    QString m_carId;
    QJsonValue m_commissionPrice;
    double m_cellHeight = 0;
    QWidget *m_bgImg = nullptr;
    ImageView *m_carImage = nullptr;
    QLabel *m_carBrand = nullptr;
    QLabel *m_carModel = nullptr;
    QLabel *m_carPrice = nullptr;
    QLabel *m_miles = nullptr;
    QLabel *m_carCardDate = nullptr;
    QLabel *m_carTypeLabel = nullptr;
    QLabel *m_commissionLabel = nullptr;
    QLabel *m_priviousPriceLabel = nullptr;
    QLabel *m_priviousPrice = nullptr;
    QLabel *m_priceLabel = nullptr;
    QLabel *m_specialLabel = nullptr;
};
