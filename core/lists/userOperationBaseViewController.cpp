/*
 * A screen of one or more paged lists, one per tab, each with its own endpoint and reformer,
 * stacked so only the current tab shows. The constructors store the tab data; layoutSubViews()
 * then builds the strip, the lists and the history action. Most calls act on currentList(), chosen
 * by m_currentIndex. Row actions such as choosing a quote, appraising an order and payments post
 * through the screen's helper, then refresh the current list in place or mark the lists beneath on
 * the navigation stack for refreshing.
 */
#include "core/lists/userOperationBaseViewController.h"

#include "core/lists/ListRowCellRegistry.h"
#include "core/lists/PagedListView.h"
#include "core/login/Config.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "core/payment/CheckoutPayment.h"
#include "core/payment/PaymentConfirmations.h"
#include "core/payment/PaymentFlow.h"
#include "platform/base/NotificationCenter.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/ViewStyle.h"
#include "ui/UIColor+Velmora.h"
#include "ui/VMControlsFactory.h"

#include <QAction>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Names of notifications that rows post to ask for an appraisal; every open list screen observes
// both.
const QString appraiseGood = u"appraiseGood"_s;
const QString appraiseNormal = u"appraiseNormal"_s;

} // namespace

userOperationBaseViewController::userOperationBaseViewController(const QString &title, const QStringList &subTitles,
                                                                 const QStringList &subTitleUrls,
                                                                 const QStringList &relatedHistoryUrls,
                                                                 const QStringList &dataReformers, QWidget *parent)
    : Screen(parent)
    , m_titleString(title)
    , m_subTitlesArray(subTitles)
    , m_subTitleUrlsArray(subTitleUrls)
    , m_relatedHistoryUrlsArray(relatedHistoryUrls)
    , m_dataReformerssArray(dataReformers)
{
    layoutSubViews();
}

// Keeps only the first address and the first reformer, with no tab titles, so layoutSubViews()
// builds exactly one list. A null dictionary becomes an empty one, so pageParameters() always
// merges into a dictionary.
userOperationBaseViewController::userOperationBaseViewController(const QString &title, const QStringList &urls,
                                                                 const QStringList &dataReformers,
                                                                 std::shared_ptr<QJsonObject> customizeParaDic,
                                                                 QWidget *parent)
    : Screen(parent)
    , m_titleString(title)
    , m_subTitleUrlsArray(urls.mid(0, 1))
    , m_dataReformerssArray(dataReformers.mid(0, 1))
    , m_customizeParaDic(customizeParaDic ? std::move(customizeParaDic) : std::make_shared<QJsonObject>())
{
    layoutSubViews();
}

userOperationBaseViewController::~userOperationBaseViewController()
{
    // The observer callbacks capture this, so they must be removed before the screen goes.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void userOperationBaseViewController::layoutSubViews()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ViewStyle::setBackgroundColor(this, UIColor::backgroundColor());

    // One list per tab; a single list is a list of one tab without a strip.
    const int tabs = m_subTitlesArray.isEmpty() ? 1 : int(m_subTitlesArray.size());
    if (!m_subTitlesArray.isEmpty()) {
        m_tabStrip = new TabStrip(m_subTitlesArray, this);
        connect(m_tabStrip, &TabStrip::tabTapped, this, &userOperationBaseViewController::switchType);
        layout->addWidget(m_tabStrip);
        // The history action exists only on a screen with tabs.
        if (!m_relatedHistoryUrlsArray.isEmpty()) {
            auto *history = new QAction(u"历史订单"_s, this);
            connect(history, &QAction::triggered, this, &userOperationBaseViewController::showHistory);
            setRightBarItems({history});
        }
    }
    m_stack = new QStackedWidget(this);
    for (int i = 0; i < tabs; ++i) {
        PagedListView *list = makeList(i);
        m_stack->addWidget(list);
        m_lists.append(list);
    }
    layout->addWidget(m_stack, 1);
    // Comes after m_lists is filled: viewDidLoad() refreshes through currentList(), which is null
    // while m_lists is empty.
    loadViewIfNeeded();
}

