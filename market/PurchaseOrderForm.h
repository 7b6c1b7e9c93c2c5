#pragma once

#include "core/net/RequestHelperOwner.h"
#include "core/payment/CheckoutPayment.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/TableUnhook.h"
#include "platform/widgets/TableView.h"

#include <QHash>
#include <QJsonObject>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <optional>

class SegmentedControl;
class TNCarColorModel;
class TextField;
class VMTouchTableView;
class paymentChannelCell;

// What the new-car and the used-car purchase order forms share: the model ids and the
// order parameters (`paraDic`), the customer rows, the two colour rows over the model's
// colours, the payment-channel rows, the footer with its button, and placing the order
// with its deposit. The forms start their requests when first shown, so the order in
// which their callers set them up does not matter.
class PurchaseOrderForm : public Screen,
                          protected TableViewDataSource,
                          protected TableViewDelegate,
                          public RequestHelperOwner<PurchaseOrderForm>
{
    Q_OBJECT
public:
    ~PurchaseOrderForm() override;

    void setNorBrandId(const QString &norBrandId);
    void setNorSeriesId(const QString &norSeriesId);
    void setNorModelId(const QString &norModelId);
    QString norBrandId() const { return m_norBrandId; }
    QString norSeriesId() const { return m_norSeriesId; }
    QString norModelId() const { return m_norModelId; }
    void setIsPersonalOrder(bool isPersonalOrder);
    bool isPersonalOrder() const { return m_isPersonalOrder; }

    const QJsonObject &paraDic() const { return m_paraDic; }
    TableView *tableView() const;
    TextField *customerNameField() const { return m_customerNameField; }
    TextField *customerNumerField() const { return m_customerNumerField; }
    TextField *finnalPriceField() const { return m_finnalPriceField; }
    SegmentedControl *sexSeg() const { return m_sexSeg; }
    QLabel *carColorLabel() const { return m_carColorLabel; }
    QLabel *carInnerColorLabel() const { return m_carInnerColorLabel; }
    const QList<std::shared_ptr<TNCarColorModel>> &carCsColorArray() const { return m_carCsColorArray; }
    const QList<std::shared_ptr<TNCarColorModel>> &carNsColorArray() const { return m_carNsColorArray; }
    // The channel rows shown: both, or only the chosen one.
    QList<paymentChannelCell *> paymentArray() const;
    // The button of the footer shown now; null while there is no footer.
    QPushButton *confirmButton() const { return m_confirmButton.data(); }
    PaymentFlow *paymentFlow() const { return m_payment->flow(); }
    // The order created whose deposit is not paid yet; empty when none.
    QString unpaidOrderId() const { return m_unpaidOrderId; }

    // The button's action.
    void createOrder();

protected:
    // The rows the forms build from their controls.
    enum class FormRow { BodyColour, InteriorColour, AgeRange, MilesRange, PriceRange, Name, Sex, Phone, Price };

    explicit PurchaseOrderForm(const QJsonObject &defaults, QWidget *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The form's first requests, once it is shown.
    virtual void startRequests() = 0;
    // Lays out the cards, the footer and the table for the form's state.
    virtual void updateLayout() = 0;
    // The endpoint of the order and the parameters to send with it.
    virtual QString orderEndpoint() const = 0;
    virtual QJsonObject orderParameters() const = 0;
    // Whether the order is of a car with a deposit, and that car's series level.
    virtual bool offersDeposit() const = 0;
    virtual qint64 depositLevel() const = 0;
    virtual QString depositProductName() const = 0;
    // The message of a refused order: the server's own text, or the form's fixed one.
    virtual bool showsServerRefusal() const { return true; }

    QJsonObject &mutableParaDic() { return m_paraDic; }
    QWidget *formCell(FormRow row, const QString &title);
    SegmentedControl *segment(FormRow row);
    void pickColour(FormRow row);
    void loadColours();
    // Card behind the form rows, replacing the one shown; none removes it.
    void showCard(unsigned rows, const QList<int> &arrowRows, int y);
    void removeCard();
    // A footer with a button; a notice above it when `notice` is given.
    void showFooter(const QString &buttonTitle, const QString &notice = QString());
    void removeFooter();
    QLabel *noticeLabel() const { return m_noticeLabel.data(); }
    // A tap on a channel row: chooses it, or gives both rows back when it was chosen.
    void paymentRowTapped(int row);
    std::optional<PaymentFlow::Channel> chosenChannel() const;
    // Both channel rows back, none chosen.
    void resetChannels();
    // Whether the channel rows were given back after a choice (the used-car form then hides its button).
    bool channelUnchosen() const { return m_channelUnchosen; }
    // Ends the editing of every field, keeping what was typed.
    void endEditing();
    // Forgets an order created for a car the user has since given up.
    void forgetUnpaidOrder() { m_unpaidOrderId.clear(); }

    double heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    virtual QString sectionTitle(int section) const = 0;

private:
    static QStringList segmentTitles(FormRow row);
    void storeField(TextField *field, const QString &key);
    TextField *makeField(const QString &placeholder, bool numbers, const QString &unit = QString());
    // The order's parameters as they are sent, the user's number and sex written in.
    QJsonObject orderBody();
    void sendOrder(const BusyGuard::Token &busy);
    void orderCreated(const QJsonObject &reply);
    void payDeposit();

    QString m_norBrandId;
    QString m_norSeriesId;
    QString m_norModelId;
    bool m_isPersonalOrder = false;
    bool m_started = false;
    QJsonObject m_paraDic;
    VMTouchTableView *m_tableView = nullptr;
    TextField *m_customerNameField = nullptr;
    TextField *m_customerNumerField = nullptr;
    TextField *m_finnalPriceField = nullptr;
    SegmentedControl *m_sexSeg = nullptr;
    QHash<int, SegmentedControl *> m_rangeSegs;
    QLabel *m_carColorLabel = nullptr;
    QLabel *m_carInnerColorLabel = nullptr;
    QHash<QString, QWidget *> m_formCells;
    QList<std::shared_ptr<TNCarColorModel>> m_carCsColorArray;
    QList<std::shared_ptr<TNCarColorModel>> m_carNsColorArray;
    paymentChannelCell *m_alipayRow = nullptr;
    paymentChannelCell *m_wechatRow = nullptr;
    bool m_channelUnchosen = false;
    QPointer<QWidget> m_card;
    QPointer<QPushButton> m_confirmButton; // the footer's, which the table deletes with it
    QPointer<QLabel> m_noticeLabel;
    CheckoutPayment *m_payment; // its busy state runs from the button's tap to the payment app's answer
    QString m_unpaidOrderId;
    TableUnhook<VMTouchTableView> m_tableUnhook{m_tableView};
};
