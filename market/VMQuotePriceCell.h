/*
 * Declares the quote cell. The list hands it rows through showRow, which passes only
 * VMQuotePriceRow rows on to the private showQuote. The child widgets are created once by the
 * constructor and exposed through non-owning accessors; the card background, both separators and
 * the memo area have none. eventFilter is overridden to catch mouse presses on the explanation
 * text.
 */
#pragma once

#include "core/lists/ListRowCell.h"

#include <QWidget>

class ImageView;
class QLabel;
class QTextEdit;
class singelServiceDetail;
struct VMQuotePriceRow;

// The cell of a dealer's quote (VMQuotePriceRow): the store on a card, then the price,
// the commission when there is one, the dealer's explanation and the contact.
class VMQuotePriceCell : public QWidget, public ListRowCell
{
    Q_OBJECT
public:
    explicit VMQuotePriceCell(QWidget *parent = nullptr);

    void showRow(const ListRow &row) override;

    QLabel *createDate() const { return m_createDate; }
    QLabel *payStateLabel() const { return m_payStateLabel; }
    ImageView *storeImgView() const { return m_storeImgView; }
    QLabel *storeNameLabel() const { return m_storeNameLabel; }
    QLabel *storeAdderssLabel() const { return m_storeAdderssLabel; }
    QLabel *storePriseLable() const { return m_storePriseLable; }
    singelServiceDetail *priceRow() const { return m_priceRow; }
    singelServiceDetail *commissionRow() const { return m_commissionRow; }
    QTextEdit *memoView() const { return m_memoView; }
    singelServiceDetail *contactRow() const { return m_contactRow; }
    singelServiceDetail *contactNoRow() const { return m_contactNoRow; }

protected:
    // Filters the explanation's viewport so that presses reach the row rather than the text box.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showQuote(const VMQuotePriceRow &row);

    QWidget *m_backGroundView = nullptr;
    QLabel *m_createDate = nullptr;
    QLabel *m_payStateLabel = nullptr;
    ImageView *m_storeImgView = nullptr;
    QLabel *m_storeNameLabel = nullptr;
    QLabel *m_storeAdderssLabel = nullptr;
    QLabel *m_storePriseLable = nullptr;
    QWidget *m_lineView = nullptr;
    QWidget *m_line1View = nullptr;
    singelServiceDetail *m_priceRow = nullptr;
    singelServiceDetail *m_commissionRow = nullptr;
    // Holds the explanation's title and text box, so one move repositions both.
    QWidget *m_memoArea = nullptr;
    QTextEdit *m_memoView = nullptr;
    singelServiceDetail *m_contactRow = nullptr;
    singelServiceDetail *m_contactNoRow = nullptr;
};