PagedListView *userOperationBaseViewController::makeList(int index)
{
    auto *list = new PagedListView;
    // Names the lists list0, list1 and so on, by tab index.
    list->setObjectName(u"list%1"_s.arg(index));
    // The body is rebuilt by pageParameters() for every page requested.
    list->setRequest(m_subTitleUrlsArray.value(index), [this](qint64 page) { return pageParameters(page); });
    // A name no area registered gives a list without rows.
    list->setReformerClassName(m_dataReformerssArray.value(index));
    // Each table gets the cell kinds registered, so ListRowCell can build the cells its rows name.
    ListRowCellRegistry::registerKindsWith(list->tableView());
    connect(list, &PagedListView::rowSelected, this, [this, list](int row) {
        // A copy: the tap may refresh the list and so replace its rows.
        const std::shared_ptr<const ListRow> tapped = list->rows().value(row);
        if (tapped && m_selectedCell)
            m_selectedCell(*tapped, navigationController(), this);
    });
    return list;
}

QJsonObject userOperationBaseViewController::pageParameters(qint64 page)
{
    // For page 2 this gives mobileNo set to the user's number, pageno 2 and pagesize 20.
    const QJsonObject paging{{u"mobileNo"_s, Config::getUserNo()}, {u"pageno"_s, page}, {u"pagesize"_s, pageSize}};
    if (!m_customizeParaDic)
        return paging;
    // The paging keys overwrite any same-named keys in the shared dictionary; its other keys are
    // kept and sent with each page.
    for (auto it = paging.begin(); it != paging.end(); ++it)
        m_customizeParaDic->insert(it.key(), it.value());
    return *m_customizeParaDic;
}

void userOperationBaseViewController::viewDidLoad()
{
    setTitle(m_titleString);
    auto &center = NotificationCenter::defaultCenter();
    for (const QString &name : {appraiseGood, appraiseNormal})
        center.addObserver(this, name, [this](const Notification &notification) { appraiseOrder(notification); });
    // An outcome that came while the list is open, paid from anywhere: the list shows it once seen.
    connect(&PaymentConfirmations::shared(), &PaymentConfirmations::settled, this,
            [this] { currentList()->refreshWhenShown(); });
    refreshData();
}

void userOperationBaseViewController::setHeightOfCellBlock(HeightOfCellBlock block)
{
    m_heightOfCellBlock = std::move(block);
    // All tabs' lists exist from the constructor on, so each of them takes the block.
    for (PagedListView *list : std::as_const(m_lists))
        list->setRowHeight(m_heightOfCellBlock);
}

qint64 userOperationBaseViewController::currentPage() const
{
    return currentList()->cursor().nextPage();
}

const ListRows &userOperationBaseViewController::cellsArray() const
{
    return currentList()->rows();
}

TableView *userOperationBaseViewController::tableView() const
{
    return currentList()->tableView();
}

CheckoutPayment *userOperationBaseViewController::checkoutPayment()
{
    // Made on first use and reused after that, so the orderSettled connection is made only once.
    if (!m_payment) {
        m_payment = new CheckoutPayment(this);
        // A row's payment whose outcome came late: the row shows its order as it stands now.
        connect(m_payment, &CheckoutPayment::orderSettled, this, [this] { currentList()->refreshInPlace(); });
    }
    return m_payment;
}

PaymentFlow *userOperationBaseViewController::paymentFlow()
{
    return checkoutPayment()->flow();
}

void userOperationBaseViewController::refreshData()
{
    currentList()->refresh();
}

void userOperationBaseViewController::loadMoreData()
{
    currentList()->loadMore();
}

void userOperationBaseViewController::switchType(int index)
{
    // With a single list the only valid index is already current, so m_tabStrip, which is null
    // then, is never reached.
    if (index == m_currentIndex || index < 0 || index >= m_lists.size())
        return;
    m_currentIndex = index;
    m_tabStrip->setCurrentIndex(index);
    m_stack->setCurrentIndex(index);
    // Each switch refreshes the newly shown tab with its header, even if it was loaded before.
    refreshData();
}

