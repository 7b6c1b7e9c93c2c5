/*
 * A quick valuation screen for used cars. Four rows (model, registration date, city, mileage) fill
 * m_paraDic through two pickers, a date sheet and a digits-only field. The "快速估价" button sends
 * those values as a GET to the valuation service and shows three prices in a card below the table.
 * m_paraDic starts on first use from UsedCarPriceQuery's defaults with the valuation token, and
 * every value passes through setParaValue so those defaults are present first. m_judgeBusy allows
 * one request at a time.
 */
#include "market/judegePriceViewController.h"

#include "core/app/AppEnvironment.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"
#include "core/refdata/TNCarModelModel.h"
#include "core/refdata/TNCityModel.h"
#include "core/refdata/TNCitySelectOfProvinceViewController.h"
#include "market/UsedCarPriceQuery.h"
#include "market/UsedCarPriceReply.h"
#include "platform/widgets/DatePicker.h"
#include "platform/widgets/FrameConstraint.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/DateSheetView.h"
#include "ui/RJPopViewContainer.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UINavigationController+popToSpecificController.h"
#include "ui/UIView+changeOrigin.h"
#include "ui/VMControlsFactory.h"
#include "ui/VMTouchTableView.h"

#include <algorithm>

#include <QDate>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Used both for the four table rows and for the three rows of the result card.
constexpr int rowHeight = 44;
constexpr int headerHeight = 30;
constexpr int footerHeight = 100;
constexpr int judgeButtonTop = 60;
constexpr int judgeButtonHeight = 48;
constexpr int valueWidth = 200;
const QStringList rowTitles = {u"选择车型"_s, u"上牌日期"_s, u"车辆所属地"_s, u"行驶里程"_s};
const QString failedMessage = u"估价失败，请稍后再试！"_s;

// Registration dates the sheet offers: none in the future.
const QDate earliestRegistration(1990, 1, 1);

// Used for the table header and footer: full window width, fixed height, no content of its own.
QWidget *blankView(int height)
{
    auto *view = new QWidget;
    view->resize(Window::Width, height);
    return view;
}

// The control of a row, centred vertically, its right edge `right` points from the row's.
void placeInRow(QWidget *control, QWidget *row, int right)
{
    control->setParent(row);
    // Recomputed from the row's size. Example: a 375-wide, 44-high row with right 42 and a 30-high
    // control gives x 133, y 7, width 200.
    FrameConstraint::keep(control, [control, right](const QSize &parent, const QSize &) {
        const int height = qMax(control->sizeHint().height(), 30);
        return QRect(parent.width() - right - valueWidth, (parent.height() - height) / 2, valueWidth, height);
    });
}

} // namespace

judegePriceViewController::judegePriceViewController(QWidget *parent)
    : Screen(parent)
{
    setTitle(u"快速估价"_s);
    ViewStyle::setBackgroundColor(this, UIColor::backgroundColor());
    // The table fills the screen; the result card is built now, but it is hidden in viewDidLoad.
    m_tableView = new VMTouchTableView(TableView::Style::Plain, this);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    buildResultView();
}

judegePriceViewController::~judegePriceViewController() = default;

