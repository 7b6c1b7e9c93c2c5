/*
 * Runs the body-repair order screen as a table whose section count comes from the form: the part
 * picker, a photo row per chosen service, the service type, the stores, the contact rows and the
 * payment rows. The form holds the order's state and decides the rows of each step, while the
 * screen keeps the row widgets beside it, with m_selectedServiceAarray index-aligned to the form's
 * services. Each choice goes into the form, then choicesChanged tells ServiceCheckout,
 * refreshTotals repaints the prices and reload redraws the table. Reopening a type, store or
 * channel, or removing the last service, drops what came after that step.
 */
#include "services/sprayCarViewController.h"

#include "core/app/VMLocationHelper.h"
#include "core/lists/ListRowCell.h"
#include "core/login/Config.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "platform/base/Dispatch.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/AnimatedCheckBox.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/RefreshControl.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "services/Fen.h"
#include "services/SparyServiceTypeCell.h"
#include "services/VMCarStoreCell.h"
#include "services/VMCarStoreList.h"
#include "services/sparyServiceCell.h"
#include "services/sparyServicePickCell.h"
#include "ui/ListRowCard.h"
#include "ui/UIColor+Velmora.h"
#include "ui/VMControlsFactory.h"
#include "ui/VMTouchTableView.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Heights in pixels; the photo row height also serves every section not named in
// heightForRowAtIndexPath.
constexpr double headerHeight = 20;
constexpr double photoRowHeight = 60;
constexpr double contactRowHeight = 54;
constexpr int footerHeight = 120;
constexpr int checkBoxSize = 20;

using PaymentRow = VMSprayOrderForm::PaymentRow;
using Channel = VMSprayOrderForm::PaymentRow;

// The strings and pay type ServiceCheckout uses for spray orders.
ServiceCheckout::Kind sprayCheckout()
{
    return {u"createSprayOrder"_s,
            u"orderId"_s,
            RJPayTypeSpray,
            u"钣喷"_s,
            u"创建订单失败，请稍后再试"_s,
            {u"创建订单成功"_s, u"创建订单失败，请重试"_s},
            {u"创建订单成功！"_s, u"支付未成功，请重试！"_s},
            1};
}

} // namespace

sprayCarViewController::sprayCarViewController(QWidget *parent)
    : Screen(parent)
    , m_checkout(new ServiceCheckout(this, sprayCheckout()))
{
}

sprayCarViewController::~sprayCarViewController() = default;

