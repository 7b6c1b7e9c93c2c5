/*
 * Runs the virtual-coin screen: a header with the user's number and coin balance, a two-tab strip,
 * and a sideways-paged scroll area holding an earning table and a spending table. viewDidLoad
 * builds the widgets, shows page 0 and asks memberInfo for the balance and the earning rows.
 * Spending records are fetched only when their page is reached, by a tab tap or by a swipe that
 * settles there. The controller is data source and delegate of both tables and tells them apart by
 * pointer through rowsOf. Two busy guards track the member request and the records request
 * separately.
 */
#include "usercentre/VMVirtualCoinViewController.h"

#include "core/lists/ListRowCell.h"
#include "core/lists/ReplyValue.h"
#include "core/login/Config.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "platform/base/Dispatch.h"
#include "platform/widgets/PageSwiper.h"
#include "platform/widgets/ViewStyle.h"
#include "ui/TabStrip.h"
#include "ui/UIColor+Velmora.h"
#include "ui/VMControlsFactory.h"
#include "usercentre/VMVirtualCoinComsumeptionRecordCell.h"
#include "usercentre/VMVirtualCoinConsumeCellReformer.h"
#include "usercentre/VMVirtualCoinConsumeRow.h"
#include "usercentre/VMVirtualCoinIncreaseCell.h"
#include "usercentre/VMVirtualCoinIncreaseCellReformer.h"
#include "usercentre/VMVirtualCoinIncreaseRow.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Height of the header that holds the user's number, the caption and the balance.
constexpr int headerHeight = 150;
const QString networkFailure = u"网络异常，请重试"_s;

} // namespace

VMVirtualCoinViewController::VMVirtualCoinViewController(QWidget *parent)
    : Screen(parent)
{
    setTitle(u"我的虚拟币"_s);
}

VMVirtualCoinViewController::~VMVirtualCoinViewController() = default;

// Button 0 is the earning tab and button 1 the spending tab, in the order given to TabStrip;
// before viewDidLoad there is no strip and both accessors return nullptr.
QPushButton *VMVirtualCoinViewController::increaseButton() const
{
    return m_tabs ? m_tabs->buttons().at(0) : nullptr;
}

QPushButton *VMVirtualCoinViewController::consumeButton() const
{
    return m_tabs ? m_tabs->buttons().at(1) : nullptr;
}

void VMVirtualCoinViewController::viewDidLoad()
{
    QWidget *root = view();
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(root);
    header->setFixedHeight(headerHeight);
    ViewStyle::setBackgroundColor(header, UIColor::navigationbarColor());
    auto *headerLayout = new QVBoxLayout(header);
    m_userNoLabel = new QLabel(header);
    m_userNoLabel->setAlignment(Qt::AlignCenter);
    m_userNoLabel->setFont(ViewStyle::systemFont(15));
    ViewStyle::setTextColor(m_userNoLabel, Qt::white);
    auto *caption = new QLabel(u"虚拟币余额"_s, header);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFont(ViewStyle::systemFont(13));
    ViewStyle::setTextColor(caption, Qt::white);
    m_userVirtualCoinCountLabel = new QLabel(u"0"_s, header);
    m_userVirtualCoinCountLabel->setAlignment(Qt::AlignCenter);
    m_userVirtualCoinCountLabel->setFont(ViewStyle::boldSystemFont(36));
    ViewStyle::setTextColor(m_userVirtualCoinCountLabel, Qt::white);
    headerLayout->addWidget(m_userNoLabel);
    headerLayout->addWidget(caption);
    headerLayout->addWidget(m_userVirtualCoinCountLabel);
    layout->addWidget(header);

    m_tabs = new TabStrip({u"赚取记录"_s, u"消费记录"_s}, root);
    // The tapped index is mapped back to its button, because buttonPressed decides by button.
    connect(m_tabs, &TabStrip::tabTapped, this, [this](int index) { buttonPressed(m_tabs->buttons().at(index)); });
    layout->addWidget(m_tabs);

    // Two pages side by side, each a whole width; the area rests on one of them.
    m_contentScrollView = new QScrollArea(root);
    m_contentScrollView->setFrameShape(QFrame::NoFrame);
    m_contentScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable, because showPage sizes the pages widget itself to two viewport widths.
    m_contentScrollView->setWidgetResizable(false);
    auto *pages = new QWidget;
    m_increaseTableView = new TableView(TableView::Style::Plain, pages);
    m_consumeTableView = new TableView(TableView::Style::Plain, pages);
    for (TableView *table : {m_increaseTableView, m_consumeTableView}) {
        table->setSeparatorsVisible(false);
        table->setDataSource(this);
        table->setDelegate(this);
    }
    // Each table registers only its own cell kind, matching the rows that rowsOf returns for it.
    ListRowCell::registerKind<VMVirtualCoinIncreaseCell>(m_increaseTableView, VMVirtualCoinIncreaseRow::kind());
    ListRowCell::registerKind<VMVirtualCoinComsumeptionRecordCell>(m_consumeTableView, VMVirtualCoinConsumeRow::kind());
    m_contentScrollView->setWidget(pages);
    layout->addWidget(m_contentScrollView, 1);
    // A sideways drag or wheel turns the pages; where they come to rest picks the tab.
    m_swiper = PageSwiper::attach(m_contentScrollView);
    // A settled swipe records its page; scrollViewDidEndDecelerating then reads the scroll bar to
    // set the tab and load records if needed.
    connect(m_swiper, &PageSwiper::settled, this, [this](int page) {
        m_page = page;
        scrollViewDidEndDecelerating();
    });
    // Watched so that a viewport resize re-lays the pages through eventFilter.
    m_contentScrollView->viewport()->installEventFilter(this);
    // Must follow PageSwiper::attach, since showPage stops m_swiper.
    showPage(0);

    getUserData();
}

