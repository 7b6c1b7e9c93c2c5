/*
 * Runs the car-wash order on one table, in steps: pick services, confirm them, pick a store, pick
 * a payment channel, then pay. The form holds the step and every choice. The data-source methods
 * derive the sections, rows and heights from the form, and the tap handlers change the form and
 * then animate. slideOut pushes the rows not taken off to the left before the next step is
 * entered, and cascadeFrom plays the entry animation from a flat row index. Tapping a row already
 * chosen in an earlier step returns to that step. The services load first, with a retry view if
 * they fail, and then the first store page loads. ServiceCheckout creates and pays the order and
 * reports the coin balance.
 */
#include "services/washCarViewController.h"

#include "core/app/VMLocationHelper.h"
#include "core/lists/ListRowCell.h"
#include "core/login/Config.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "core/payment/paymentChannelCell.h"
#include "platform/base/Dispatch.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/Animations.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/RefreshControl.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "services/Fen.h"
#include "services/VMCarStoreCell.h"
#include "services/VMCarStoreList.h"
#include "services/VMWashListReformer.h"
#include "services/washServiceListCell.h"
#include "ui/ListRowCard.h"
#include "ui/RetryStateView.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UITableView+animation.h"
#include "ui/VMControlsFactory.h"

#include <algorithm>

#include <QEasingCurve>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

using PaymentRow = VMWashOrderForm::PaymentRow;

// Used for every row except the store rows of section 1, which take each store row's own
// cellHeight.
constexpr double rowHeight = 60;
constexpr double headerHeight = 20;
constexpr int footerHeight = 100;
// The pay button spans 60 to 108 within the footer, so payFooterView makes the footer 108 tall
// instead of 100.
constexpr int payButtonTop = 60;
constexpr int payButtonHeight = 48;
// Base durations, passed through Animations::duration before use. A zero result from it skips the
// slide entirely.
constexpr int slideMilliseconds = 300;
// The delay between one leaving row and the next.
constexpr int staggerMilliseconds = 50;
// The pause between one step leaving and the next coming in.
constexpr int stepPauseMilliseconds = 300;

// Gives the row's index in m_paymentChannelArray, which makePaymentChannelArray fills as Alipay,
// WeChat, then gold.
int paymentCellIndex(PaymentRow row)
{
    switch (row) {
    case PaymentRow::Alipay:
        return 0;
    case PaymentRow::WeChat:
        return 1;
    case PaymentRow::Coins:
        return 2;
    }
    // Reached only for a value outside the enum.
    return 2;
}

PaymentFlow::Channel flowChannel(PaymentRow row)
{
    // Coins are not a channel of their own, so every row other than WeChat maps to Alipay. pay()
    // only passes the chosen channel.
    return row == PaymentRow::WeChat ? PaymentFlow::Channel::WeChat : PaymentFlow::Channel::Alipay;
}

// The wash order's fixed settings for the ServiceCheckout that the constructor builds: request
// names, pay type, title and the messages shown after creating and paying.
ServiceCheckout::Kind washCheckout()
{
    return {u"createWashCarOrder"_s,
            u"washCarOrderId"_s,
            RJPayTypeWash,
            u"洗车"_s,
            u"创建订单失败，请重试"_s,
            {u"创建订单成功"_s, u"创建订单失败，请重试"_s},
            {u"洗车订单创建成功！"_s, u"支付未成功，请重试！"_s}};
}

} // namespace

washCarViewController::washCarViewController(QWidget *parent)
    : Screen(parent)
    , m_checkout(new ServiceCheckout(this, washCheckout()))
{
}

washCarViewController::~washCarViewController() = default;

void washCarViewController::viewDidLoad()
{
    ViewStyle::setBackgroundColor(this, UIColor::backgroundColor());
    setTitle(u"卓洗车"_s);

    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(u"washTable"_s);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setSeparatorsVisible(false);
    // Registered so ListRowCell::cellForRow can build the cells for service rows and store rows.
    ListRowCell::registerKind<washServiceListCell>(m_tableView, VMWashServiceRow::kind());
    ListRowCell::registerKind<VMCarStoreCell>(m_tableView, VMCarStoreRow::kind());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);

    // The position is read once, for every store request of this screen.
    VMLocationHelper *location = VMLocationHelper::sharedHelper();
    m_stores =
        new VMCarStoreList(VMCarStoreList::washEndpoint(), location->locationLon(), location->locationLat(), this);
    // The store step is given a reload of the whole table as its way to refresh.
    m_storeStep = new VMCarStoreStep(
        m_stores, m_tableView, [this] { m_tableView->reloadData(); }, this);

    // Without its services the screen has nothing to offer: it says so, with a way to ask again.
    m_retryView = new RetryStateView(m_tableView->viewport());
    connect(m_retryView, &RetryStateView::retryRequested, this, &washCarViewController::firstLoad);
    // A balance that arrives later updates the form and, once they exist, the payment rows.
    m_checkout->setBalanceArrived([this](qint64 balance) { showBalance(balance); });
    // The checkout asks for the order body when it needs it, so it always sees the current
    // choices.
    m_checkout->setChoices([this] { return orderRequest().body(); });
    firstLoad();
}

