/*
 * Builds the car row widget and fills it. The constructor places a white card, the photo and the
 * labels at fixed spots, and every maker starts from that layout. showCarRow fills the labels from
 * a list row record and refits the title to the room left by the marks. The order makers go
 * through orderCarCell's bare layout, then show or hide what each kind of order car needs. copy
 * builds a new cell from what the source's labels already show, not from a row. Every maker
 * returns a new cell with no parent.
 */
#include "market/VMCarListCell.h"

#include "core/lists/ReplyValue.h"
#include "market/VMCarListRow.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/CellLabel.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UIView+changeOrigin.h"
#include "ui/VMControlsFactory.h"
#include "ui/singelServiceDetail.h"

#include <QLabel>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString guidePriceCaption = u"指导价"_s;
constexpr int titlePixelSize = 15;
constexpr int smallestTitlePixelSize = 12;
constexpr int modelPixelSize = 12;

// Shows `text` whole in the label's width: in a smaller type down to `smallest`
// points, and cut short with "…" when even that is too wide; the whole text is then
// the label's tool tip.
void fitText(QLabel *label, const QString &text, int largest, int smallest)
{
    QFont font = label->font();
    int size = largest;
    // Tries each size from `largest` down and stops at the first that fits. For a title (15 down
    // to 12), a text that first fits at 14 px keeps 14. If none fits, the loop ends at 12 without
    // testing it, and the eliding below cuts the text.
    for (; size > smallest; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= label->width())
            break;
    }
    font.setPixelSize(size);
    label->setFont(font);
    // The label's current width is the limit, so its geometry must be final before this call.
    // elidedText returns the text unchanged when it fits.
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, label->width());
    label->setText(shown);
    // A text that fits clears any tool tip left from an earlier row, since the cell is reused.
    label->setToolTip(shown == text ? QString() : text);
}

} // namespace

VMCarListCell::VMCarListCell(QWidget *parent)
    : QWidget(parent)
{
    // The height is the 90-point list row height; the stock car maker resizes it again.
    resize(Window::Width, int(listRowHeight));
    // A white card under the row, screen-wide at x 8 like every card of the app.
    m_bgImg = new QWidget(this);
    m_bgImg->setObjectName(u"bgImg"_s);
    ViewStyle::setBackgroundColor(m_bgImg, Qt::white);
    m_bgImg->setGeometry(8, 5, Window::Width, 80);

    m_carImage = new ImageView(this);
    m_carImage->setObjectName(u"carImage"_s);
    m_carImage->setContentMode(ImageView::ContentMode::AspectFill);
    m_carImage->setGeometry(16, 12, 88, 66);

    // Four lines: brand and marks, model, prices, then the second price and the car's use.
    const QColor text = UIColor::textColor();
    m_carBrand = cellLabel(this, u"carBrand"_s, {112, 8, 136, 20}, titlePixelSize, text);
    m_specialLabel = cellLabel(this, u"specialLabel"_s, {250, 9, 46, 18}, 11, UIColor::priceColor());
    m_carTypeLabel = cellLabel(this, u"carTypeLabel"_s, {300, 9, 56, 18}, 11, UIColor::navigationbarColor());
    m_carTypeLabel->setAlignment(Qt::AlignCenter);
    m_carModel = cellLabel(this, u"carModel"_s, {112, 29, 244, 16}, modelPixelSize, UIColor::secondaryTextColor());
    m_carPrice = cellLabel(this, u"carPrice"_s, {112, 47, 188, 20}, 16, UIColor::priceColor());
    m_commissionLabel = cellLabel(this, u"commissionLabel"_s, {200, 49, 96, 16}, 11, UIColor::themeColor());
    m_commissionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_priceLabel = cellLabel(this, u"priceLabel"_s, {300, 49, 56, 16}, 11, UIColor::themeColor());
    m_priceLabel->setAlignment(Qt::AlignCenter);
    m_priviousPriceLabel = cellLabel(this, u"priviousPriceLabel"_s, {112, 68, 36, 14}, 11,
                                     UIColor::secondaryTextColor(), guidePriceCaption);
    m_priviousPrice = cellLabel(this, u"priviousPrice"_s, {148, 68, 62, 14}, 11, UIColor::secondaryTextColor());
    m_miles = cellLabel(this, u"miles"_s, {212, 68, 72, 14}, 11, UIColor::secondaryTextColor());
    m_carCardDate = cellLabel(this, u"carCardDate"_s, {286, 68, 70, 14}, 11, UIColor::secondaryTextColor());
    // Hidden in every layout but a copy's, which is the only place it is shown.
    m_commissionLabel->hide();
}

