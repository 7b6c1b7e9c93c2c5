#pragma once

#include "core/net/RequestHelperOwner.h"
#include "core/payment/paymentChannelCell.h"
#include "platform/widgets/BusyGuard.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/TableUnhook.h"
#include "platform/widgets/TableView.h"
#include "services/ServiceCheckout.h"
#include "services/VMCarStoreStep.h"
#include "services/VMSprayOrderForm.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class AnimatedCheckBox;
class QLabel;
class QPushButton;
class RefreshControl;
class SparyServiceTypeCell;
class TextField;
class VMCarStoreList;
class sparyServiceCell;
class sparyServicePickCell;

// The body-repair order, "卓钣喷": on one table the customer chooses the car series
// (which fixes the prices), taps the parts to repair on the part picker, gives each a
// damage photo, chooses self-paid repair or an insurance claim, then a partner store,
// his name and phone, maybe coins, night service and pick-up, and a way to pay. Each
// section comes in once the step before it is taken; undoing an earlier choice takes
// the later steps away again but keeps what was typed and ticked. The choices, the
// amounts and the order live in the form (VMSprayOrderForm); the screen shows them and
// hands the user's taps to it.
class sprayCarViewController : public Screen,
                               protected TableViewDataSource,
                               protected TableViewDelegate,
                               public RequestHelperOwner<sprayCarViewController>
{
    Q_OBJECT
public:
    static constexpr int sectionPicker = 0;
    static constexpr int sectionPhotos = 1;
    static constexpr int sectionTypes = 2;
    static constexpr int sectionStores = 3;
    static constexpr int sectionContact = 4;
    static constexpr int sectionPayment = 5;

    explicit sprayCarViewController(QWidget *parent = nullptr);
    ~sprayCarViewController() override;

    TableView *tableView() const { return m_tableView; }
    sparyServicePickCell *pickCell() const { return m_sparyServicePickCell; }
    const VMSprayOrderForm &form() const { return m_form; }
    bool isGetComponentPrice() const { return m_form.hasPrices(); }
    const QList<sparyServiceCell *> &selectedServiceAarray() const { return m_selectedServiceAarray; }
    // Both type rows while none is chosen, else the chosen one; none before a part is chosen.
    QList<SparyServiceTypeCell *> serviceTypeArray() const;
    VMCarStoreList *storeList() const { return m_stores; }
    const std::optional<VMCarStoreRow> &chosenStore() const { return m_form.chosenStore(); }
    // The payment rows shown: both channels or the chosen one, then the coin row if offered.
    QList<paymentChannelCell *> paymentArray() const;
    TextField *nameField() const { return m_nameField; }
    TextField *phoneNumberField() const { return m_phoneNumberField; }
    AnimatedCheckBox *serviceAtNightCheckBox() const { return m_serviceAtNightCheckBox; }
    AnimatedCheckBox *serviceAtHomeCheckBox() const { return m_serviceAtHomeCheckBox; }
    // The footer's total and pay button, or null while no channel is chosen.
    QLabel *totalPriceLabel() const { return m_totalPriceLabel; }
    QPushButton *payButton() const { return m_payButton; }
    QPushButton *filterButton() const { return m_storeStep ? m_storeStep->filterButton() : nullptr; }
    RefreshControl *loadMoreFooter() const { return m_storeStep ? m_storeStep->loadMoreFooter() : nullptr; }
    PaymentFlow *paymentFlow() const { return m_checkout->flow(); }
    // The coins this order spends: those of the coin row while it is offered and chosen.
    qint64 goldNum() const { return m_form.goldNum(); }

    void getPriceDetailWithSeriesId(const QString &seriesId);
    void fetchCarStoreList(bool refresh, std::function<void(bool)> completion = {});
    void loadMoreData();
    void filterStore();
    void pay();
    // The order as the choices make it, or none after showing which photo is missing.
    std::optional<VMSprayOrderRequest> dealWithParaDic();
    // The order the choices make as they stand.
    VMSprayOrderRequest orderRequest() const;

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
    void buildContactRows();
    void buildCheckBoxes();
    void selectService(VMSprayPartCode code, bool chosen);
    void askForWork(VMSprayPartCode code);
    void addService(VMSprayPartCode code, VMSprayWork work);
    void removeServices(VMSprayPartCode code);
    // The cell's uploaded photo, or none, into the form.
    void photoChanged(sparyServiceCell *cell);
    void tapServiceType(int row);
    void tapStore(int row);
    void tapPayment(int row);
    void dropStore();
    void buildPaymentRows();
    // The row prices, the picker's total, the coin row and the footer's total, from the amount.
    void refreshTotals();
    QWidget *tableFooterView();
    void removeTableFooter();
    void addPullToFetchMoreToTableView();
    void removePullToFetchMoreToTableView();
    void reload();
    void leaveScreen();

    VMSprayOrderForm m_form;
    ServiceCheckout *m_checkout;
    TableView *m_tableView = nullptr;
    sparyServicePickCell *m_sparyServicePickCell = nullptr;
    // The rows of the form's services, index for index.
    QList<sparyServiceCell *> m_selectedServiceAarray;
    SparyServiceTypeCell *m_selfPaidCell = nullptr;
    SparyServiceTypeCell *m_insuranceCell = nullptr;
    VMCarStoreList *m_stores = nullptr;
    paymentChannelCell *m_alipayCell = nullptr;
    paymentChannelCell *m_wechatCell = nullptr;
    paymentChannelCell *m_goldCell = nullptr;
    QList<QWidget *> m_contactRows;
    TextField *m_nameField = nullptr;
    TextField *m_phoneNumberField = nullptr;
    AnimatedCheckBox *m_serviceAtNightCheckBox = nullptr;
    AnimatedCheckBox *m_serviceAtHomeCheckBox = nullptr;
    QLabel *m_nightLabel = nullptr;
    QLabel *m_homeLabel = nullptr;
    QPointer<QLabel> m_totalPriceLabel;
    QPointer<QPushButton> m_payButton;
    VMCarStoreStep *m_storeStep = nullptr;
    BusyGuard m_priceBusy;
    TableUnhook<TableView> m_tableUnhook{m_tableView};
};
