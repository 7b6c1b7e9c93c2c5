#pragma once

#include "core/net/RequestHelperOwner.h"
#include "platform/widgets/BusyGuard.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/TableUnhook.h"
#include "platform/widgets/TableView.h"
#include "services/ServiceCheckout.h"
#include "services/VMCarStoreStep.h"
#include "services/VMWashOrderForm.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <optional>

class RefreshControl;
class RetryStateView;
class VMCarStoreList;
class paymentChannelCell;

// The car-wash order, "卓洗车": on one table the user chooses wash services, then a
// partner store, then a way to pay and maybe coins, and pays. Each finished step stays
// above the next, reduced to its chosen rows; a tap on one of those goes back to its
// step. The order is created on the server at the amount the choices make, then paid
// by Alipay or WeChat Pay; after a failed or cancelled payment, paying again with the
// same choices pays that same order.
class washCarViewController : public Screen,
                              protected TableViewDataSource,
                              protected TableViewDelegate,
                              public RequestHelperOwner<washCarViewController>
{
    Q_OBJECT
public:
    explicit washCarViewController(QWidget *parent = nullptr);
    ~washCarViewController() override;

    TableView *tableView() const { return m_tableView; }
    const VMWashOrderForm &form() const { return m_form; }
    VMCarStoreList *storeList() const { return m_stores; }
    // Alipay, WeChat Pay and the coin row, made once with the first confirmed services.
    const QList<paymentChannelCell *> &paymentChannelArray() const { return m_paymentChannelArray; }
    RefreshControl *loadMoreFooter() const { return m_storeStep ? m_storeStep->loadMoreFooter() : nullptr; }
    // The step-3 footer's total, or null when it is not shown.
    QLabel *totalPriceLabel() const { return m_totalPriceLabel; }
    QPushButton *payButton() const { return m_payButton; }
    // The step-0 footer's button, or null when it is not shown.
    QAbstractButton *confirmButton() const { return m_confirmButton; }
    QPushButton *filterButton() const { return m_storeStep ? m_storeStep->filterButton() : nullptr; }
    PaymentFlow *paymentFlow() const { return m_checkout->flow(); }
    // Over the empty table after the services failed to arrive: why, and "点击重试".
    RetryStateView *retryView() const { return m_retryView; }

    void fetchWashServiceListComplete(std::function<void(bool)> completion);
    void fetchCarSotreList(bool refresh, std::function<void(bool)> completion = {});

    // The user's actions.
    void confirmSelectedWashService();
    void pay();
    void filterStore();
    void loadMoreData();

protected:
    void viewDidLoad() override;

    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    // What the screen asks for as it loads, and again on "点击重试": the services (then
    // the first store page) and, for a user logged in, the coin balance.
    void firstLoad();
    // The services, then the first store page; a failure offers to ask again.
    void loadServices();
    QWidget *confirmWashServiceView();
    QWidget *payFooterView();
    void addPullToFetchMoreToTableView(TableView *tableView);
    void removePullToFetchMoreToTableView(TableView *tableView);
    void makePaymentChannelArray();

    void tapService(int row);
    void tapStore(int row);
    void tapPayment(int row);
    void storeStepComesIn();
    void paymentStepComesIn();
    // The rows shown above `section`, from where a cascade into it starts.
    unsigned rowsAbove(int section);
    // Slides the cells of `indexPaths` that are on screen out to the left, then runs `done`.
    void slideOut(const QList<IndexPath> &indexPaths, int staggerMilliseconds, std::function<void()> done);
    void cascadeFrom(unsigned index, std::function<void()> done);
    // Marks and totals from the form's choices.
    void showPaymentChoices();
    void showTotal();
    // The coin balance has arrived: the coin row and the total follow it.
    void showBalance(qint64 balance);
    // The order the choices make as they stand.
    VMWashOrderRequest orderRequest() const;

    VMWashOrderForm m_form;
    ServiceCheckout *m_checkout;
    TableView *m_tableView = nullptr;
    RetryStateView *m_retryView = nullptr;
    VMCarStoreList *m_stores = nullptr;
    QList<paymentChannelCell *> m_paymentChannelArray;
    VMCarStoreStep *m_storeStep = nullptr;
    QPointer<QLabel> m_totalPriceLabel;
    QPointer<QPushButton> m_payButton;
    QPointer<QAbstractButton> m_confirmButton;
    BusyGuard m_servicesBusy;
    TableUnhook<TableView> m_tableUnhook{m_tableView};
};