void userOperationBaseViewController::showHistory()
{
    // Same titles and reformers over the history addresses. The empty history list means the
    // pushed screen has no history action of its own.
    auto *history = new userOperationBaseViewController(u"历史订单"_s, m_subTitlesArray, m_relatedHistoryUrlsArray, {},
                                                        m_dataReformerssArray);
    if (m_heightOfCellBlock)
        history->setHeightOfCellBlock(m_heightOfCellBlock);
    if (m_selectedCell)
        history->setSelectedCell(m_selectedCell);
    pushOrDiscard(history);
}

void userOperationBaseViewController::choosePersonalPrice(const QJsonObject &params, const QString &url)
{
    AlertController *alert = AlertController::alertControllerWithTitle(u"选择报价"_s, u"确认选择当前商家的报价?"_s);
    alert->addAction({u"取消"_s, AlertActionStyle::Cancel, {}});
    alert->addAction({u"确认"_s, AlertActionStyle::Default, [this, params, url] {
                          // A second confirmation while a choice is being posted is ignored.
                          if (m_quoteBusy.isBusy())
                              return;
                          // Both callbacks capture the token, so it lives until the request ends
                          // either way.
                          const BusyGuard::Token busy = m_quoteBusy.begin(view());
                          helper()->post(
                              url, params,
                              [this, busy](const QJsonObject &reply) {
                                  m_quoteBusy.end();
                                  // A reply that does not succeed shows its own message and
                                  // refreshes nothing.
                                  if (!ServerReply::succeeded(reply)) {
                                      VMControlsFactory::textOnlyHUD(u"您已选择报价！"_s);
                                      return;
                                  }
                                  VMControlsFactory::textOnlyHUD(u"选择报价成功！"_s);
                                  // The chosen quote stays in view, marked as chosen.
                                  currentList()->refreshInPlace();
                                  // Passing this makes the loop skip this screen, which was just
                                  // refreshed in place.
                                  listsBeneathChanged(this);
                              },
                              // Not reached: the choice was not made, so say so.
                              [this, busy](const HttpError &) {
                                  m_quoteBusy.end();
                                  VMControlsFactory::textOnlyHUD(u"选择报价失败，请稍候再试"_s);
                              });
                      }});
    presentViewController(alert, true);
}

void userOperationBaseViewController::listsBeneathChanged(Screen *screen)
{
    // An order whose quote was chosen, a car taken off sale, a car whose quotes were asked
    // for: the lists the user came through show it in its old state. Other tabs ask afresh
    // anyway when they are switched to.
    NavigationController *navigation = screen ? screen->navigationController() : nullptr;
    if (!navigation)
        return;
    for (Screen *shown : navigation->viewControllers()) {
        // qobject_cast skips any screen on the stack that is not one of these lists; only the
        // current tab of each list screen is marked.
        auto *list = qobject_cast<userOperationBaseViewController *>(shown);
        if (list && list != screen)
            list->currentList()->refreshWhenShown();
    }
}

bool userOperationBaseViewController::showsRow(const Notification &notification)
{
    // Every open list hears the notification; the one whose row posted it answers. A
    // notification without its row goes to the list on top.
    if (auto *row = qobject_cast<QWidget *>(notification.object))
        return isAncestorOf(row);
    NavigationController *navigation = navigationController();
    return navigation && navigation->topViewController() == this;
}

void userOperationBaseViewController::appraiseOrder(const Notification &notification)
{
    if (!showsRow(notification))
        return;
    helper()->post(
        ServerAddress::client(u"appraiseOrder"_s), QJsonObject::fromVariantMap(notification.userInfo),
        [this](const QJsonObject &reply) {
            if (!ServerReply::succeeded(reply)) {
                VMControlsFactory::textOnlyHUD(u"评价失败，请重试！"_s);
                return;
            }
            VMControlsFactory::textOnlyHUD(u"评价成功!"_s);
            // A successful appraisal refreshes the current tab with the header showing.
            refreshData();
        },
        [](const HttpError &) { VMControlsFactory::textOnlyHUD(u"评价失败，请重试！"_s); });
}