void sprayCarViewController::viewDidLoad()
{
    ViewStyle::setBackgroundColor(this, UIColor::backgroundColor());
    setTitle(u"卓钣喷"_s);

    auto *table = new VMTouchTableView(TableView::Style::Plain, this);
    // A touch on the table takes focus from whichever field has it, which ends any editing.
    table->setTouchesEndedBlock([this] {
        if (QWidget *focused = focusWidget())
            focused->clearFocus();
    });
    m_tableView = table;
    m_tableView->setObjectName(u"sprayTable"_s);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setSeparatorsVisible(false);
    // Store rows are made through the list-row cell registry; every other row is a widget the
    // screen keeps.
    ListRowCell::registerKind<VMCarStoreCell>(m_tableView, VMCarStoreRow::kind());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);

    // The picker and its pages reach the screen only through guarded callbacks.
    m_sparyServicePickCell = new sparyServicePickCell(this);
    // Hidden until the table places it as the single row of the picker section.
    m_sparyServicePickCell->hide();
    // The callbacks hold a guarded pointer so a call arriving after the screen is gone does
    // nothing.
    const QPointer<sprayCarViewController> self(this);
    m_sparyServicePickCell->setChoosedCarSeriesBlock([self](const QString &seriesCode) {
        if (self)
            self->getPriceDetailWithSeriesId(seriesCode);
    });
    m_sparyServicePickCell->setSelectService([self](VMSprayPartCode code, bool chosen, QWidget *) {
        if (self)
            self->selectService(code, chosen);
    });
    buildContactRows();
    buildCheckBoxes();

    // The position is read once, for every store request of this screen.
    VMLocationHelper *location = VMLocationHelper::sharedHelper();
    m_stores =
        new VMCarStoreList(VMCarStoreList::sprayEndpoint(), location->locationLon(), location->locationLat(), this);
    m_storeStep = new VMCarStoreStep(
        m_stores, m_tableView, [this] { reload(); }, this);
    // A first page that arrives once the stores are on screen is shown at once.
    fetchCarStoreList(true, [this](bool added) {
        // Reloads only when rows were added, the stores section already shows and no store is
        // chosen; otherwise the rows wait for the next reload.
        if (added && numberOfSectionsInTableView(m_tableView) > sectionStores && !m_form.chosenStore())
            reload();
    });
    m_checkout->setBalanceArrived([this](qint64 balance) {
        // The coin balance goes into the form, so the coin offer and the totals are recomputed.
        m_form.setUserGoldNumber(balance);
        refreshTotals();
    });
    // Checkout reads the order body when it needs it, so it sees the choices as they are at that
    // moment.
    m_checkout->setChoices([this] { return orderRequest().body(); });
    // The balance is asked for only when logged in; otherwise the form keeps the balance it
    // started with.
    if (Config::getUserLoginState())
        m_checkout->fetchCoinBalance();

    // What is there before a series is chosen, also when the user leaves the picker without one.
    reload();

    // The series comes first: the picker opens over the screen once it is on its stack.
    Dispatch::async(this, [this] {
        // Run later on the event loop, when navigationController() can return the stack this
        // screen was pushed onto.
        m_sparyServicePickCell->setNav(navigationController());
        m_sparyServicePickCell->setTabVc(this);
        m_sparyServicePickCell->chooseCarModel();
    });
}

void sprayCarViewController::buildContactRows()
{
    m_nameField = VMControlsFactory::fieldWithBlankRightViewOfPlaceHoldText(u"请输入您的姓名"_s);
    m_nameField->setObjectName(u"nameField"_s);
    m_phoneNumberField = VMControlsFactory::fieldWithBlankRightViewOfPlaceHoldText(u"请输入您的联系电话"_s);
    m_phoneNumberField->setObjectName(u"phoneNumberField"_s);
    m_phoneNumberField->setInputMethodHints(Qt::ImhDigitsOnly);
    // The contact is part of the order too: typed as the order made last had it, its coins count again.
    connect(m_nameField, &TextField::textChanged, this, [this](const QString &name) {
        m_form.setName(name);
        m_checkout->choicesChanged();
    });
    connect(m_phoneNumberField, &TextField::textChanged, this, [this](const QString &phoneNo) {
        m_form.setPhoneNo(phoneNo);
        m_checkout->choicesChanged();
    });
    const QList<std::pair<QString, TextField *>> rows{{u"姓名"_s, m_nameField}, {u"电话"_s, m_phoneNumberField}};
    for (const auto &[title, field] : rows) {
        QWidget *row = VMControlsFactory::cellWithTitle(title, contactRowHeight);
        ListRowCard::keepCardsInsideScreen(row);
        row->setParent(this);
        row->hide();
        row->resize(Window::Width, int(contactRowHeight));
        field->setParent(row);
        const int width = 200;
        // The 200-pixel field sits 16 pixels from the right edge and is centred in the 54-pixel
        // row: y = (54 - 30) / 2 = 12.
        field->setGeometry(Window::Width - 16 - width, (int(contactRowHeight) - 30) / 2, width, 30);
        m_contactRows.append(row);
    }
}

