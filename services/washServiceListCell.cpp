/*
 * Builds a fixed-size row for one wash service and fills it from a VMWashServiceRow. The
 * constructor lays out every child once through awakeFromNib: a hidden background image, a card
 * set 5 down and pushed to the back, a ring with a mark inside, and the labels. showRow then
 * copies one row's texts, shows or hides the coin text, re-measures the description to fit before
 * the next label, and paints the mark through setServiceSelected.
 */
#include "services/washServiceListCell.h"

#include "platform/widgets/ImageView.h"
#include "platform/widgets/TruncatingLabel.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "services/VMWashServiceRow.h"
#include "ui/CellLabel.h"
#include "ui/ListRowCard.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UIView+changeOrigin.h"
#include "ui/VMControlsFactory.h"

#include <QFrame>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

constexpr int rowWidth = Window::Width;
constexpr int cardHeight = 50;
constexpr int descriptionLeft = 52;
// Space kept between the end of the description and the label that follows it.
constexpr int descriptionGap = 4;

} // namespace

washServiceListCell::washServiceListCell(QWidget *parent)
    : QWidget(parent)
{
    awakeFromNib();
}

void washServiceListCell::awakeFromNib()
{
    // The height comes from VMWashServiceRow::rowHeight, so the cell fills exactly the height the
    // table gives that row.
    resize(rowWidth, int(VMWashServiceRow::rowHeight));
    m_bgImgView = new ImageView(this);
    m_bgImgView->setGeometry(rect());
    m_bgImgView->hide();

    QWidget *card = VMControlsFactory::backGroundViewWithHeight(cardHeight);
    card->setParent(this);
    changeOriginY(card, 5);
    ListRowCard::keepInsideScreen(card);
    // Sent to the bottom of the stacking order, even below the background image, so the ring, mark
    // and labels draw over the card.
    card->lower();

    // A ring around the mark shows where the choice goes while the service is not chosen.
    auto *ring = new QFrame(this);
    ring->setFrameStyle(QFrame::Box | QFrame::Plain);
    ring->setGeometry(20, 20, 20, 20);
    ViewStyle::setTextColor(ring, UIColor::shadowColor());
    m_selectedMarkView = new QWidget(this);
    m_selectedMarkView->setObjectName(u"selectedMarkView"_s);
    // The 14 by 14 mark sits centred in the 20 by 20 ring at (20, 20): 23 minus 20 leaves 3 on
    // each side, since 23 + 14 + 3 = 40.
    m_selectedMarkView->setGeometry(23, 23, 14, 14);
    ViewStyle::setBackgroundColor(m_selectedMarkView, Qt::transparent);

    const QColor text = UIColor::textColor();
    m_serviceName = cellLabel(this, u"serviceName"_s, {52, 9, 150, 20}, 15, text);
    m_serviceDescrition = truncatingCellLabel(this, u"serviceDescrition"_s, {descriptionLeft, 31, 148, 18}, 11,
                                              UIColor::secondaryTextColor());
    m_goldToMoneyLabel = cellLabel(this, u"goldToMoneyLabel"_s, {204, 31, 100, 18}, 11, UIColor::themeColor());
    m_servicePrice = cellLabel(this, u"servicePrice"_s, {280, 9, 78, 20}, 16, UIColor::priceColor());
    m_servicePrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_serviceOriginalPrice =
        cellLabel(this, u"serviceOriginalPrice"_s, {304, 31, 54, 18}, 11, UIColor::secondaryTextColor());
    m_serviceOriginalPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont struck = m_serviceOriginalPrice->font();
    struck.setStrikeOut(true);
    m_serviceOriginalPrice->setFont(struck);
}

void washServiceListCell::showRow(const ListRow &listRow)
{
    // A row of any other kind leaves the cell showing what it showed before.
    const auto *row = dynamic_cast<const VMWashServiceRow *>(&listRow);
    if (!row)
        return;
    m_serviceNo = row->serviceNo;
    m_goldNumber = row->goldNumber;
    m_serviceName->setText(row->serviceName);
    m_serviceDescrition->setText(row->serviceDescrition);
    m_servicePrice->setText(row->servicePrice);
    m_serviceOriginalPrice->setText(row->serviceOriginalPrice);
    m_goldToMoneyLabel->setText(row->goldToMoneyText);
    m_goldToMoneyLabel->setHidden(row->goldToMoneyHidden);
    // The description ends, cut with "…" when too long, before the coin text or the list price.
    const int end = (row->goldToMoneyHidden ? m_serviceOriginalPrice->x() : m_goldToMoneyLabel->x()) - descriptionGap;
    m_serviceDescrition->resize(end - descriptionLeft, m_serviceDescrition->height());
    setServiceSelected(row->serviceSelected);
}

void washServiceListCell::setServiceSelected(bool selected)
{
    // Kept so that serviceSelected() reports the last state painted.
    m_serviceSelected = selected;
    ViewStyle::setBackgroundColor(m_selectedMarkView,
                                  selected ? UIColor::navigationbarColor() : QColor(Qt::transparent));
}