void judegePriceViewController::buildResultView()
{
    // Under the valuation button: one card of three rows, caption on the left, price on the right.
    m_judgeResultView = VMControlsFactory::backGroundViewWithRowHeight(rowHeight, 3, {});
    m_judgeResultView->setObjectName(u"judgeResultView"_s);
    m_judgeResultView->setParent(this);
    // 30 + 4 × 44 + 100 + 10 = 316: below the header, the four rows and the footer, with a
    // 10-point gap.
    changeOriginY(m_judgeResultView, headerHeight + 4 * rowHeight + footerHeight + 10);
    const QStringList captions = {u"车商收购价"_s, u"个人交易价"_s, u"新车指导价"_s};
    QList<QLabel *> values;
    for (int row = 0; row < captions.size(); ++row) {
        auto *caption = new QLabel(captions.at(row), m_judgeResultView);
        caption->setFont(ViewStyle::systemFont(15));
        ViewStyle::setTextColor(caption, UIColor::textColor());
        caption->setGeometry(15, row * rowHeight, 120, rowHeight);
        auto *value = new QLabel(m_judgeResultView);
        value->setFont(ViewStyle::systemFont(15));
        ViewStyle::setTextColor(value, UIColor::navigationbarColor());
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Right-aligned in a 200-wide box ending 24 points from the card's right edge.
        value->setGeometry(Window::Width - 16 - 8 - valueWidth, row * rowHeight, valueWidth, rowHeight);
        values.append(value);
    }
    // The captions' order decides which label holds which price.
    m_sellerBuyPriceLabel = values.at(0);
    m_personalBuyPriceLabel = values.at(1);
    m_guidePriceLabel = values.at(2);
}

void judegePriceViewController::viewDidLoad()
{
    ViewStyle::setBackgroundColor(m_tableView->viewport(), UIColor::backgroundColor());
    m_tableView->setSeparatorsVisible(false);
    m_tableView->setTableHeaderView(blankView(headerHeight));
    // Stays hidden until a valuation returns prices.
    m_judgeResultView->hide();

    // The card sits under the table content, lowered so the four row cells draw above it.
    QWidget *card = VMControlsFactory::backGroundViewWithRowHeight(rowHeight, 4, {0, 1, 2});
    changeOriginY(card, headerHeight);
    card->setParent(m_tableView->contentView());
    card->show();
    card->lower();

    m_tableView->setTableFooterView(footerView());
    // A tap on the table takes the focus from the mileage field, which ends its editing and so
    // writes the mileage.
    m_tableView->setTouchesEndedBlock([this] {
        if (m_carMileageField && m_carMileageField->hasFocus()) {
            m_carMileageField->clearFocus();
            qInfo("touches ended here");
        }
    });
    m_tableView->reloadData();
}

QWidget *judegePriceViewController::footerView()
{
    // The button reaches 8 below the footer's 100; a phone draws it over the edge, here the
    // footer is made tall enough to hold it.
    QWidget *footer = blankView(std::max(footerHeight, judgeButtonTop + judgeButtonHeight));
    m_judgeButton = VMControlsFactory::confirmButtonWithTitle(u"快速估价"_s);
    m_judgeButton->setObjectName(u"judgeButton"_s);
    // A phone's button takes no focus: disabled during the request, it would hand the focus
    // on to the mileage field, which clears itself when editing begins.
    m_judgeButton->setFocusPolicy(Qt::NoFocus);
    m_judgeButton->setParent(footer);
    m_judgeButton->setGeometry(8, judgeButtonTop, Window::Width - 16, judgeButtonHeight);
    connect(m_judgeButton, &QPushButton::clicked, this, &judegePriceViewController::judgePrice);
    return footer;
}

QLabel *judegePriceViewController::valueLabel(QLabel *&label)
{
    // Shared by the three value labels, which are created on first use and without a parent until
    // placeInRow adopts them.
    if (!label)
        label = VMControlsFactory::detailLableOfTableViewCell();
    return label;
}

QLabel *judegePriceViewController::brandLable()
{
    return valueLabel(m_brandLable);
}

QLabel *judegePriceViewController::cardDateLabel()
{
    return valueLabel(m_cardDateLabel);
}

QLabel *judegePriceViewController::cityLocationLabel()
{
    return valueLabel(m_cityLocationLabel);
}