void sprayCarViewController::buildCheckBoxes()
{
    // Made once: they keep their ticks while the footer comes and goes.
    const auto make = [this](const QString &name, const QString &text, AnimatedCheckBox **box, QLabel **label) {
        *box = new AnimatedCheckBox(this);
        (*box)->setObjectName(name);
        (*box)->setBoxType(AnimatedCheckBox::BoxTypeSquare);
        (*box)->setOnAnimationType(AnimatedCheckBox::AnimationTypeBounce);
        (*box)->setOffAnimationType(AnimatedCheckBox::AnimationTypeBounce);
        (*box)->setAnimationDuration(0.2);
        (*box)->setOnFillColor(UIColor::navigationbarColor());
        (*box)->setOnTintColor(UIColor::navigationbarColor());
        (*box)->setOnCheckColor(Qt::white);
        (*box)->resize(checkBoxSize, checkBoxSize);
        (*box)->hide();
        *label = VMControlsFactory::detailLableOfTableViewCell();
        (*label)->setParent(this);
        (*label)->setText(text);
        (*label)->adjustSize();
        (*label)->hide();
    };
    make(u"serviceAtNightCheckBox"_s, u"夜间服务"_s, &m_serviceAtNightCheckBox, &m_nightLabel);
    make(u"serviceAtHomeCheckBox"_s, u"上门取车"_s, &m_serviceAtHomeCheckBox, &m_homeLabel);
    // Each tick is written straight to the form as it happens.
    connect(m_serviceAtNightCheckBox, &AnimatedCheckBox::didTapCheckBox, this,
            [this](bool on) { m_form.setNightService(on); });
    connect(m_serviceAtHomeCheckBox, &AnimatedCheckBox::didTapCheckBox, this,
            [this](bool on) { m_form.setDoorService(on); });
}

// Prices

void sprayCarViewController::getPriceDetailWithSeriesId(const QString &seriesId)
{
    // The series is stored before the request, so it is set even when the price lookup fails.
    m_form.setSeries(seriesId);
    // The busy token is captured by both callbacks and each ends it, so the busy state ends
    // whichever way the request finishes.
    const BusyGuard::Token busy = m_priceBusy.begin(view());
    helper()->post(
        ServerAddress::client(u"sparyContent"_s), {{u"seriesId"_s, seriesId}},
        [this, busy](const QJsonObject &reply) {
            m_priceBusy.end();
            if (!ServerReply::succeeded(reply)) {
                VMControlsFactory::textOnlyHUD(ServerReply::info(reply));
                // Without prices the order cannot go on, so the screen goes back to the one before
                // it.
                leaveScreen();
                return;
            }
            // Every part already chosen takes its price from the new series.
            m_form.setPriceTable(VMSprayPriceTable::fromData(ServerReply::data(reply)));
            m_checkout->choicesChanged();
            refreshTotals();
            reload();
        },
        [this, busy](const HttpError &) {
            m_priceBusy.end();
            VMControlsFactory::textOnlyHUD(u"价格信息获取失败，请稍候再试"_s);
            leaveScreen();
        });
}

void sprayCarViewController::leaveScreen()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    const QList<Screen *> stack = navigation->viewControllers();
    const qsizetype index = stack.indexOf(this);
    // Pops only when a screen lies beneath this one; at index 0, or at -1 when this screen is not
    // on the stack, it stays.
    if (index > 0)
        navigation->popToViewController(stack.at(index - 1), true);
}

// Parts

void sprayCarViewController::selectService(VMSprayPartCode code, bool chosen)
{
    // An unchosen part drops the form's services for that part.
    if (!chosen) {
        removeServices(code);
        return;
    }
    // A tap before the series prices have arrived is refused, and the part shows as unchosen
    // again.
    if (!m_form.hasPrices()) {
        VMControlsFactory::textOnlyHUD(u"请您选择一个车型..."_s);
        m_sparyServicePickCell->undoTap(code);
        return;
    }
    // So is a tap once the form is full.
    if (m_form.isFull()) {
        VMControlsFactory::textOnlyHUD(u"您最多只能添加12项服务！"_s);
        m_sparyServicePickCell->undoTap(code);
        return;
    }
    askForWork(code);
}

