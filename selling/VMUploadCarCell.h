#pragma once

#include "core/lists/ListRowCell.h"

#include <QList>
#include <QWidget>

class ImageView;
class QLabel;
class singelServiceDetail;

// The row of one car the user published: publication time and state, photo, brand and
// series, model, asking price, registration date and mileage; a sold car adds the
// merchant who bought it (store, address, contact, telephone) and is taller.
class VMUploadCarCell : public QWidget, public ListRowCell
{
    Q_OBJECT
public:
    explicit VMUploadCarCell(QWidget *parent = nullptr);

    // Shows a published-car row (VMUploadCarRow) in place of what the cell showed.
    void showRow(const ListRow &row) override;

    QWidget *backGroundView() const { return m_backGroundView; }
    QLabel *createTimeLabel() const { return m_createTimeLabel; }
    QLabel *payStateLabel() const { return m_payStateLabel; }
    ImageView *carImageView() const { return m_carImageView; }
    QLabel *carBrandLabel() const { return m_carBrandLabel; }
    QLabel *carModelLabel() const { return m_carModelLabel; }
    QLabel *priceLabel() const { return m_priceLabel; }
    QLabel *cardDateLabel() const { return m_cardDateLabel; }
    QLabel *milesLabel() const { return m_milesLabel; }
    // The merchant panel: shown for a sold car only.
    QWidget *merchantPanel() const { return m_merchantPanel; }
    // Store name, address, contact and telephone, in that order.
    const QList<singelServiceDetail *> &merchantRows() const { return m_merchantRows; }

private:
    void buildMerchantPanel();

    QWidget *m_backGroundView = nullptr;
    QLabel *m_createTimeLabel = nullptr;
    QLabel *m_payStateLabel = nullptr;
    ImageView *m_carImageView = nullptr;
    QLabel *m_carBrandLabel = nullptr;
    QLabel *m_carModelLabel = nullptr;
    QLabel *m_priceLabel = nullptr;
    QLabel *m_cardDateLabel = nullptr;
    QLabel *m_milesLabel = nullptr;
    QWidget *m_line1View = nullptr;
    QWidget *m_merchantPanel = nullptr;
    QList<singelServiceDetail *> m_merchantRows;
};