void VMVirtualCoinViewController::getUserData()
{
    // m_memberBusy begins on the view here and is ended in both the success and the failure
    // callback.
    const BusyGuard::Token busy = m_memberBusy.begin(view());
    helper()->post(
        ServerAddress::client(u"memberInfo"_s), {{u"mobileNo"_s, Config::getUserNo()}},
        [this, busy](const QJsonObject &reply) {
            m_memberBusy.end();
            // An unsuccessful reply ends silently: rows, number and balance keep their old values
            // and no HUD is shown, unlike a network error.
            if (!ServerReply::succeeded(reply))
                return;
            m_increaseRows = VMVirtualCoinIncreaseCellReformer().reformData(reply);
            m_increaseTableView->reloadData();
            m_userNoLabel->setText(Config::getUserNo());
            // The balance comes from goldNum in the reply's data object; until then the label
            // shows "0".
            m_userVirtualCoinCountLabel->setText(ReplyValue::text(ServerReply::dataObject(reply).value(u"goldNum"_s)));
        },
        [this, busy](const HttpError &) {
            m_memberBusy.end();
            VMControlsFactory::textOnlyHUD(networkFailure);
        });
}

void VMVirtualCoinViewController::getUserConsumeDataWithPage(qint64 page, bool isRefresh)
{
    // Only one records request runs at a time: a call while one is pending is dropped, not queued.
    if (m_recordsBusy.isBusy())
        return;
    const BusyGuard::Token busy = m_recordsBusy.begin(view());
    // Page numbers start at 1 here, and each request asks for recordsPageSize records.
    const QJsonObject params{
        {u"mobileNo"_s, Config::getUserNo()}, {u"pageno"_s, page}, {u"pageSize"_s, recordsPageSize}};
    helper()->post(
        ServerAddress::client(u"goldConsumptionLog"_s), params,
        [this, busy, isRefresh](const QJsonObject &reply) {
            if (!ServerReply::succeeded(reply)) {
                m_recordsBusy.end();
                return;
            }
            // The rows are plain values: they are made off the main thread, the table
            // takes them on it. The request stays busy until then, so that no later one
            // can overtake it and have its rows replaced by these.
            Dispatch::background<ListRows>(
                this, [reply] { return VMVirtualCoinConsumeCellReformer().reformData(reply); },
                [this, busy, isRefresh](ListRows rows) {
                    m_recordsBusy.end();
                    // A refresh replaces the rows and any other page appends: a refresh of page 1
                    // followed by page 2 leaves page 1's rows then page 2's.
                    if (isRefresh)
                        m_consumeRows = std::move(rows);
                    else
                        m_consumeRows.append(rows);
                    m_consumeTableView->reloadData();
                });
        },
        [this, busy](const HttpError &) {
            m_recordsBusy.end();
            VMControlsFactory::textOnlyHUD(networkFailure);
        });
}