VMCarListCell *VMCarListCell::cellWithRow(const VMCarListRow &row)
{
    auto *cell = new VMCarListCell;
    cell->showCarRow(row);
    return cell;
}

void VMCarListCell::showRow(const ListRow &row)
{
    // Any other kind of row leaves the cell as it was.
    if (const auto *car = dynamic_cast<const VMCarListRow *>(&row))
        showCarRow(*car);
}

void VMCarListCell::showCarRow(const VMCarListRow &row)
{
    // Resets what an earlier use of the cell may have changed.
    m_cellHeight = listRowHeight;
    m_commissionPrice = row.commissionPrice;
    m_commissionLabel->setText(row.commission);
    m_commissionLabel->hide();
    m_carId = row.carId;
    m_carImage->setImageWithURL(QUrl(row.carImageUrl));
    m_carModel->setText(row.carModel);
    m_miles->setText(row.miles);
    m_carPrice->setText(row.carPrice);
    m_priviousPrice->setText(row.priviousPrice);
    m_carCardDate->setText(row.carCardDate);
    m_carTypeLabel->setText(row.carType);
    // An empty caption from the row falls back to the guide price caption.
    m_priviousPriceLabel->setText(row.priviousPriceCaption.isEmpty() ? guidePriceCaption : row.priviousPriceCaption);
    m_specialLabel->setText(row.specialMark);
    m_priceLabel->setText(row.priceMark);
    m_priviousPrice->setHidden(row.priviousPriceHidden);
    m_priceLabel->setHidden(row.priceMarkHidden);
    m_carCardDate->setHidden(row.carCardDateHidden);
    m_miles->setHidden(row.milesHidden);
    m_specialLabel->setHidden(row.specialMarkHidden);
    // The title runs up to the first mark beside it.
    const int end = !row.specialMarkHidden ? m_specialLabel->x()
        : !row.carType.isEmpty()           ? m_carTypeLabel->x()
                                           : width() - 19;
    // The title stops 2 points before the first visible mark. With the special mark shown the
    // width is 250 - 2 - 112 = 136; with only a car type it is 300 - 2 - 112 = 186.
    m_carBrand->resize(end - 2 - m_carBrand->x(), m_carBrand->height());
    // Comes after the resize because fitText measures against the label's new width.
    fitText(m_carBrand, row.carBrand, titlePixelSize, smallestTitlePixelSize);
    // Largest and smallest are equal, so the model keeps 12 px and is only cut with "…".
    fitText(m_carModel, row.carModel, modelPixelSize, modelPixelSize);
}

VMCarListCell *VMCarListCell::orderCarCell(const QString &brandName, const QString &serialsName,
                                           const QString &modelName)
{
    auto *cell = new VMCarListCell;
    // Order cars show the default picture and get no car id here. m_cellHeight stays 0 until the
    // caller sets it.
    cell->m_carImage->setImage(Images::imageNamed(u"default_pic.png"_s));
    cell->m_carBrand->setText(VMCarListRow::brandAndSeriesText(brandName, serialsName));
    cell->m_carModel->setText(modelName);
    // The price and its caption stay visible; each caller decides whether to keep them.
    for (QLabel *label : {cell->m_miles, cell->m_carCardDate, cell->m_carTypeLabel, cell->m_specialLabel,
                          cell->m_priviousPrice, cell->m_priceLabel})
        label->hide();
    return cell;
}

VMCarListCell *VMCarListCell::cellWithBrandName(const QString &brandName, const QString &serialsName,
                                                const QString &modelName)
{
    VMCarListCell *cell = orderCarCell(brandName, serialsName, modelName);
    cell->m_cellHeight = listRowHeight;
    // A wanted model has no price, so the price and the guide price caption go too.
    cell->m_carPrice->hide();
    cell->m_priviousPriceLabel->hide();
    return cell;
}

