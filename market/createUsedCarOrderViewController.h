#pragma once

#include "market/PurchaseOrderForm.h"

#include <QPointer>

#include "market/VMCarListCell.h"

// "二手车订单": with a car of the list, the customer, a deposit channel and the deposit
// paid once the order is made; with only a wanted model, its colours, the wished ranges of
// age, mileage and price and the customer. An intention order is the customer's own.
class createUsedCarOrderViewController : public PurchaseOrderForm
{
    Q_OBJECT
public:
    explicit createUsedCarOrderViewController(QWidget *parent = nullptr);
    ~createUsedCarOrderViewController() override;

    // The form shows its own copy of the row.
    void setIntentCarCell(const VMCarListCell *cell);
    VMCarListCell *intentCarCell() const { return m_intentCarCell.data(); }
    void setCarId(const QString &carId);
    QString carId() const { return m_carId; }
    void setLevel(qint64 level) { m_level = level; }
    qint64 level() const { return m_level; }
    // The form is for a car exactly when its row names one.
    bool isExistCar() const;

    SegmentedControl *ageRangeSeg() const { return m_ageRangeSeg; }
    SegmentedControl *milesRanegSeg() const { return m_milesRanegSeg; }
    SegmentedControl *priceRangeSeg() const { return m_priceRangeSeg; }

protected:
    void startRequests() override;
    void updateLayout() override;
    QString orderEndpoint() const override;
    QJsonObject orderParameters() const override;
    bool offersDeposit() const override { return isExistCar(); }
    qint64 depositLevel() const override { return m_level; }
    QString depositProductName() const override;
    bool showsServerRefusal() const override { return isExistCar(); }
    QString sectionTitle(int section) const override;

    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    QPointer<VMCarListCell> m_intentCarCell;
    QString m_carId;
    qint64 m_level = 0;
    SegmentedControl *m_ageRangeSeg = nullptr;
    SegmentedControl *m_milesRanegSeg = nullptr;
    SegmentedControl *m_priceRangeSeg = nullptr;
};
