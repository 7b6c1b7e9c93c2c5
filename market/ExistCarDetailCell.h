#pragma once

#include "core/lists/ListRowCell.h"

#include <QString>
#include <QWidget>

class QLabel;

// The row of one dealer's stock car on a white card: dealer, commission, colour and
// offer price. It keeps the values of the car it shows, which the order form reads
// when the row is chosen; a table reuses it for the stock cars that scroll by.
class ExistCarDetailCell : public QWidget, public ListRowCell
{
    Q_OBJECT
public:
    explicit ExistCarDetailCell(QWidget *parent = nullptr);

    void showRow(const ListRow &row) override;

    QString carId() const { return m_carId; }
    QString merchantName() const { return m_merchantName; }
    QString commission() const { return m_commission; }
    QString minPrice() const { return m_minPrice; }
    QString carColorId() const { return m_carColorId; }
    QString carColorname() const { return m_carColorname; }

    QLabel *storeNameLabel() const { return m_storeNameLabel; }
    QLabel *feeLabel() const { return m_feeLabel; }
    QWidget *carColorView() const { return m_carColorView; }
    QLabel *carColorNameLabel() const { return m_carColorNameLabel; }
    QLabel *priceInfoLabel() const { return m_priceInfoLabel; }

private:
    QString m_carId;
    QString m_merchantName;
    QString m_commission;
    QString m_minPrice;
    QString m_carColorId;
    QString m_carColorname;
    QLabel *m_storeNameLabel = nullptr;
    QLabel *m_feeLabel = nullptr;
    QWidget *m_carColorView = nullptr;
    QLabel *m_carColorNameLabel = nullptr;
    QLabel *m_priceInfoLabel = nullptr;
};