VMCarListCell *VMCarListCell::cellWithBrandName(const QString &brandName, const QString &serialsName,
                                                const QString &modelName, const QJsonValue &guidePrice)
{
    VMCarListCell *cell = orderCarCell(brandName, serialsName, modelName);
    cell->m_cellHeight = listRowHeight;
    // Only the price line is filled. The second-price label is hidden, but its caption keeps
    // showing the guide price caption.
    cell->m_carPrice->setText(ReplyValue::text(guidePrice));
    return cell;
}

VMCarListCell *VMCarListCell::managerOrderExistNewCarCellWithBrandName(
    const QString &brandName, const QString &serialsName, const QString &modelName, const QJsonValue &guidePrice,
    const QString &carId, const QJsonValue &commission, const QString &, const QString &carColorname,
    const QString &merchantName, const QJsonValue &minPrice)
{
    VMCarListCell *cell = orderCarCell(brandName, serialsName, modelName);
    cell->m_carId = carId;
    cell->m_commissionPrice = commission;
    cell->m_cellHeight = stockCarRowHeight;
    // The four detail rows end at 87 + 38 × 4 = 239, which fits inside the 244-point height.
    cell->resize(Window::Width, int(stockCarRowHeight));
    cell->m_carPrice->setText(ReplyValue::format(u"指导价：￥%1"_s, guidePrice));
    cell->addStockCarDetails(carColorname, merchantName, minPrice, commission);
    return cell;
}

void VMCarListCell::addStockCarDetails(const QString &carColorname, const QString &merchantName,
                                       const QJsonValue &minPrice, const QJsonValue &commission)
{
    // Leaves 8 points on each side.
    const int width = Window::Width - 16;
    auto *separator = new QWidget(this);
    separator->setObjectName(u"stockCarSeparator"_s);
    // Sits just under the card, which starts at y 5 and is 80 high, so it ends at 85.
    separator->setGeometry(8, 85, width, 2);
    Images::fillWithPattern(separator, Images::imageNamed(u"Line.png"_s));

    const QList<QPair<QString, QString>> details = {
        {u"车身颜色"_s, carColorname},
        {u"车商"_s, merchantName},
        {u"优惠价"_s, ReplyValue::format(u"%1 万元"_s, minPrice)},
        {u"建议佣金"_s, ReplyValue::format(u"%1 元"_s, commission)},
    };
    for (int i = 0; i < details.size(); ++i) {
        auto *row = new singelServiceDetail(this);
        row->serviceNameLabel()->setText(details.at(i).first);
        row->countLabel()->setText(details.at(i).second);
        // The rows start at y 87, 125, 163 and 201.
        row->setGeometry(8, 87 + 38 * i, width, 38);
        // The last row has no line under it.
        if (i == details.size() - 1)
            row->setShowLineView(false);
    }
}

// Texts and the image come from what this cell shows at the time of the call. The special and
// price marks are not copied and stay empty. The height is left at 0.
VMCarListCell *VMCarListCell::copy() const
{
    auto *cell = new VMCarListCell;
    cell->m_carId = m_carId;
    cell->m_carImage->setImage(m_carImage->image());
    cell->m_carBrand->setText(m_carBrand->text());
    cell->m_carModel->setText(m_carModel->text());
    cell->m_miles->setText(m_miles->text());
    cell->m_carPrice->setText(m_carPrice->text());
    cell->m_carCardDate->setText(m_carCardDate->text());
    cell->m_carTypeLabel->setText(m_carTypeLabel->text());
    // The second price goes with its caption, or neither shows: a wanted model has no
    // price at all, and a used car's is its registration price, never a guide price.
    for (auto [from, to] :
         {std::pair{m_priviousPriceLabel, cell->m_priviousPriceLabel}, {m_priviousPrice, cell->m_priviousPrice}}) {
        to->setText(from->text());
        to->setHidden(from->isHidden());
    }
    cell->m_commissionPrice = m_commissionPrice;
    // The text is built from the stored commission value, not copied from the source's label,
    // which a list row fills with the row's own commission string.
    cell->m_commissionLabel->setText(ReplyValue::format(u"佣金￥%1"_s, m_commissionPrice));
    cell->m_commissionLabel->show();

    QWidget *card = VMControlsFactory::backGroundViewWithHeight(80);
    card->setParent(cell);
    changeOriginY(card, 5);
    // The factory card is lowered below every other child, so the photo and labels stay on top of
    // it.
    card->lower();
    return cell;
}
