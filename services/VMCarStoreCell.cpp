/*
 * Builds the store row once, with fixed positions, then showRow fills it from a VMCarStoreRow and
 * moves the rating and distance under an address whose height the row has already measured. The
 * white card behind the row is rebuilt by placeCard only when the needed height changes, and is
 * kept below the other children. The chosen-store mark is a small square inside a fixed ring,
 * coloured by setStoreSelected.
 */
#include "services/VMCarStoreCell.h"

#include "platform/widgets/ImageView.h"
#include "platform/widgets/ViewStyle.h"
#include "services/VMCarStoreRow.h"
#include "ui/CellLabel.h"
#include "ui/ListRowCard.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UIView+changeOrigin.h"
#include "ui/VMControlsFactory.h"

#include <QFrame>
#include <QLabel>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

constexpr int cardHeight = 80;
constexpr int rowWidth = VMCarStoreRow::rowWidth;

} // namespace

VMCarStoreCell::VMCarStoreCell(QWidget *parent)
    : QWidget(parent)
{
    awakeFromNib();
}

void VMCarStoreCell::awakeFromNib()
{
    // The start height is the 80-point card plus 5 above and 5 below it, as placeCard puts the
    // card at y 5.
    resize(rowWidth, cardHeight + 10);
    m_bgImgView = new ImageView(this);
    m_bgImgView->setGeometry(rect());
    m_bgImgView->hide();

    // The card is placed before the labels exist; later children are stacked over it.
    placeCard(cardHeight);

    m_storeImage = new ImageView(this);
    m_storeImage->setObjectName(u"storeImage"_s);
    m_storeImage->setContentMode(ImageView::ContentMode::AspectFill);
    m_storeImage->setGeometry(16, 12, 84, 66);

    const int textLeft = VMCarStoreRow::textLeft;
    m_storeName = cellLabel(this, u"storeName"_s, QRect(), 15, UIColor::textColor());
    // The name stops 48 points short of the right edge, leaving room for the ring at rowWidth -
    // 40.
    m_storeName->setGeometry(textLeft, 10, rowWidth - textLeft - 48, 22);

    // A ring around the mark shows where the choice goes while the store is not chosen.
    auto *ring = new QFrame(this);
    ring->setFrameStyle(QFrame::Box | QFrame::Plain);
    ring->setGeometry(rowWidth - 40, 11, 20, 20);
    ViewStyle::setTextColor(ring, UIColor::shadowColor());
    m_selectedMark = new QWidget(this);
    m_selectedMark->setObjectName(u"selectedMark"_s);
    // The mark sits 3 points inside the 20-point ring on each side: the ring spans 11 to 31, the
    // mark 14 to 28.
    m_selectedMark->setGeometry(rowWidth - 37, 14, 14, 14);
    ViewStyle::setBackgroundColor(m_selectedMark, Qt::transparent);

    m_storeAdress =
        cellLabel(this, u"storeAdress"_s, QRect(), VMCarStoreRow::addressFontSize, UIColor::secondaryTextColor());
    m_storeAdress->setWordWrap(true);
    m_storeAdress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Until a row is shown, the address is one line high, measured as the row measures an empty
    // address.
    m_storeAdress->setGeometry(textLeft, VMCarStoreRow::addressTop, VMCarStoreRow::addressWidth,
                               VMCarStoreRow::addressHeightFor(QString()));

    m_highPriseRateLabel = cellLabel(this, u"highPriseRateLabel"_s, QRect(), 12, UIColor::themeColor());
    m_distanceLabel = cellLabel(this, u"distanceLabel"_s, QRect(), 12, UIColor::secondaryTextColor());
    m_distanceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void VMCarStoreCell::showRow(const ListRow &listRow)
{
    // A row of any other kind is ignored and the cell keeps what it showed.
    const auto *store = dynamic_cast<const VMCarStoreRow *>(&listRow);
    if (!store)
        return;
    const VMCarStoreRow &row = *store;
    m_storeID = row.storeID;
    m_cellHeight = row.cellHeight();
    m_storeImage->setImageWithURL(QUrl(row.carStoreImage));
    m_storeName->setText(row.storeName);
    m_storeAdress->setText(row.storeAdress);
    m_highPriseRateLabel->setText(row.highPraiseRate);
    m_distanceLabel->setText(row.distance);

    // The address takes the lines it needs; rating and distance sit under it.
    const int textLeft = VMCarStoreRow::textLeft;
    m_storeAdress->setGeometry(textLeft, VMCarStoreRow::addressTop, VMCarStoreRow::addressWidth, row.addressHeight);
    const int detailTop = row.detailTop();
    m_highPriseRateLabel->setGeometry(textLeft, detailTop, 120, VMCarStoreRow::detailHeight);
    // The distance label ends 24 points inside the row's right edge, right-aligned.
    m_distanceLabel->setGeometry(rowWidth - 24 - 120, detailTop, 120, VMCarStoreRow::detailHeight);
    // The row's height is a double; the widget takes it rounded to whole points.
    const int height = qRound(row.cellHeight());
    resize(rowWidth, height);
    m_bgImgView->setGeometry(rect());
    // A wrapped address makes the card taller, so the row never spills out of it.
    const int card = qMax(cardHeight, height - 10);
    // placeCard deletes and recreates the card, so it runs only when the height really differs.
    if (m_card->height() != card)
        placeCard(card);
    setStoreSelected(row.storeSelected);
}

void VMCarStoreCell::placeCard(int height)
{
    // On the first call the pointer is null and the delete does nothing.
    delete m_card;
    m_card = VMControlsFactory::backGroundViewWithHeight(height);
    m_card->setParent(this);
    changeOriginY(m_card, 5);
    ListRowCard::keepInsideScreen(m_card);
    m_card->show();
    // A card rebuilt from showRow would otherwise be stacked over the labels and picture made
    // earlier.
    m_card->lower();
}

void VMCarStoreCell::setStoreSelected(bool selected)
{
    m_storeSelected = selected;
    ViewStyle::setBackgroundColor(m_selectedMark, selected ? UIColor::navigationbarColor() : QColor(Qt::transparent));
}
