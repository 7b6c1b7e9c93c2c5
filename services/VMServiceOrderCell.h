#pragma once

#include "core/lists/ListRowCell.h"
#include "services/VMServiceOrderRow.h"

#include <QList>
#include <QWidget>

class ImageView;
class QLabel;
class QPushButton;

// The card of one car-wash or body-repair order: creation time and state, the store,
// one line per item, the count and amount, and the ending of its state: the order's QR
// code, the two appraisal buttons, or nothing. The buttons post "appraiseGood" and
// "appraiseNormal" with this cell as the object, so the list whose table holds the cell
// knows the appraisal is one of its rows'.
class VMServiceOrderCell : public QWidget, public ListRowCell
{
    Q_OBJECT
public:
    static const QString appraiseGoodNotification;
    static const QString appraiseNormalNotification;

    // Shows a service-order row (VMServiceOrderRow) in place of what the cell showed.
    void showRow(const ListRow &row) override;

    QWidget *backGroundView() const { return m_backGroundView; }
    QLabel *createDate() const { return m_createDate; }
    QLabel *payStateLabel() const { return m_payStateLabel; }
    ImageView *storeImgView() const { return m_storeImgView; }
    QLabel *storeNameLabel() const { return m_storeNameLabel; }
    QLabel *storeAdderssLabel() const { return m_storeAdderssLabel; }
    QLabel *storePriseLable() const { return m_storePriseLable; }
    QLabel *storeDistanceLabel() const { return m_storeDistanceLabel; }
    QLabel *serviceCountLabel() const { return m_serviceCountLabel; }
    QLabel *markLabel() const { return m_markLabel; }
    ImageView *qrCodeImageView() const { return m_qrCodeImageView; }
    // The item lines, in order: singelServiceDetail for a wash, singelPicedService for a spray.
    const QList<QWidget *> &itemLines() const { return m_itemLines; }
    QPushButton *normalButton() const { return m_normalButton; }
    QPushButton *goodButton() const { return m_goodButton; }
    // The order shown now.
    const VMServiceOrderRow &row() const { return m_row; }

    void appraiseGood();
    void appraiseNormal();

protected:
    explicit VMServiceOrderCell(VMServiceOrderRow::Kind kind, QWidget *parent = nullptr);

private:
    QWidget *makeItemLine(const VMServiceOrderRow::Item &item) const;
    void appraise(bool good);

    VMServiceOrderRow::Kind m_kind;
    VMServiceOrderRow m_row;
    QWidget *m_backGroundView = nullptr;
    QLabel *m_createDate = nullptr;
    QLabel *m_payStateLabel = nullptr;
    ImageView *m_storeImgView = nullptr;
    QLabel *m_storeNameLabel = nullptr;
    QLabel *m_storeAdderssLabel = nullptr;
    QLabel *m_storePriseLable = nullptr;
    QLabel *m_storeDistanceLabel = nullptr;
    QLabel *m_serviceCountLabel = nullptr;
    QLabel *m_markLabel = nullptr;
    ImageView *m_qrCodeImageView = nullptr;
    QWidget *m_lineView = nullptr;
    QWidget *m_line1View = nullptr;
    QList<QWidget *> m_itemLines;
    QPushButton *m_normalButton = nullptr;
    QPushButton *m_goodButton = nullptr;
};