void sprayCarViewController::askForWork(VMSprayPartCode code)
{
    const VMSprayPart &part = sprayPartTable::part(code);
    const VMSprayPriceTable &prices = m_form.priceTable();
    // The alert offers paint, then repair-and-paint unless the part is paint-only, each with its
    // price in yuan, and a cancel that takes the tap back.
    AlertController *alert = AlertController::alertControllerWithTitle(part.name, u"请选择服务类型"_s);
    const QPointer<sprayCarViewController> self(this);
    alert->addAction({u"喷漆(￥%1)"_s.arg(Fen::yuanText(prices.priceFen(code, VMSprayWork::Paint))),
                      AlertActionStyle::Default, [self, code] {
                          if (self)
                              self->addService(code, VMSprayWork::Paint);
                      }});
    if (!part.paintOnly) {
        alert->addAction({u"修复+喷漆(￥%1)"_s.arg(Fen::yuanText(prices.priceFen(code, VMSprayWork::RepairAndPaint))),
                          AlertActionStyle::Default, [self, code] {
                              if (self)
                                  self->addService(code, VMSprayWork::RepairAndPaint);
                          }});
    }
    alert->addAction({u"取消"_s, AlertActionStyle::Default, [self, code] {
                          if (self)
                              self->m_sparyServicePickCell->undoTap(code);
                      }});
    presentViewController(alert, true);
}

void sprayCarViewController::addService(VMSprayPartCode code, VMSprayWork work)
{
    // A series lookup may have started while the alert was open, or the last slot gone.
    if (!m_form.addService(code, work)) {
        m_sparyServicePickCell->undoTap(code);
        return;
    }
    m_checkout->choicesChanged();
    // The service just added is read as the form's last one, matching the new cell's place at the
    // end of m_selectedServiceAarray.
    const SprayOrderAmount::Service service = m_form.services().constLast();
    auto *cell = new sparyServiceCell(this);
    cell->hide();
    cell->setVisibleViewController(this);
    cell->serviceName()->setText(sprayPartTable::part(code).name);
    cell->setServiceId(service.serviceKey);
    // The cell is found by its position when its photo changes, so the form gets the paths for the
    // matching service.
    connect(cell, &sparyServiceCell::photoStateChanged, this, [this, cell] { photoChanged(cell); });
    m_selectedServiceAarray.append(cell);
    // Both type rows are made with the first service and deleted with the last one in
    // removeServices.
    if (!m_selfPaidCell) {
        m_selfPaidCell = SparyServiceTypeCell::cellWithServiceType(VMSprayServiceTypeSelfPaid);
        m_insuranceCell = SparyServiceTypeCell::cellWithServiceType(VMSprayServiceTypeInsurance);
        for (SparyServiceTypeCell *typeCell : {m_selfPaidCell, m_insuranceCell}) {
            typeCell->setParent(this);
            typeCell->hide();
        }
    }
    refreshTotals();
    reload();
}

void sprayCarViewController::removeServices(VMSprayPartCode code)
{
    // The form returns the positions it removed, and the matching cells are taken from the same
    // positions.
    const QList<int> removed = m_form.removeServices(code);
    m_checkout->choicesChanged();
    // Taken from the back so one removal does not shift the positions still to take: with {1, 3},
    // cell 3 goes first and then cell 1, while the other way round the old cell 3 would have moved
    // to 2. This needs the positions in ascending order.
    for (qsizetype i = removed.size() - 1; i >= 0; --i) {
        sparyServiceCell *cell = m_selectedServiceAarray.takeAt(removed.at(i));
        cell->hide();
        // Deleted once control returns to the event loop rather than at once.
        cell->deleteLater();
    }
    // With no services left the later steps go: the type rows, the store with its payment rows and
    // footer, and the load-more footer.
    if (m_selectedServiceAarray.isEmpty()) {
        delete m_selfPaidCell;
        delete m_insuranceCell;
        m_selfPaidCell = m_insuranceCell = nullptr;
        dropStore();
        removePullToFetchMoreToTableView();
    }
    refreshTotals();
    reload();
}

