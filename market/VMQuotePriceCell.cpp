/*
 * Builds a fixed-layout quote cell once in the constructor, then moves and refills it for each
 * quote row shown. The top part, down to topHeight, never moves. Below it, showQuote stacks the
 * price row, the optional commission row, the explanation area and two contact rows with a running
 * offset, so their positions depend on hasCommission. An event filter on the explanation's
 * viewport hands mouse presses to the row and lets every other event through.
 */
#include "market/VMQuotePriceCell.h"

#include "market/VMQuotePriceRow.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/CellLabel.h"
#include "ui/UIColor+Velmora.h"
#include "ui/singelServiceDetail.h"

#include <QEvent>
#include <QLabel>
#include <QTextEdit>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

constexpr int inset = 8;
// Leaves an 8-point margin on each side of the window width.
constexpr int cardWidth = Window::Width - 2 * inset;
constexpr int lineHeight = 38;
// Includes the 38-point title line, so the text box gets the remaining 112 points.
constexpr int memoHeight = 150;

singelServiceDetail *lineRow(QWidget *cell, const QString &name)
{
    // Each row is parented to the cell but not laid out, so showQuote must move it; its width is
    // fixed at the card width.
    auto *row = new singelServiceDetail(cell);
    row->serviceNameLabel()->setText(name);
    row->resize(cardWidth, lineHeight);
    row->setShowLineView(true);
    return row;
}

QWidget *separator(QWidget *cell, const QString &name, int top)
{
    auto *line = new QWidget(cell);
    line->setObjectName(name);
    // Inset 16 points on each side and 1 point tall, filled with the line pattern image.
    line->setGeometry(16, top, Window::Width - 32, 1);
    Images::fillWithPattern(line, Images::imageNamed(u"Line.png"_s));
    return line;
}

} // namespace

VMQuotePriceCell::VMQuotePriceCell(QWidget *parent)
    : QWidget(parent)
{
    // Starts at the height without a commission; showQuote resizes the cell to each row's own
    // height.
    resize(Window::Width, int(VMQuotePriceRow::heightWithoutCommission));
    m_backGroundView = new QWidget(this);
    m_backGroundView->setObjectName(u"backGroundView"_s);
    ViewStyle::setBackgroundColor(m_backGroundView, Qt::white);

    // The fixed top: when and whether chosen, then the store with its picture and rating.
    const QColor text = UIColor::textColor();
    // All frames are absolute cell coordinates that must stay above topHeight, where the movable
    // rows begin.
    m_createDate = cellLabel(this, u"createDate"_s, {16, 10, 200, 18}, 12, UIColor::secondaryTextColor());
    m_payStateLabel = cellLabel(this, u"payStateLabel"_s, {258, 10, 100, 18}, 12, UIColor::themeColor());
    m_payStateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lineView = separator(this, u"lineView"_s, 34);
    m_storeImgView = new ImageView(this);
    m_storeImgView->setObjectName(u"storeImgView"_s);
    m_storeImgView->setContentMode(ImageView::ContentMode::AspectFill);
    m_storeImgView->setGeometry(16, 44, 80, 80);
    m_storeNameLabel = cellLabel(this, u"storeNameLabel"_s, {106, 46, 252, 20}, 15, text);
    m_storeAdderssLabel =
        cellLabel(this, u"storeAdderssLabel"_s, {106, 70, 252, 30}, 12, UIColor::secondaryTextColor());
    m_storeAdderssLabel->setWordWrap(true);
    m_storePriseLable = cellLabel(this, u"storePriseLable"_s, {106, 104, 252, 18}, 12, UIColor::themeColor());
    // Placed at 140 - 2 = 138, just above the price row, which starts at 140.
    m_line1View = separator(this, u"line1View"_s, int(VMQuotePriceRow::topHeight) - 2);

    m_priceRow = lineRow(this, u"报价"_s);
    m_commissionRow = lineRow(this, u"佣金"_s);
    m_memoArea = new QWidget(this);
    m_memoArea->setObjectName(u"memoArea"_s);
    // The title and the text box are children of memoArea, so moving memoArea in showQuote carries
    // both of them.
    auto *memoTitle = cellLabel(m_memoArea, u"memoTitle"_s, {inset, 0, cardWidth - 2 * inset, lineHeight}, 15, text);
    memoTitle->setText(u"报价说明"_s);
    m_memoView = new QTextEdit(m_memoArea);
    m_memoView->setObjectName(u"memoView"_s);
    m_memoView->setReadOnly(true);
    m_memoView->setFrameShape(QFrame::NoFrame);
    m_memoView->setFont(ViewStyle::systemFont(15));
    ViewStyle::setTextColor(m_memoView, text);
    m_memoView->setGeometry(inset, lineHeight, cardWidth - 2 * inset, memoHeight - lineHeight);
    // The text only shows the explanation: a tap on it is a tap on the row, while the
    // wheel still scrolls a long one.
    m_memoView->viewport()->installEventFilter(this);
    m_contactRow = lineRow(this, u"联系人"_s);
    m_contactNoRow = lineRow(this, u"联系人号码"_s);
}

bool VMQuotePriceCell::eventFilter(QObject *watched, QEvent *event)
{
    // Only the viewport is watched; every other object falls through to the base filter.
    if (watched == m_memoView->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // Ignored and kept from the text box, the press travels on up to the row.
            event->ignore();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VMQuotePriceCell::showRow(const ListRow &row)
{
    // Rows of any other type are ignored, so the previous content stays shown.
    if (const auto *quote = dynamic_cast<const VMQuotePriceRow *>(&row))
        showQuote(*quote);
}

void VMQuotePriceCell::showQuote(const VMQuotePriceRow &row)
{
    const int height = int(row.cellHeight());
    resize(Window::Width, height);
    // The white card is inset 5 points at the top and bottom; a height of 452 gives a 442-point
    // card.
    m_backGroundView->setGeometry(inset, 5, cardWidth, height - 10);
    m_createDate->setText(row.createDate);
    m_payStateLabel->setText(row.payState);
    // An empty URL clears the picture so that a reused cell shows no picture left from an earlier
    // quote.
    if (row.storeImageUrl.isEmpty())
        m_storeImgView->setImage({});
    else
        m_storeImgView->setImageWithURL(QUrl(row.storeImageUrl));
    m_storeNameLabel->setText(row.storeName);
    m_storeAdderssLabel->setText(row.storeAddress);
    m_storePriseLable->setText(row.storePraise);

    // Price, then the commission when the quote has one, then the explanation and the contact.
    int top = int(VMQuotePriceRow::topHeight);
    // Example with a commission: price at 140, commission at 178, explanation at 216, contact at
    // 366, number at 404, ending at 442. Without a commission each of the last three moves up by
    // 38, so everything ends at 404 inside the 414-point cell.
    m_priceRow->move(inset, top);
    m_priceRow->countLabel()->setText(row.price);
    top += lineHeight;
    // The commission text is set even when the row is hidden, so the label never keeps a stale
    // value.
    m_commissionRow->setVisible(row.hasCommission);
    m_commissionRow->countLabel()->setText(row.commission);
    if (row.hasCommission) {
        m_commissionRow->move(inset, top);
        top += lineHeight;
    }
    m_memoArea->setGeometry(inset, top, cardWidth, memoHeight);
    m_memoView->setPlainText(row.memo);
    top += memoHeight;
    m_contactRow->move(inset, top);
    m_contactRow->countLabel()->setText(row.contactName);
    m_contactNoRow->move(inset, top + lineHeight);
    m_contactNoRow->countLabel()->setText(row.contactNo);
}