void washCarViewController::firstLoad()
{
    // A retry asks for all of it: the coin balance may have failed with the services.
    loadServices();
    // The coin balance is requested only for a logged-in user.
    if (Config::getUserLoginState())
        m_checkout->fetchCoinBalance();
}

void washCarViewController::loadServices()
{
    // Hidden at the start of each attempt, so a retry that succeeds leaves no message behind.
    m_retryView->hide();
    fetchWashServiceListComplete([this](bool loaded) {
        if (!loaded) {
            m_retryView->showMessage(u"请稍后再试"_s, true);
            return;
        }
        m_tableView->reloadData();
        // The confirm footer is added only after the services have cascaded in.
        cascadeFrom(0, [this] { m_tableView->setTableFooterView(confirmWashServiceView()); });
        // A page that arrives once the stores are on screen is shown at once.
        fetchCarSotreList(true, [this](bool added) {
            if (added && m_form.step() == VMWashStepStores)
                m_tableView->reloadData();
        });
    });
}

void washCarViewController::fetchWashServiceListComplete(std::function<void(bool)> completion)
{
    // The token is captured by both reply handlers, and both outcomes call m_servicesBusy.end().
    const BusyGuard::Token busy = m_servicesBusy.begin(view());
    // Shared by a server refusal and a network error: it ends the busy state, shows a HUD and
    // reports failure to the caller.
    const auto failed = [this, completion] {
        m_servicesBusy.end();
        VMControlsFactory::textOnlyHUD(u"请稍后再试"_s);
        completion(false);
    };
    // Only the first page of up to 20 services is requested, and no later page is fetched.
    helper()->post(
        ServerAddress::client(u"washServiceList"_s), {{u"pageno"_s, 1}, {u"pagesize"_s, 20}},
        [this, busy, completion, failed](const QJsonObject &reply) {
            // A refusal is no list of services, whatever it holds.
            if (!ServerReply::succeeded(reply)) {
                failed();
                return;
            }
            m_servicesBusy.end();
            // The reformed rows are appended to the form's services, which section 0 then lists.
            m_form.appendServices(VMWashListReformer().serviceRows(reply));
            completion(true);
        },
        [busy, failed](const HttpError &) { failed(); });
}

void washCarViewController::fetchCarSotreList(bool refresh, std::function<void(bool)> completion)
{
    m_stores->fetch(refresh, std::move(completion));
}

void washCarViewController::showBalance(qint64 balance)
{
    // Stored even before the payment cells exist; makePaymentChannelArray reads it when it builds
    // them.
    m_form.setUserGoldNumber(balance);
    // Before confirm, there are no payment cells to update.
    if (m_paymentChannelArray.isEmpty())
        return;
    showPaymentChoices();
    // A coin choice the new balance cannot pay has gone from the rows and the total.
    if (m_form.step() >= VMWashStepPayment)
        m_tableView->reloadData();
}

int washCarViewController::numberOfSectionsInTableView(TableView *)
{
    return washSectionCount(m_form.step());
}

// Section 0 lists every service during the service step and only the chosen ones after it. Section
// 1 lists the loaded stores during the store step and at most the chosen store after it. Section 2
// shows the rows the form offers.
int washCarViewController::numberOfRowsInSection(TableView *, int section)
{
    const VMWashStep step = m_form.step();
    switch (section) {
    case 0:
        return int(step == VMWashStepServices ? m_form.services().size() : m_form.chosenServiceIndexes().size());
    case 1:
        if (step == VMWashStepStores)
            return int(m_stores->rows().size());
        return m_form.chosenStore() ? 1 : 0;
    case 2:
        return int(m_form.paymentRows().size());
    default:
        return 0;
    }
}