void sprayCarViewController::photoChanged(sparyServiceCell *cell)
{
    m_form.setPhoto(int(m_selectedServiceAarray.indexOf(cell)), cell->imagePath(), cell->thumbImagePath());
    m_checkout->choicesChanged();
}

void sprayCarViewController::refreshTotals()
{
    const QList<SprayOrderAmount::Service> services = m_form.services();
    // Runs over the shorter of the two lists, so neither is indexed past its end.
    for (qsizetype i = 0; i < services.size() && i < m_selectedServiceAarray.size(); ++i)
        m_selectedServiceAarray.at(i)->setServicePrice(Fen::yuanText(services.at(i).priceFen));
    // The picker's running total counts the services only; the footer's total comes from
    // totalPriceFen.
    m_sparyServicePickCell->setTotalSelectedPrice(m_form.servicesTotalFen());
    if (m_goldCell) {
        const CoinOffer offer = m_form.coinOffer();
        m_goldCell->setUserRestGoldNumber(m_form.userGoldNumber());
        m_goldCell->setDeductionGoldNumber(offer.deductionGoldNumber);
        // Selection is allowed while the tick is set from the form, and the offer's own canSelect
        // is applied last.
        m_goldCell->setCanSelect(true);
        m_goldCell->setPaymentSelected(m_form.coinsChosen());
        m_goldCell->setCanSelect(offer.canSelect);
    }
    // Present only while the pay footer is up; removeTableFooter clears it.
    if (m_totalPriceLabel)
        m_totalPriceLabel->setText(u"总价：%1 元"_s.arg(Fen::yuanText(m_form.totalPriceFen())));
}

// Types, stores, payment

QList<SparyServiceTypeCell *> sprayCarViewController::serviceTypeArray() const
{
    QList<SparyServiceTypeCell *> cells;
    // No type rows before the first service.
    if (!m_selfPaidCell)
        return cells;
    // The form decides which type rows show and in what order; each maps to one of the two cells.
    for (VMSprayServiceType type : m_form.typeRows())
        cells.append(type == VMSprayServiceTypeSelfPaid ? m_selfPaidCell : m_insuranceCell);
    return cells;
}

void sprayCarViewController::tapServiceType(int row)
{
    const QList<SparyServiceTypeCell *> types = serviceTypeArray();
    if (row < 0 || row >= types.size())
        return;
    // With a type already chosen, a tap on any row reopens the choice, drops the store, payment
    // rows and footer, and removes the load-more footer.
    if (m_form.chosenType()) {
        // The chosen type: the choice opens again, and the later steps go.
        m_form.reopenType();
        m_selfPaidCell->setServiceTypeSelected(false);
        m_insuranceCell->setServiceTypeSelected(false);
        dropStore();
        removePullToFetchMoreToTableView();
    } else {
        SparyServiceTypeCell *chosen = types.at(row);
        chosen->setServiceTypeSelected(true);
        (chosen == m_selfPaidCell ? m_insuranceCell : m_selfPaidCell)->hide();
        m_form.chooseType(chosen == m_selfPaidCell ? VMSprayServiceTypeSelfPaid : VMSprayServiceTypeInsurance);
        // Choosing a type opens the store step, so store paging is switched on.
        addPullToFetchMoreToTableView();
    }
    reload();
}

void sprayCarViewController::tapStore(int row)
{
    // With a store chosen, any tap drops it and brings back the full, pageable store list.
    if (m_form.chosenStore()) {
        dropStore();
        addPullToFetchMoreToTableView();
        reload();
        return;
    }
    if (row < 0 || row >= m_stores->rows().size())
        return;
    // The chosen row goes into the form; numberOfRowsInSection then shows just that one.
    m_form.chooseStore(m_stores->row(row));
    // Chosen again, the parts and store of the order made last can spend the coins it holds.
    m_checkout->choicesChanged();
    buildPaymentRows();
    // Paging stops once a store is chosen, so no more pages load under the single row.
    removePullToFetchMoreToTableView();
    reload();
}

