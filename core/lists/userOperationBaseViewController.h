#pragma once

#include "core/lists/ListRow.h"
#include "core/net/RequestHelperOwner.h"
#include "platform/widgets/BusyGuard.h"
#include "platform/widgets/Screen.h"
#include "ui/TabStrip.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class NavigationController;
class PagedListView;
class CheckoutPayment;
class PaymentFlow;
class QPushButton;
class QStackedWidget;
class TableView;
struct Notification;

// The one screen that shows the user's own records page by page: service, purchase and
// brokerage orders, uploaded and favourite cars, the dealers' quotes. Its creator gives
// the title, optionally tabs, one endpoint address and one reformer class name per tab
// (VMReformerRegistry; the cells by kind from ListRowCellRegistry), optionally history
// endpoints, and for a single list extra request parameters. Each tab is a paged list
// of its own, so a page of one tab never lands under another. It also acts for its
// rows: choosing a quote, posting a service order's appraisal, and showing the outcome
// of a payment started from a row through checkoutPayment().
//
//     auto *list = new userOperationBaseViewController(u"我的经纪订单"_s, titles, urls, {}, reformers);
//     list->setHeightOfCellBlock([](const ListRow &row, int) { return row.cellHeight(); });
//     list->setSelectedCell([](const ListRow &row, NavigationController *nav, userOperationBaseViewController *list)
//     {...}); pushOrDiscard(list);
class userOperationBaseViewController : public Screen, public RequestHelperOwner<userOperationBaseViewController>
{
    Q_OBJECT
public:
    using HeightOfCellBlock = std::function<double(const ListRow &row, int index)>;
    using SelectedCell = std::function<void(const ListRow &row, NavigationController *navigation,
                                            userOperationBaseViewController *list)>;

    static constexpr qint64 pageSize = 20;

    // A list with tabs, or a single list when `subTitles` is empty. Addresses are complete
    // (ServerAddress::client); `relatedHistoryUrls` may be empty: no history.
    userOperationBaseViewController(const QString &title, const QStringList &subTitles, const QStringList &subTitleUrls,
                                    const QStringList &relatedHistoryUrls, const QStringList &dataReformers,
                                    QWidget *parent = nullptr);
    // A single list of `urls`' first address whose requests carry the extra parameters of
    // `customizeParaDic`; each request writes `mobileNo`, `pageno` and `pagesize` into it,
    // so the creator's dictionary holds them afterwards.
    userOperationBaseViewController(const QString &title, const QStringList &urls, const QStringList &dataReformers,
                                    std::shared_ptr<QJsonObject> customizeParaDic, QWidget *parent = nullptr);
    ~userOperationBaseViewController() override;

    QString titleString() const { return m_titleString; }
    QStringList subTitlesArray() const { return m_subTitlesArray; }
    QStringList subTitleUrlsArray() const { return m_subTitleUrlsArray; }
    QStringList relatedHistoryUrlsArray() const { return m_relatedHistoryUrlsArray; }
    QStringList dataReformerssArray() const { return m_dataReformerssArray; }
    std::shared_ptr<QJsonObject> customizeParaDic() const { return m_customizeParaDic; }

    HeightOfCellBlock heightOfCellBlock() const { return m_heightOfCellBlock; }
    void setHeightOfCellBlock(HeightOfCellBlock block);
    SelectedCell selectedCell() const { return m_selectedCell; }
    void setSelectedCell(SelectedCell block) { m_selectedCell = std::move(block); }

    int currentIndex() const { return m_currentIndex; }
    // The page the current tab's next load-more asks for.
    qint64 currentPage() const;
    // The rows of the current tab.
    const ListRows &cellsArray() const;
    QList<QPushButton *> btnArray() const { return m_tabStrip ? m_tabStrip->buttons() : QList<QPushButton *>(); }
    TabStrip *tabStrip() const { return m_tabStrip; }
    PagedListView *pagedList(int index) const { return m_lists.value(index); }
    PagedListView *currentList() const { return pagedList(m_currentIndex); }
    TableView *tableView() const;
    // The payment a row starts: the list is busy from the channel's tap until the payment
    // app has answered, and shows the outcome in the messages the row's action gives.
    CheckoutPayment *checkoutPayment();
    PaymentFlow *paymentFlow();

    void refreshData();
    void loadMoreData();
    // Shows tab `index` and asks for its first page; nothing when it is already shown.
    void switchType(int index);
    // Pushes the same lists over the history endpoints, titled "历史订单".
    void showHistory();

    // Asks to confirm, then posts `params` to `url`; once the dealer's quote is chosen the
    // list reloads where it is, and the lists beneath it reload when they come back.
    void choosePersonalPrice(const QJsonObject &params, const QString &url);
    // What `screen` did changed records that the user's lists beneath it on its stack show:
    // each of them brings its rows up to date when the user comes back to it.
    static void listsBeneathChanged(Screen *screen);
    // Posts the appraisal of a service order, when the appraised row is one of this list's.
    void appraiseOrder(const Notification &notification);

protected:
    void viewDidLoad() override;

private:
    void layoutSubViews();
    PagedListView *makeList(int index);
    QJsonObject pageParameters(qint64 page);
    bool showsRow(const Notification &notification);

    QString m_titleString;
    QStringList m_subTitlesArray;
    QStringList m_subTitleUrlsArray;
    QStringList m_relatedHistoryUrlsArray;
    QStringList m_dataReformerssArray;
    std::shared_ptr<QJsonObject> m_customizeParaDic;
    HeightOfCellBlock m_heightOfCellBlock;
    SelectedCell m_selectedCell;
    int m_currentIndex = 0;
    QList<PagedListView *> m_lists;
    TabStrip *m_tabStrip = nullptr;
    QStackedWidget *m_stack = nullptr;
    CheckoutPayment *m_payment = nullptr;
    BusyGuard m_quoteBusy;
};