QWidget *washCarViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const VMWashStep step = m_form.step();
    switch (indexPath.section) {
    case 0: {
        const QList<int> chosen = m_form.chosenServiceIndexes();
        // After the service step, rows index the chosen list. For example, with services 1 and 3
        // chosen, row 1 shows service 3.
        const int index = step == VMWashStepServices ? indexPath.row : chosen.value(indexPath.row, -1);
        // An index that no longer matches the form gets no cell.
        if (index < 0 || index >= m_form.services().size())
            return nullptr;
        return ListRowCell::cellForRow(tableView, m_form.services().at(index));
    }
    case 1:
        if (step == VMWashStepStores) {
            if (indexPath.row >= m_stores->rows().size())
                return nullptr;
            return ListRowCell::cellForRow(tableView, m_stores->row(indexPath.row));
        }
        return m_form.chosenStore() ? ListRowCell::cellForRow(tableView, *m_form.chosenStore()) : nullptr;
    case 2: {
        const QList<PaymentRow> rows = m_form.paymentRows();
        // The cells do not exist until confirm creates them.
        if (indexPath.row >= rows.size() || m_paymentChannelArray.isEmpty())
            return nullptr;
        return m_paymentChannelArray.at(paymentCellIndex(rows.at(indexPath.row)));
    }
    default:
        return nullptr;
    }
}

double washCarViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section != 1)
        return rowHeight;
    if (m_form.step() == VMWashStepStores)
        return indexPath.row < m_stores->rows().size() ? m_stores->row(indexPath.row).cellHeight() : 0;
    return m_form.chosenStore() ? m_form.chosenStore()->cellHeight() : 0;
}

double washCarViewController::heightForHeaderInSection(TableView *, int)
{
    return headerHeight;
}

QWidget *washCarViewController::viewForHeaderInSection(TableView *, int section)
{
    static const QStringList titles{u"服务列表"_s, u"商家列表"_s, u"付款方式"_s};
    // A new header is built on each call; the title comes from the section, and a missing title
    // gives an empty label.
    auto *header = new QWidget;
    header->resize(Window::Width, int(headerHeight));
    auto *label = new QLabel(titles.value(section), header);
    label->setFont(ViewStyle::systemFont(12));
    ViewStyle::setTextColor(label, UIColor::textColor());
    label->adjustSize();
    label->move(16, (int(headerHeight) - label->height()) / 2);
    // The filter button appears only on the store header, and only during the store step.
    if (section == 1 && m_form.step() == VMWashStepStores) {
        m_storeStep->addFilterButton(header, label, int(headerHeight));
    }
    return header;
}

void washCarViewController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    switch (indexPath.section) {
    case 0:
        tapService(indexPath.row);
        return;
    case 1:
        tapStore(indexPath.row);
        return;
    case 2:
        tapPayment(indexPath.row);
        return;
    default:
        return;
    }
}

QWidget *washCarViewController::confirmWashServiceView()
{
    auto *footer = new QWidget;
    footer->resize(Window::Width, footerHeight);
    auto *button = new ImageButton(footer);
    button->setObjectName(u"confirmWashServiceButton"_s);
    button->setBackgroundImage(Images::imageNamed(u"confirmWashServiceButtonBg"_s));
    // An 80×80 button centred in the 100-tall footer, so its top is at 10.
    button->setGeometry((Window::Width - 80) / 2, (footerHeight - 80) / 2, 80, 80);
    connect(button, &QAbstractButton::clicked, this, &washCarViewController::confirmSelectedWashService);
    // Kept for reference; the button's clicks go to confirmSelectedWashService.
    m_confirmButton = button;
    return footer;
}

QWidget *washCarViewController::payFooterView()
{
    auto *footer = new QWidget;
    // The button reaches 8 below the footer's 100; a phone draws it over the edge, here the
    // footer is made tall enough to hold it.
    footer->resize(Window::Width, std::max(footerHeight, payButtonTop + payButtonHeight));
    QPushButton *button = VMControlsFactory::confirmButtonWithTitle(u"付款"_s);
    button->setParent(footer);
    button->setObjectName(u"payButton"_s);
    const int buttonWidth = Window::Width - 16;
    button->setGeometry((Window::Width - buttonWidth) / 2, payButtonTop, buttonWidth, payButtonHeight);
    connect(button, &QPushButton::clicked, this, &washCarViewController::pay);

    auto *total = new QLabel(footer);
    total->setObjectName(u"totalPriceLabel"_s);
    total->setFont(ViewStyle::systemFont(15));
    ViewStyle::setTextColor(total, UIColor::textColor());
    total->setAlignment(Qt::AlignCenter);
    // The label sits at y 34, is 20 tall, and ends 6 above the button's top at 60.
    total->setGeometry(button->x(), 60 - 6 - 20, buttonWidth, 20);
    // Both are QPointers, so they read as null once the footer is gone. tapPayment also clears
    // them when going back.
    m_payButton = button;
    m_totalPriceLabel = total;
    // Fills the label at once from the form's current total.
    showTotal();
    return footer;
}