TextField *judegePriceViewController::carMileageField()
{
    if (!m_carMileageField) {
        // The pattern also accepts an empty field, which then sends an empty mile.
        m_carMileageField = VMControlsFactory::fieldWithTitledRightView(u"万公里"_s, u"请输入行驶里程"_s);
        m_carMileageField->setObjectName(u"carMileageField"_s);
        // The number pad's digits only: nothing else can reach the query.
        m_carMileageField->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), m_carMileageField));
        m_carMileageField->setInputMethodHints(Qt::ImhDigitsOnly);
        // Return only drops the focus; the value is written by editingFinished, which the lost
        // focus triggers.
        connect(m_carMileageField, &TextField::editingFinished, this, &judegePriceViewController::writeMileage);
        connect(m_carMileageField, &TextField::returnPressed, m_carMileageField, &TextField::clearFocus);
    }
    return m_carMileageField;
}

const QJsonObject &judegePriceViewController::paraDic()
{
    // The default parameters carry the valuation token from AppEnvironment.
    if (m_paraDic.isEmpty())
        m_paraDic = UsedCarPriceQuery::defaultParaDic(AppEnvironment::valuationToken());
    return m_paraDic;
}

void judegePriceViewController::setParaValue(const QString &key, const QString &value)
{
    // Called first so the new key joins the defaults; inserting into an empty object would make
    // paraDic() skip the defaults afterwards.
    paraDic();
    m_paraDic.insert(key, value);
}

void judegePriceViewController::writeMileage()
{
    setParaValue(u"mile"_s, carMileageField()->text());
}

int judegePriceViewController::numberOfRowsInSection(TableView *, int)
{
    return int(rowTitles.size());
}

QWidget *judegePriceViewController::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    const int row = indexPath.row;
    if (row < 0 || row >= rowTitles.size())
        return nullptr;
    // All four cells are built together on the first request and then reused; the picker rows'
    // controls sit 42 from the right, the field 16.
    if (m_cells.isEmpty()) {
        for (const QString &title : rowTitles)
            m_cells.append(VMControlsFactory::cellWithTitle(title));
        placeInRow(brandLable(), m_cells.at(0), 42);
        placeInRow(cardDateLabel(), m_cells.at(1), 42);
        placeInRow(cityLocationLabel(), m_cells.at(2), 42);
        placeInRow(carMileageField(), m_cells.at(3), 16);
    }
    return m_cells.at(row);
}

double judegePriceViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return rowHeight;
}

void judegePriceViewController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Row 3 needs no action: the mileage field takes its taps itself.
    switch (indexPath.row) {
    case 0:
        chooseModel();
        break;
    case 1:
        chooseDate();
        break;
    case 2:
        chooseCity();
        break;
    default:
        break;
    }
}

void judegePriceViewController::backHere()
{
    // Pops everything pushed above this screen, so a multi-level picker returns here in one step.
    popToSpecificController(navigationController(), this);
}

void judegePriceViewController::chooseModel()
{
    auto *picker = new TNCarBrandSelectOfBrandViewController;
    picker->setSourceType(TNSourceTypeEvaluation);
    // The screen may be gone when the picker answers. Without a model, the label and parameter
    // stay as they are, but the screen is still returned to.
    picker->setCompleteBlock([self = QPointer<judegePriceViewController>(this)](
                                 const std::shared_ptr<TNCarBrandModel> &, const std::shared_ptr<TNCarSeriesModel> &,
                                 const std::shared_ptr<TNCarModelModel> &model) {
        if (!self)
            return;
        if (model) {
            self->brandLable()->setText(model->name);
            self->setParaValue(u"modelId"_s, model->code);
        }
        self->backHere();
    });
    pushOrDiscard(picker);
}

void judegePriceViewController::chooseCity()
{
    auto *picker = new TNCitySelectOfProvinceViewController;
    picker->setSourceType(TNSourceTypeEvaluation);
    picker->setCompleteBlock([self = QPointer<judegePriceViewController>(this)](
                                 const std::shared_ptr<TNProvinceModel> &, const std::shared_ptr<TNCityModel> &city,
                                 const std::shared_ptr<TNDistrictModel> &) {
        if (!self)
            return;
        if (city) {
            self->cityLocationLabel()->setText(city->name);
            self->setParaValue(u"zone"_s, city->code);
        }
        self->backHere();
    });
    pushOrDiscard(picker);
}