void VMVirtualCoinViewController::buttonPressed(QPushButton *button)
{
    // Any button other than the earning one, even nullptr, is treated as the spending tab.
    if (button == increaseButton()) {
        m_tabs->setCurrentIndex(0);
        showPage(0);
        return;
    }
    m_tabs->setCurrentIndex(1);
    showPage(1);
    // Every tap on the spending tab reloads its first page, even when rows are shown; if a request
    // is pending, the reload is dropped.
    getUserConsumeDataWithPage(1, true);
}

void VMVirtualCoinViewController::scrollViewDidEndDecelerating()
{
    // The page comes from the scroll offset by integer division: with a viewport 375 wide, offset
    // 375 gives page 1 and offset 200 gives page 0.
    const int pageWidth = m_contentScrollView->viewport()->width();
    // A zero width would divide by zero, so no page is decided.
    if (pageWidth <= 0)
        return;
    const int page = m_contentScrollView->horizontalScrollBar()->value() / pageWidth;
    if (page == 1) {
        m_tabs->setCurrentIndex(1);
        // A swipe loads records only while the spending list is empty, unlike a tab tap, which
        // always reloads.
        if (m_consumeRows.isEmpty())
            getUserConsumeDataWithPage(1, true);
    } else if (page == 0) {
        m_tabs->setCurrentIndex(0);
    }
}

bool VMVirtualCoinViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The null check covers calls that come before the scroll area exists.
    if (m_contentScrollView && watched == m_contentScrollView->viewport() && event->type() == QEvent::Resize)
        showPage(m_page);
    return Screen::eventFilter(watched, event);
}

void VMVirtualCoinViewController::showPage(int page)
{
    // Clamped to the two pages, so -1 shows page 0 and 5 shows page 1. The swiper is stopped so
    // that its own motion does not override this jump.
    m_page = qBound(0, page, 1);
    m_swiper->stop();
    QWidget *pages = m_contentScrollView->widget();
    const QSize pageSize = m_contentScrollView->viewport()->size();
    // Everything is re-sized to the viewport each time, so after a resize the tables still fill it
    // and the offset lands on a whole page. With width 400, the spending table sits at x 400 and
    // page 1 at offset 400.
    pages->resize(pageSize.width() * 2, pageSize.height());
    m_increaseTableView->setGeometry(0, 0, pageSize.width(), pageSize.height());
    m_consumeTableView->setGeometry(pageSize.width(), 0, pageSize.width(), pageSize.height());
    m_contentScrollView->horizontalScrollBar()->setValue(m_page * pageSize.width());
}

const ListRows &VMVirtualCoinViewController::rowsOf(TableView *tableView) const
{
    // Any table other than the earning one gets the spending rows.
    return tableView == m_increaseTableView ? m_increaseRows : m_consumeRows;
}

int VMVirtualCoinViewController::numberOfRowsInSection(TableView *tableView, int)
{
    return int(rowsOf(tableView).size());
}

QWidget *VMVirtualCoinViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    const ListRows &rows = rowsOf(tableView);
    // Indexes outside the rows give nullptr instead of reading past the list.
    if (indexPath.row < 0 || indexPath.row >= rows.size())
        return nullptr;
    return ListRowCell::cellForRow(tableView, *rows.at(indexPath.row));
}

double VMVirtualCoinViewController::heightForRowAtIndexPath(TableView *tableView, const IndexPath &)
{
    // Fixed heights per table, taken from each row type's rowHeight: 70 for earning rows and 60
    // for spending rows.
    return tableView == m_increaseTableView ? VMVirtualCoinIncreaseRow::rowHeight : VMVirtualCoinConsumeRow::rowHeight;
}