void washCarViewController::showTotal()
{
    // Does nothing while no pay footer exists.
    if (m_totalPriceLabel)
        m_totalPriceLabel->setText(u"总价：%1 元"_s.arg(Fen::yuanText(m_form.total().amountFen)));
}

void washCarViewController::addPullToFetchMoreToTableView(TableView *)
{
    m_storeStep->addLoadMoreFooter();
}

void washCarViewController::removePullToFetchMoreToTableView(TableView *)
{
    m_storeStep->removeLoadMoreFooter();
}

void washCarViewController::loadMoreData()
{
    m_storeStep->loadMore();
}

void washCarViewController::filterStore()
{
    m_storeStep->showFilter();
}

void washCarViewController::makePaymentChannelArray()
{
    // Built once. Later calls, including those after going back, reuse the same cells.
    if (!m_paymentChannelArray.isEmpty())
        return;
    // The order here must match paymentCellIndex: Alipay 0, WeChat 1, gold 2.
    for (PaymentChannelStyle style : {PaymentChannelStyleAlipay, PaymentChannelStyleWechat, PaymentChannelStyleGold}) {
        auto *cell = new paymentChannelCell(this);
        ListRowCard::keepCardsInsideScreen(cell);
        // Hidden until the table places them in section 2.
        cell->hide();
        cell->setStyle(style);
        m_paymentChannelArray.append(cell);
    }
    // The gold cell starts with the balance already known, which may still be the initial value if
    // the balance has not arrived.
    m_paymentChannelArray.at(2)->setUserRestGoldNumber(m_form.userGoldNumber());
}

// Brings every payment cell's mark and coin figures into line with the form, then updates the
// total.
void washCarViewController::showPaymentChoices()
{
    // Before confirm, there are no cells to mark.
    if (m_paymentChannelArray.isEmpty())
        return;
    const std::optional<PaymentRow> channel = m_form.chosenChannel();
    const auto mark = [](paymentChannelCell *cell, bool chosen) {
        // The mark follows the form, also where the row itself would refuse the choice.
        cell->setCanSelect(true);
        cell->setPaymentSelected(chosen);
    };
    mark(m_paymentChannelArray.at(0), channel == PaymentRow::Alipay);
    mark(m_paymentChannelArray.at(1), channel == PaymentRow::WeChat);
    paymentChannelCell *coins = m_paymentChannelArray.at(2);
    mark(coins, m_form.coinsChosen());
    coins->setUserRestGoldNumber(m_form.userGoldNumber());
    // The coin row shows the deduction the form currently offers, from the balance and the order.
    coins->setDeductionGoldNumber(m_form.coinOffer().deductionGoldNumber);
    showTotal();
}

// Sums the rows the table currently shows in the sections before the given one, giving the flat
// index where that section begins. For example, with two services chosen in the store step,
// rowsAbove(1) is 2.
unsigned washCarViewController::rowsAbove(int section)
{
    unsigned rows = 0;
    // Stops at the table's section count, so asking about a section the step does not show yet
    // only counts the existing sections.
    for (int s = 0; s < section && s < m_tableView->numberOfSections(); ++s)
        rows += unsigned(m_tableView->numberOfRowsInSection(s));
    return rows;
}

void washCarViewController::cascadeFrom(unsigned index, std::function<void()> done)
{
    // The animation starts on a later turn of the event loop, after the current reload has
    // returned.
    Dispatch::async(this, [this, index, done = std::move(done)] {
        // The cascade reports even when the screen has gone meanwhile (the user went back).
        performAnimationFromIndex(m_tableView, index, [self = QPointer<washCarViewController>(this), done](bool) {
            if (self && done)
                done();
        });
    });
}

