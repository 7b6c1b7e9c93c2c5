/*
 * Declares a list cell that draws one booking or purchase-order row. It shows the car summary on a
 * card, then the row's detail sections. The list calls showRow with a plain ListRow, and
 * showOrderRow fills the widgets from the concrete VMOrderToBuyRow. Every child widget pointer
 * starts null. Most of them are exposed through non-owning accessors so callers can reach the
 * parts without owning them.
 */
#pragma once

#include "core/lists/ListRowCell.h"
#include "market/OrderDetailSectionViews.h"

#include <QWidget>

class ImageView;
class QLabel;
struct VMOrderToBuyRow;

// The cell of a booking or purchase order (VMOrderToBuyRow): the car's summary on a
// card, then the row's sections. A list shows the order rows that scroll by in it.
class VMOrderToBuyCell : public QWidget, public ListRowCell
{
    Q_OBJECT
public:
    explicit VMOrderToBuyCell(QWidget *parent = nullptr);

    void showRow(const ListRow &row) override;

    QLabel *createTimeLabel() const { return m_createTimeLabel; }
    QLabel *carTypeLabel() const { return m_carTypeLabel; }
    QLabel *payStateLabel() const { return m_payStateLabel; }
    QLabel *payTypeLabel() const { return m_payTypeLabel; }
    ImageView *carImageView() const { return m_carImageView; }
    QLabel *carBrandLabel() const { return m_carBrandLabel; }
    QLabel *priceLabel() const { return m_priceLabel; }
    QLabel *carModelLabel() const { return m_carModelLabel; }
    QLabel *cardDateLabel() const { return m_cardDateLabel; }
    QLabel *milesLabel() const { return m_milesLabel; }
    QWidget *carColorView() const { return m_carColorView; }
    QLabel *carColorLabel() const { return m_carColorLabel; }
    QWidget *backGroundView() const { return m_backGroundView; }
    // Returned by const reference because the section views are held by value inside the cell, so
    // the reference stays valid only as long as the cell.
    const OrderDetailSectionViews &sections() const { return m_sections; }

protected:
    // Fills the card and the sections from the concrete order row, as opposed to showRow, which
    // receives the list's generic row type.
    void showOrderRow(const VMOrderToBuyRow &row);

private:
    QWidget *m_backGroundView = nullptr;
    QLabel *m_createTimeLabel = nullptr;
    QLabel *m_carTypeLabel = nullptr;
    QLabel *m_payStateLabel = nullptr;
    QLabel *m_payTypeLabel = nullptr;
    // The separator under the header line has no accessor, unlike the other child widgets.
    QWidget *m_line1View = nullptr;
    ImageView *m_carImageView = nullptr;
    QLabel *m_carBrandLabel = nullptr;
    QLabel *m_priceLabel = nullptr;
    QLabel *m_carModelLabel = nullptr;
    QLabel *m_cardDateLabel = nullptr;
    QLabel *m_milesLabel = nullptr;
    QWidget *m_carColorView = nullptr;
    QLabel *m_carColorLabel = nullptr;
    // Held by value rather than as a pointer, so it lives and dies with the cell.
    OrderDetailSectionViews m_sections;
};
