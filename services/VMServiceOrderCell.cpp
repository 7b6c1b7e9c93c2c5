/*
 * Builds the card of one service order and lays it out again for each row it is given. The
 * constructor creates the labels, the two image views and the two appraisal buttons once; most sit
 * at fixed positions. showRow copies the row, resizes the card to the row's height, replaces the
 * item-line widgets, and moves the mark, the QR code and the buttons below the last item line. A
 * click on either button reaches appraise, which posts a notification with the copied row's
 * appraisal data and the current user number. Until showRow has run, a click posts the data of a
 * default-constructed row.
 */
#include "services/VMServiceOrderCell.h"

#include "core/app/Utils.h"
#include "core/login/Config.h"
#include "platform/base/NotificationCenter.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "services/singelPicedService.h"
#include "ui/ListRowCard.h"
#include "ui/UIColor+Velmora.h"
#include "ui/VMControlsFactory.h"
#include "ui/singelServiceDetail.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The QR code is drawn square, this many pixels a side, centred across the row's width.
constexpr int qrCodeSide = 120;
constexpr int buttonWidth = 100;
constexpr int buttonHeight = 48;
// The mark's text outside a completed order: what the QR code is for.
const QString qrCodeMark = u"到店出示二维码"_s;

// Names the button, makes it a child of the cell so it shows and is deleted with it, keeps it from
// taking focus, and gives it the shared size; showRow positions it.
void placeButton(QPushButton *button, QWidget *cell, const QString &name)
{
    button->setObjectName(name);
    button->setParent(cell);
    button->setFocusPolicy(Qt::NoFocus);
    button->resize(buttonWidth, buttonHeight);
}

} // namespace

// appraise posts one of these two names, so an observer of the appraisal must use the same
// strings.
const QString VMServiceOrderCell::appraiseGoodNotification = u"appraiseGood"_s;
const QString VMServiceOrderCell::appraiseNormalNotification = u"appraiseNormal"_s;