// Slides the given rows left by one screen width and calls done when all of them have left.
void washCarViewController::slideOut(const QList<IndexPath> &indexPaths, int staggerMs, std::function<void()> done)
{
    // The table takes no touches until the next step has come in.
    m_tableView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Each cell is paired with its starting position. The QPointer lets the animation skip a cell
    // that is deleted mid-slide.
    QList<QPair<QPointer<QWidget>, QPoint>> cells;
    for (const IndexPath &indexPath : indexPaths) {
        if (QWidget *cell = m_tableView->cellForRowAtIndexPath(indexPath))
            cells.append({cell, cell->pos()});
    }
    const int duration = Animations::duration(true, slideMilliseconds);
    // With no cells, or with animations turned off, done still runs asynchronously, so callers
    // always see the same order of events.
    if (cells.isEmpty() || duration == 0) {
        Dispatch::async(this, std::move(done));
        return;
    }
    // One clock for every row, each starting its slide `staggerMs` after the one before.
    const int total = duration + int(cells.size() - 1) * staggerMs;
    auto *clock = new QVariantAnimation(this);
    clock->setDuration(total);
    clock->setStartValue(0);
    clock->setEndValue(total);
    connect(clock, &QVariantAnimation::valueChanged, this, [cells, duration, staggerMs](const QVariant &value) {
        const QEasingCurve ease(QEasingCurve::OutQuad);
        for (qsizetype k = 0; k < cells.size(); ++k) {
            const auto &[cell, place] = cells.at(k);
            if (!cell)
                continue;
            // Each row's own progress, clamped to 0..1. At clock 200, row 2 is at (200−100)/300,
            // about a third of the way.
            const double progress = qBound(0.0, double(value.toInt() - int(k) * staggerMs) / duration, 1.0);
            // At progress 1, the cell has moved a full window width left of where it started.
            cell->move(place - QPoint(qRound(ease.valueForProgress(progress) * Window::Width), 0));
        }
    });
    connect(clock, &QVariantAnimation::finished, this, std::move(done));
    // The clock deletes itself once it stops.
    clock->start(QAbstractAnimation::DeleteWhenStopped);
}

void washCarViewController::tapService(int row)
{
    const VMWashStep step = m_form.step();
    // During the service step, a tap only toggles the choice and updates that one cell's mark,
    // with no reload.
    if (step == VMWashStepServices) {
        m_form.toggleService(row);
        if (auto *cell = qobject_cast<washServiceListCell *>(m_tableView->cellForRowAtIndexPath({0, row})))
            cell->setServiceSelected(m_form.services().value(row).serviceSelected);
        return;
    }
    // A chosen service of an earlier step: it leaves the order, and the choice starts over.
    m_form.backToServices(m_form.chosenServiceIndexes().value(row, -1));
    // Everything from the later steps comes off before the service list comes back: load-more,
    // footer and payment marks.
    removePullToFetchMoreToTableView(m_tableView);
    m_tableView->setTableFooterView(nullptr);
    showPaymentChoices();
    m_tableView->reloadData();
    cascadeFrom(0, [this] { m_tableView->setTableFooterView(confirmWashServiceView()); });
}

void washCarViewController::confirmSelectedWashService()
{
    // Confirming requires at least one chosen service.
    if (!m_form.hasChosenService()) {
        VMControlsFactory::textOnlyHUD(u"请至少选择一项服务"_s);
        return;
    }
    // Created here, so from now on a balance update also reaches the coin row.
    makePaymentChannelArray();
    m_tableView->setTableFooterView(nullptr);
    QList<IndexPath> leaving;
    // Only the services not chosen slide out; the chosen ones stay in place.
    for (int index : m_form.unchosenServiceIndexes())
        leaving.append({0, index});
    slideOut(leaving, staggerMilliseconds, [this] {
        // The step changes only after the slide, so the table never reloads under the rows that
        // are still moving.
        m_form.enterStores();
        m_tableView->reloadData();
        // A short pause between the rows leaving and the stores coming in.
        Dispatch::after(this, Animations::duration(true, stepPauseMilliseconds), [this] { storeStepComesIn(); });
    });
}

void washCarViewController::storeStepComesIn()
{
    m_tableView->reloadData();
    // Load-more is offered only while the store list is shown.
    addPullToFetchMoreToTableView(m_tableView);
    // The cascade starts at the first store row, below the chosen services.
    cascadeFrom(rowsAbove(1), {});
}