void sprayCarViewController::dropStore()
{
    m_form.dropStore();
    // Deleting a null pointer does nothing, so this also runs before buildPaymentRows or without a
    // coin row.
    for (paymentChannelCell *cell : {m_alipayCell, m_wechatCell, m_goldCell})
        delete cell;
    m_alipayCell = m_wechatCell = m_goldCell = nullptr;
    removeTableFooter();
}

void sprayCarViewController::buildPaymentRows()
{
    const auto make = [this](PaymentChannelStyle style) {
        auto *cell = new paymentChannelCell(this);
        ListRowCard::keepCardsInsideScreen(cell);
        cell->hide();
        cell->setStyle(style);
        return cell;
    };
    m_alipayCell = make(PaymentChannelStyleAlipay);
    m_wechatCell = make(PaymentChannelStyleWechat);
    // paymentArray relies on the form listing a Coins row only when this is true.
    if (m_form.coinRowShown())
        m_goldCell = make(PaymentChannelStyleGold);
    refreshTotals();
}

QList<paymentChannelCell *> sprayCarViewController::paymentArray() const
{
    QList<paymentChannelCell *> cells;
    // Empty until a store is chosen and the payment rows are built.
    if (!m_alipayCell)
        return cells;
    for (PaymentRow row : m_form.paymentRows()) {
        switch (row) {
        case PaymentRow::Alipay:
            cells.append(m_alipayCell);
            break;
        case PaymentRow::WeChat:
            cells.append(m_wechatCell);
            break;
        case PaymentRow::Coins:
            cells.append(m_goldCell);
            break;
        }
    }
    return cells;
}

void sprayCarViewController::tapPayment(int row)
{
    const QList<paymentChannelCell *> rows = paymentArray();
    if (row < 0 || row >= rows.size())
        return;
    paymentChannelCell *tapped = rows.at(row);
    // The coin row toggles on its own and leaves the chosen channel and the footer as they are.
    if (tapped == m_goldCell) {
        // The totals repaint only when the form reports that the toggle took.
        if (m_form.toggleCoins())
            refreshTotals();
        return;
    }
    // As with types, a tap on either channel row reopens a chosen channel and takes away the
    // footer with the pay button.
    if (m_form.chosenChannel()) {
        // The chosen channel: both channels again, the coins as they are.
        m_form.reopenChannel();
        m_alipayCell->setPaymentSelected(false);
        m_wechatCell->setPaymentSelected(false);
        removeTableFooter();
    } else {
        tapped->setPaymentSelected(true);
        (tapped == m_alipayCell ? m_wechatCell : m_alipayCell)->hide();
        m_form.chooseChannel(tapped == m_alipayCell ? Channel::Alipay : Channel::WeChat);
        // Choosing a channel is the last step, so the pay footer appears.
        m_tableView->setTableFooterView(tableFooterView());
    }
    reload();
}