void judegePriceViewController::chooseDate()
{
    // The sheet is the container's; the user closes it by tapping beside it.
    auto *sheet = new DateSheetView;
    DatePicker *picker = sheet->datePicker();
    picker->setMinimumDate(earliestRegistration);
    // Offers registrations from 1990-01-01 up to today, nothing later.
    picker->setMaximumDate(QDate::currentDate());
    // Every wheel change writes, so the date last shown when the sheet closes is the one sent.
    connect(picker, &DatePicker::valueChanged, this, &judegePriceViewController::changeCardDate);
    (new RJPopViewContainer)->presentPopViewContainerAnimated(true, sheet);
}

void judegePriceViewController::changeCardDate(const QDate &date)
{
    // Example: month 3, day 7 become "03" and "07". regDate gets only the year and month, so the
    // day is shown but not sent.
    const QString year = u"%1"_s.arg(date.year(), 4, 10, QLatin1Char('0'));
    const QString month = u"%1"_s.arg(date.month(), 2, 10, QLatin1Char('0'));
    const QString day = u"%1"_s.arg(date.day(), 2, 10, QLatin1Char('0'));
    cardDateLabel()->setText(u"%1年%2月%3日"_s.arg(year, month, day));
    setParaValue(u"regDate"_s, u"%1-%2"_s.arg(year, month));
}

QUrl judegePriceViewController::judgeUrl()
{
    // Built from the current parameters, token included, each time a valuation is sent.
    return UsedCarPriceQuery::judgeUrl(ServerAddress::valuationBase(), paraDic());
}

void judegePriceViewController::judgePrice()
{
    // One valuation at a time.
    if (m_judgeBusy.isBusy())
        return;
    // Ending the editing writes the mileage, whether or not Return was pressed.
    if (m_carMileageField)
        m_carMileageField->clearFocus();
    // Written again directly, so the current text is sent even when the field never had focus and
    // so never finished editing.
    writeMileage();
    // The token is captured by both callbacks, and each ends the busy state before handling the
    // reply.
    const BusyGuard::Token busy = m_judgeBusy.begin(view(), {m_judgeButton});
    // The helper logs a failure itself, without the address's query and its token.
    helper()->get(
        judgeUrl().toString(QUrl::FullyEncoded), {},
        [this, busy](const QJsonObject &reply) {
            m_judgeBusy.end();
            valuationArrived(reply);
        },
        [this, busy](const HttpError &) {
            m_judgeBusy.end();
            valuationFailed();
        });
}

void judegePriceViewController::valuationArrived(const QJsonObject &reply)
{
    // The reply is sorted into prices, a refusal or an unreadable body.
    const UsedCarPriceReply result = UsedCarPriceReply::fromReply(reply);
    switch (result.kind) {
    case UsedCarPriceReply::Kind::Prices:
        m_sellerBuyPriceLabel->setText(result.sellerBuyPriceText());
        m_personalBuyPriceLabel->setText(result.personalBuyPriceText());
        m_guidePriceLabel->setText(result.guidePriceText());
        m_judgeResultView->show();
        // Raised so the card draws above the table it overlaps.
        m_judgeResultView->raise();
        return;
    case UsedCarPriceReply::Kind::Refused:
        // A refusal shows the server's message, or the general failure text when the message is
        // empty.
        VMControlsFactory::textOnlyHUD(result.errorMessage.isEmpty() ? failedMessage : result.errorMessage);
        return;
    case UsedCarPriceReply::Kind::Unreadable:
        // An unreadable body is treated the same as a failed request.
        valuationFailed();
        return;
    }
}

void judegePriceViewController::valuationFailed()
{
    VMControlsFactory::textOnlyHUD(failedMessage);
}