void washCarViewController::tapStore(int row)
{
    // Outside the store step, the only row in section 1 is the chosen store, and tapping it
    // reopens the store choice.
    if (m_form.step() != VMWashStepStores) {
        // The chosen store: back to the store step, the rows loaded so far kept.
        m_form.backToStores();
        m_tableView->setTableFooterView(nullptr);
        showPaymentChoices();
        // Paging starts over while keeping the rows already loaded.
        m_stores->restartPaging();
        m_tableView->reloadData();
        cascadeFrom(rowsAbove(1), [this] { addPullToFetchMoreToTableView(m_tableView); });
        return;
    }
    // Guards against a tap on a row past the loaded stores.
    if (row < 0 || row >= m_stores->rows().size())
        return;
    m_form.chooseStore(m_stores->row(row));
    if (auto *cell = qobject_cast<VMCarStoreCell *>(m_tableView->cellForRowAtIndexPath({1, row})))
        cell->setStoreSelected(true);
    // Load-more is removed before the other stores slide out.
    removePullToFetchMoreToTableView(m_tableView);
    QList<IndexPath> leaving;
    for (int other = 0; other < m_stores->rows().size(); ++other) {
        if (other != row)
            leaving.append({1, other});
    }
    slideOut(leaving, staggerMilliseconds, [this] {
        Dispatch::after(this, Animations::duration(true, stepPauseMilliseconds), [this] { paymentStepComesIn(); });
    });
}

void washCarViewController::paymentStepComesIn()
{
    // Chosen again, the services and store of the order made last can spend the coins it holds.
    m_checkout->choicesChanged();
    m_form.enterPayment();
    showPaymentChoices();
    m_tableView->reloadData();
    // The payment rows cascade in below the services and the store.
    cascadeFrom(rowsAbove(2), {});
}

void washCarViewController::tapPayment(int row)
{
    const QList<PaymentRow> rows = m_form.paymentRows();
    if (row < 0 || row >= rows.size())
        return;
    const PaymentRow tapped = rows.at(row);
    // The coin row is toggled without leaving the step, and the marks are redrawn only when the
    // form reports a change.
    if (tapped == PaymentRow::Coins) {
        if (m_form.toggleCoins())
            showPaymentChoices();
        return;
    }
    // In the ready step, only the chosen channel remains, and tapping it reopens the channel
    // choice.
    if (m_form.step() == VMWashStepReady) {
        // The chosen channel: back to choosing one, the coins as they are.
        m_form.backToPayment();
        m_tableView->setTableFooterView(nullptr);
        // Cleared so that showTotal and pay see no footer until a channel is chosen again.
        m_totalPriceLabel = nullptr;
        m_payButton = nullptr;
        showPaymentChoices();
        m_tableView->reloadData();
        cascadeFrom(rowsAbove(2), {});
        return;
    }
    m_form.chooseChannel(tapped);
    showPaymentChoices();
    // Only the channel not tapped slides out, with no stagger since it is a single row.
    const PaymentRow other = tapped == PaymentRow::Alipay ? PaymentRow::WeChat : PaymentRow::Alipay;
    slideOut({{2, int(rows.indexOf(other))}}, 0, [this] {
        m_form.enterReady();
        m_tableView->setTableFooterView(payFooterView());
        m_tableView->reloadData();
        // Touches are allowed again once the pay footer is up.
        m_tableView->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    });
}

void washCarViewController::pay()
{
    // An unlogged user is sent to log in, and pay stops here either way.
    if (!m_checkout->loggedInOrLogIn())
        return;
    const std::optional<PaymentRow> channel = m_form.chosenChannel();
    // Paying requires a channel and a store, and nothing happens while a checkout is already under
    // way.
    if (!channel || !m_form.chosenStore() || m_checkout->isBusy())
        return;
    // WeChat needs its app installed; without it, an alert is shown and nothing is sent.
    if (channel == PaymentRow::WeChat && !RJPaymentManager::sharedManager()->isWechatInstalled()) {
        AlertController *alert = AlertController::alertControllerWithTitle(u"提示"_s, u"您还没有安装微信！"_s);
        alert->addAction({u"确认"_s, AlertActionStyle::Default, {}});
        presentViewController(alert, true);
        return;
    }
    // The order is collected here, on the main thread, from the choices as they stand.
    const VMWashOrderTotal total = m_form.total();
    // The amount goes in fen together with the coins spent, and the pay button is handed to the
    // checkout.
    m_checkout->checkout(orderRequest().body(), {total.amountFen, total.goldNum}, flowChannel(*channel), m_payButton);
}

VMWashOrderRequest washCarViewController::orderRequest() const
{
    // The position is read again here, unlike the store list, which kept the one read at load.
    VMLocationHelper *location = VMLocationHelper::sharedHelper();
    return m_form.orderRequest(Config::getUserNo(), location->locationLon(), location->locationLat());
}