QWidget *sprayCarViewController::tableFooterView()
{
    auto *footer = new QWidget;
    footer->resize(Window::Width, footerHeight);
    // The button is 8 pixels in from each side and 48 high at y 62; the total label sits above it
    // at y 62 - 6 - 20 = 36.
    const int buttonWidth = Window::Width - 16;
    const int buttonTop = 62;
    QPushButton *button = VMControlsFactory::confirmButtonWithTitle(u"付款"_s);
    button->setParent(footer);
    button->setObjectName(u"payButton"_s);
    button->setFont(ViewStyle::systemFont(20));
    button->setGeometry((Window::Width - buttonWidth) / 2, buttonTop, buttonWidth, 48);
    connect(button, &QPushButton::clicked, this, &sprayCarViewController::pay);

    // The check boxes made once in buildCheckBoxes move into this footer and move back in
    // removeTableFooter.
    m_serviceAtNightCheckBox->setParent(footer);
    m_serviceAtNightCheckBox->move(10, 10);
    m_nightLabel->setParent(footer);
    m_nightLabel->move(40, 12);
    m_serviceAtHomeCheckBox->setParent(footer);
    m_serviceAtHomeCheckBox->move(Window::Width - 90, 10);
    m_homeLabel->setParent(footer);
    // The home label ends 10 pixels from the right, placed by its adjusted width.
    m_homeLabel->move(Window::Width - 10 - m_homeLabel->width(), 12);
    for (QWidget *widget : {static_cast<QWidget *>(m_serviceAtNightCheckBox), static_cast<QWidget *>(m_nightLabel),
                            static_cast<QWidget *>(m_serviceAtHomeCheckBox), static_cast<QWidget *>(m_homeLabel)})
        widget->show();

    auto *total = new QLabel(footer);
    total->setObjectName(u"totalPriceLabel"_s);
    total->setFont(ViewStyle::systemFont(15));
    ViewStyle::setTextColor(total, UIColor::textColor());
    total->setAlignment(Qt::AlignCenter);
    total->setGeometry(button->x(), buttonTop - 6 - 20, buttonWidth, 20);
    // Kept so refreshTotals can repaint the total and pay can hand the button to checkout.
    m_payButton = button;
    m_totalPriceLabel = total;
    refreshTotals();
    return footer;
}

void sprayCarViewController::removeTableFooter()
{
    // The check boxes and their labels stay the screen's, ticks and all.
    for (QWidget *widget : {static_cast<QWidget *>(m_serviceAtNightCheckBox), static_cast<QWidget *>(m_nightLabel),
                            static_cast<QWidget *>(m_serviceAtHomeCheckBox), static_cast<QWidget *>(m_homeLabel)}) {
        widget->setParent(this);
        widget->hide();
    }
    if (m_tableView)
        m_tableView->setTableFooterView(nullptr);
    // Cleared so refreshTotals stops writing to a label that left with the footer.
    m_payButton = nullptr;
    m_totalPriceLabel = nullptr;
}

// The store list

void sprayCarViewController::fetchCarStoreList(bool refresh, std::function<void(bool)> completion)
{
    m_stores->fetch(refresh, std::move(completion));
}

void sprayCarViewController::addPullToFetchMoreToTableView()
{
    // Store paging and filtering are handed to the store step, which holds the load-more footer
    // and the filter button.
    m_storeStep->addLoadMoreFooter();
}

void sprayCarViewController::removePullToFetchMoreToTableView()
{
    m_storeStep->removeLoadMoreFooter();
}

void sprayCarViewController::loadMoreData()
{
    m_storeStep->loadMore();
}

void sprayCarViewController::filterStore()
{
    m_storeStep->showFilter();
}

// The table

void sprayCarViewController::reload()
{
    m_tableView->reloadData();
    // Below the full six sections there is no pay footer: it is removed after every reload that
    // shows fewer.
    if (numberOfSectionsInTableView(m_tableView) < 6)
        removeTableFooter();
}

int sprayCarViewController::numberOfSectionsInTableView(TableView *)
{
    return m_form.sectionCount();
}

int sprayCarViewController::numberOfRowsInSection(TableView *, int section)
{
    switch (section) {
    case sectionPicker:
        return 1;
    case sectionPhotos:
        return int(m_selectedServiceAarray.size());
    case sectionTypes:
        return int(serviceTypeArray().size());
    case sectionStores:
        // One row for the chosen store, else every store loaded so far.
        return m_form.chosenStore() ? 1 : int(m_stores->rows().size());
    case sectionContact:
        return int(m_contactRows.size());
    case sectionPayment:
        return int(paymentArray().size());
    default:
        return 0;
    }
}

QWidget *sprayCarViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const int row = indexPath.row;
    switch (indexPath.section) {
    case sectionPicker:
        return m_sparyServicePickCell;
    case sectionPhotos:
        // value() gives null for a row out of range instead of failing.
        return m_selectedServiceAarray.value(row);
    case sectionTypes:
        return serviceTypeArray().value(row);
    case sectionStores:
        // Once chosen, the store row is built from the form's stored row whatever the row index.
        if (const std::optional<VMCarStoreRow> &store = m_form.chosenStore())
            return ListRowCell::cellForRow(tableView, *store);
        return row < m_stores->rows().size() ? ListRowCell::cellForRow(tableView, m_stores->row(row)) : nullptr;
    case sectionContact:
        return m_contactRows.value(row);
    case sectionPayment:
        return paymentArray().value(row);
    default:
        return nullptr;
    }
}

double sprayCarViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    switch (indexPath.section) {
    case sectionPicker:
        return sparyServicePickCell::cellHeight;
    case sectionStores:
        if (const std::optional<VMCarStoreRow> &store = m_form.chosenStore())
            return store->cellHeight();
        return indexPath.row < m_stores->rows().size() ? m_stores->row(indexPath.row).cellHeight() : 0;
    case sectionContact:
        return contactRowHeight;
    default:
        // Photo, type and payment rows all use the photo row height.
        return photoRowHeight;
    }
}

double sprayCarViewController::heightForHeaderInSection(TableView *, int)
{
    return headerHeight;
}

QWidget *sprayCarViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    // Titles by section index; titles.value gives an empty title past the sixth.
    static const QStringList titles{u"服务详情"_s, u"受损照片"_s, u"服务类型"_s,
                                    u"服务商家"_s, u"联系方式"_s, u"付款方式"_s};
    auto *header = new QWidget;
    header->resize(Window::Width, int(headerHeight));
    auto *label = new QLabel(titles.value(section), header);
    label->setFont(ViewStyle::systemFont(12));
    ViewStyle::setTextColor(label, UIColor::textColor());
    label->adjustSize();
    label->move(16, (int(headerHeight) - label->height()) / 2);
    // The filter button is added only while four sections show.
    if (section == sectionStores && numberOfSectionsInTableView(tableView) == 4) {
        m_storeStep->addFilterButton(header, label, int(headerHeight));
    }
    return header;
}

void sprayCarViewController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    switch (indexPath.section) {
    case sectionTypes:
        tapServiceType(indexPath.row);
        return;
    case sectionStores:
        tapStore(indexPath.row);
        return;
    case sectionPayment:
        tapPayment(indexPath.row);
        return;
    default:
        return;
    }
}

// The order

VMSprayOrderRequest sprayCarViewController::orderRequest() const
{
    VMLocationHelper *location = VMLocationHelper::sharedHelper();
    return m_form.orderRequest(Config::getUserNo(), location->locationLon(), location->locationLat());
}

// Builds the order request and refuses it, with an alert naming the first service without a photo,
// when a photo is missing.
std::optional<VMSprayOrderRequest> sprayCarViewController::dealWithParaDic()
{
    const VMSprayOrderRequest request = orderRequest();
    if (const std::optional<QString> missing = request.firstServiceWithoutPhoto()) {
        AlertController *alert =
            AlertController::alertControllerWithTitle(u"提示"_s, u"请上传\" %1 \"的受损照片"_s.arg(*missing));
        alert->addAction({u"确认"_s, AlertActionStyle::Default, {}});
        presentViewController(alert, true);
        return std::nullopt;
    }
    return request;
}

void sprayCarViewController::pay()
{
    // A false answer stops the payment here.
    if (!m_checkout->loggedInOrLogIn())
        return;
    const std::optional<Channel> channel = m_form.chosenChannel();
    // Pays only with a channel, a store and a type chosen and no checkout already running.
    if (!channel || !m_form.chosenStore() || !m_form.chosenType() || m_checkout->isBusy())
        return;
    const std::optional<VMSprayOrderRequest> request = dealWithParaDic();
    if (!request)
        return;
    // Checkout gets the body, the total and coin amount, the channel and the pay button.
    m_checkout->checkout(request->body(), {m_form.totalPriceFen(), m_form.goldNum()},
                         channel == Channel::WeChat ? PaymentFlow::Channel::WeChat : PaymentFlow::Channel::Alipay,
                         m_payButton);
}