VMServiceOrderCell::VMServiceOrderCell(VMServiceOrderRow::Kind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
{
    // Until a row is shown, the cell takes the height of a QR-code row with no items, the same as
    // a default row's height.
    resize(Window::Width, int(VMServiceOrderRow::qrCodeHeight));
    // The card is created before the other children, so Qt stacks every later widget above it.
    m_backGroundView = ListRowCard::addCard(this, VMServiceOrderRow::qrCodeHeight);

    // The right edge that the right-aligned labels end at: 24 pixels in from the row's width.
    const int right = Window::Width - 24;
    m_createDate = ListRowCard::addLabel(this, u"createDate"_s, {24, 12, 200, 20}, 13);
    m_payStateLabel = ListRowCard::addLabel(this, u"payStateLabel"_s, {right - 100, 12, 100, 20}, 13,
                                            Qt::AlignRight | Qt::AlignVCenter);
    ViewStyle::setTextColor(m_payStateLabel, UIColor::confirmButtonColor());
    m_line1View = ListRowCard::addLine(this, u"line1View"_s, {16, 38, Window::Width - 32, 1});
    m_storeImgView = new ImageView(this);
    m_storeImgView->setObjectName(u"storeImgView"_s);
    m_storeImgView->setContentMode(ImageView::ContentMode::AspectFill);
    m_storeImgView->setGeometry(24, 46, 60, 54);
    m_storeNameLabel = ListRowCard::addLabel(this, u"storeNameLabel"_s, {92, 44, 180, 20}, 15);
    m_storeDistanceLabel = ListRowCard::addLabel(this, u"storeDistanceLabel"_s, {right - 80, 44, 80, 20}, 12,
                                                 Qt::AlignRight | Qt::AlignVCenter);
    m_storePriseLable = ListRowCard::addLabel(this, u"storePriseLable"_s, {92, 64, 180, 18}, 12);
    m_storeAdderssLabel = ListRowCard::addLabel(this, u"storeAdderssLabel"_s, {92, 82, right - 92, 18}, 12);
    m_lineView = ListRowCard::addLine(this, u"lineView"_s, {16, 106, Window::Width - 32, 1});
    m_serviceCountLabel = ListRowCard::addLabel(this, u"serviceCountLabel"_s, {24, 110, right - 24, 26}, 13,
                                                Qt::AlignRight | Qt::AlignVCenter);

    // Placed at y 0 for now; showRow moves it under the last item line.
    m_markLabel = ListRowCard::addLabel(this, u"markLabel"_s, {10, 0, Window::Width - 20, 24}, 14, Qt::AlignCenter);
    // Gets no geometry here; showRow sizes and centres it under the mark.
    m_qrCodeImageView = new ImageView(this);
    m_qrCodeImageView->setObjectName(u"qrCodeImageView"_s);
    m_qrCodeImageView->setContentMode(ImageView::ContentMode::AspectFit);

    // The normal button is built by hand with a grey flat look, while the good button comes from
    // the factory's confirm style; placeButton then gives both the same size.
    m_normalButton = new QPushButton(u"一般"_s);
    m_normalButton->setFont(ViewStyle::systemFont(20));
    ViewStyle::setFlatLook(m_normalButton, {UIColor::colorWithHex(0xDCDCDC), UIColor::textColor()});
    placeButton(m_normalButton, this, u"normalButton"_s);
    connect(m_normalButton, &QPushButton::clicked, this, &VMServiceOrderCell::appraiseNormal);
    m_goodButton = VMControlsFactory::confirmButtonWithTitle(u"赞"_s);
    placeButton(m_goodButton, this, u"goodButton"_s);
    connect(m_goodButton, &QPushButton::clicked, this, &VMServiceOrderCell::appraiseGood);
}

// Returns a new widget with no parent, which the caller must parent. A wash item fills a name and
// a count; a spray item fills name, type and price, and loads a picture only when the item has a
// URL.
QWidget *VMServiceOrderCell::makeItemLine(const VMServiceOrderRow::Item &item) const
{
    if (m_kind == VMServiceOrderRow::Kind::Wash) {
        auto *line = new singelServiceDetail;
        line->serviceNameLabel()->setText(item.name);
        line->countLabel()->setText(item.count);
        line->setShowLineView(item.showLineView);
        return line;
    }
    auto *line = new singelPicedService;
    line->name()->setText(item.name);
    line->type()->setText(item.type);
    line->price()->setText(item.price);
    if (!item.imageUrl.isEmpty())
        line->imgView()->setImageWithURL(QUrl(item.imageUrl));
    line->setShowLineView(item.showLineView);
    return line;
}

// A row of any other type is ignored, and the cell keeps what it showed.
void VMServiceOrderCell::showRow(const ListRow &row)
{
    const auto *order = dynamic_cast<const VMServiceOrderRow *>(&row);
    if (!order)
        return;
    // The copy keeps the id and kind that appraise needs when a button is tapped later.
    m_row = *order;
    const double height = m_row.cellHeight();
    resize(Window::Width, int(height));
    ListRowCard::fitCard(m_backGroundView, height);

    m_createDate->setText(m_row.createDate);
    m_payStateLabel->setText(m_row.stateText);
    // Clears the old picture first, so a reused cell does not keep the previous store's image
    // while the new one loads or when the row has no URL.
    m_storeImgView->setImage({});
    if (!m_row.storeImageUrl.isEmpty())
        m_storeImgView->setImageWithURL(QUrl(m_row.storeImageUrl));
    m_storeNameLabel->setText(m_row.storeName);
    m_storeAdderssLabel->setText(m_row.storeAddress);
    m_storePriseLable->setText(m_row.praiseRate);
    m_storeDistanceLabel->setText(m_row.distance);
    m_serviceCountLabel->setText(m_row.serviceCount);

    // Item lines are deleted and rebuilt on every call, since rows differ in how many items they
    // have.
    qDeleteAll(m_itemLines);
    m_itemLines.clear();
    const double lineHeight = VMServiceOrderRow::itemLineHeight(m_kind);
    for (qsizetype j = 0; j < m_row.items.size(); ++j) {
        QWidget *line = makeItemLine(m_row.items.at(j));
        line->setParent(this);
        // Line j starts at itemsTop plus j line heights; for example the third spray line (j 2)
        // starts at 140 + 2 × 60 = 260 and is 60 high.
        line->setGeometry(8, int(VMServiceOrderRow::itemsTop + double(j) * lineHeight), Window::Width - 16,
                          int(lineHeight));
        line->show();
        m_itemLines.append(line);
    }

    // Where the item lines end; two wash items give 140 + 2 × 38 = 216.
    const double itemsEnd = VMServiceOrderRow::itemsTop + double(m_row.items.size()) * lineHeight;
    const bool appraisal = m_row.ending == VMServiceOrderState::Ending::Appraisal;
    // The mark shows for the QR-code and appraisal endings, with text chosen by the ending, and is
    // hidden once the order is appraised.
    m_markLabel->setVisible(m_row.ending != VMServiceOrderState::Ending::Nothing);
    m_markLabel->setText(appraisal ? u"服务评价"_s : qrCodeMark);
    m_markLabel->move(10, int(itemsEnd));
    m_qrCodeImageView->setVisible(m_row.ending == VMServiceOrderState::Ending::QRCode);
    // qrText is filled only for a QR-code ending, so other rows get an empty pixmap, which also
    // clears a code left from an earlier row.
    m_qrCodeImageView->setImage(
        m_row.qrText.isEmpty() ? QPixmap() : QPixmap::fromImage(Utils::createQRCodeFromString(m_row.qrText)));
    // Centred: x is (width − 120) / 2, and y is 30 below the items, leaving room for the 24-high
    // mark.
    m_qrCodeImageView->setGeometry((Window::Width - qrCodeSide) / 2, int(itemsEnd) + 30, qrCodeSide, qrCodeSide);

    // The second button keeps its width and follows the first; the row's width has room for both.
    const int buttonsTop = int(VMServiceOrderRow::buttonsTop) + int(itemsEnd - VMServiceOrderRow::itemsTop);
    // The buttons keep their 170 offset from the first line's top, shifted by the items' total
    // height; two wash items give 170 + 76 = 246.
    m_normalButton->move(20, buttonsTop);
    m_goodButton->move(20 + buttonWidth + 10, buttonsTop);
    // Both buttons show only for a completed, not yet appraised order.
    m_normalButton->setVisible(appraisal);
    m_goodButton->setVisible(appraisal);
}

void VMServiceOrderCell::appraiseGood()
{
    appraise(true);
}

void VMServiceOrderCell::appraiseNormal()
{
    appraise(false);
}

// Posts with this cell as the object; the user number is read from Config at tap time, not when
// the row is shown.
void VMServiceOrderCell::appraise(bool good)
{
    NotificationCenter::defaultCenter().postNotificationName(good ? appraiseGoodNotification
                                                                  : appraiseNormalNotification,
                                                             this, m_row.appraisalUserInfo(good, Config::getUserNo()));
}
