#pragma once

#include "core/net/RequestHelperOwner.h"
#include "core/payment/CheckoutPayment.h"
#include "market/VMCarDetailContactAlert.h"
#include "market/VMCarDetailData.h"
#include "platform/widgets/BusyGuard.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/TableUnhook.h"
#include "platform/widgets/TableView.h"

#include <QList>

#include <memory>
#include <optional>

class QAction;
class QLabel;
class QPushButton;
class QTextEdit;
class RetryStateView;
class VMCarListCell;

// Which footer the car detail shows.
enum VMCarDetailDisplayType : int {
    VMCarDetailDisplayTypeBooking = 0,   // "线下预约" and "支付订金"
    VMCarDetailDisplayTypeChooseCar = 1, // "选中该车", for a used-car purchase order
};

// One car offered by a dealer: its photos, its facts, its configuration highlights and
// the dealer's description. From here the user keeps the car as a favourite, calls the
// dealer, books a viewing or pays a deposit; in the car list's purpose mode he chooses
// the car for a used-car purchase order instead. The car is fetched once, when the
// view loads; the footer's actions wait for it.
class VMCarDetailViewController : public Screen,
                                  protected TableViewDataSource,
                                  protected TableViewDelegate,
                                  public RequestHelperOwner<VMCarDetailViewController>
{
    Q_OBJECT
public:
    // Favourite button tags: unknown until the car arrives, then one of the two.
    static constexpr int CollectTagUnknown = 0;
    static constexpr int CollectTagNotCollected = 1000;
    static constexpr int CollectTagCollected = 1001;

    explicit VMCarDetailViewController(QWidget *parent = nullptr);
    ~VMCarDetailViewController() override;

    QString carId() const { return m_carId; }
    void setCarId(const QString &carId) { m_carId = carId; }
    // The purchase order the car belongs to, when opened from an order; empty otherwise.
    QString orderId() const { return m_orderId; }
    void setOrderId(const QString &orderId) { m_orderId = orderId; }
    // A `VMBuyCarOrderState`; above 29 the deposit is paid.
    int orderState() const { return m_orderState; }
    void setOrderState(int orderState) { m_orderState = orderState; }
    VMCarListCell *carListCell() const { return m_carListCell.get(); }
    void setCarListCell(std::unique_ptr<VMCarListCell> carListCell);
    VMCarDetailDisplayType displayDetailType() const { return m_displayDetailType; }
    // Replaces the footer when the view is already loaded.
    void setDisplayDetailType(VMCarDetailDisplayType displayDetailType);

    // What the screen shows, as the user sees it.
    TableView *tableView() const { return m_tableView; }
    // The `data` of the car's reply; none until it has arrived.
    const std::optional<QJsonObject> &dataDic() const { return m_dataDic; }
    qint64 seriesLevelId() const { return m_car.seriesLevelId; }
    QAction *collectionButton() const { return m_collectionButton; }
    int collectionButtonTag() const { return m_collectTag; }
    QString factTitle(int row) const;
    QLabel *factValueLabel(int row) const;
    QPushButton *phoneButton() const { return m_phoneButton; }
    QTextEdit *contentView() const { return m_contentView; }
    // The footer's buttons: booking and deposit, or the one that chooses the car.
    QList<QPushButton *> footerButtons() const { return m_footerButtons; }
    // Over the empty table after the car failed to arrive: why, and "点击重试".
    RetryStateView *retryView() const { return m_retryView; }

    // The deposit's payment.
    PaymentFlow *paymentFlow() const { return m_payment->flow(); }
    // The order booked by a deposit that is not paid yet; the next deposit pays it.
    QString unpaidOrderId() const { return m_unpaidOrderId; }

    // The user's actions.
    void collectCarAction();
    void bookingAction();
    void depositAction();
    void callMerchantAction();
    void chooseCarAction();

protected:
    void viewDidLoad() override;

    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *tableView, int section) override;
    double heightForFooterInSection(TableView *tableView, int section) override;

private:
    void addCards();
    void showFooter();
    QWidget *bookingFooter();
    QWidget *chooseCarFooter();
    void updateFooterButtons();
    // Says why a greyed-out footer button does nothing, and asks for a car that failed to arrive.
    void explainDisabledFooterButton(const QPushButton *button);
    void fetchCarInfo();
    void carInfoArrived(const QJsonObject &data);
    void buildRows();
    QWidget *factCell(int row);
    void setCollectTag(int tag);
    // Asks the channel, then pays `orderId`; Alipay's outcome shows one of `alipayMessages`.
    void payExistingOrder(const QString &orderId, const PaymentMessages &alipayMessages);
    void bookThenPay(const QString &button, const VMCarDetailContactAlert::Contact &contact);
    // The booking of the car for `contact`, who is offered again if it fails.
    QJsonObject bookingParams(const VMCarDetailContactAlert::Contact &contact);
    // The deposit on `orderId`. Alipay's outcome shows one of `alipayMessages`; WeChat's
    // shows its own.
    void pay(const QString &orderId, PaymentFlow::Channel channel, const PaymentMessages &alipayMessages = {});

    QString m_carId;
    QString m_orderId;
    int m_orderState = 0;
    // What the buyer last typed into the contact alert, offered again if a booking fails.
    VMCarDetailContactAlert::Contact m_typedContact;
    std::unique_ptr<VMCarListCell> m_carListCell;
    VMCarDetailDisplayType m_displayDetailType = VMCarDetailDisplayTypeBooking;

    // Busy from the deposit's channel tap until the payment app has answered.
    CheckoutPayment *m_payment;
    QString m_unpaidOrderId;
    std::optional<QJsonObject> m_dataDic;
    VMCarDetailData m_car;
    TableView *m_tableView = nullptr;
    RetryStateView *m_retryView = nullptr;
    QList<QWidget *> m_cards;
    QAction *m_collectionButton = nullptr;
    int m_collectTag = CollectTagUnknown;
    BusyGuard m_loadBusy;
    BusyGuard m_collectBusy;
    BusyGuard m_bookingBusy;
    QList<QList<QWidget *>> m_rows; // per section, made once when the car arrives
    QList<QLabel *> m_factValueLabels;
    QPushButton *m_phoneButton = nullptr;
    QTextEdit *m_contentView = nullptr;
    QList<QPushButton *> m_footerButtons;
    TableUnhook<TableView> m_tableUnhook{m_tableView};
};
