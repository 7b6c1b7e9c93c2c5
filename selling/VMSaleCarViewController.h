#pragma once

#include "core/net/RequestHelperOwner.h"
#include "platform/widgets/BusyGuard.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/TableUnhook.h"
#include "platform/widgets/TableView.h"

#include <QJsonObject>

class QAction;
class QDate;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class SegmentedControl;
class SellCarFormRows;
class TextField;
class VMTouchTableView;
class carConfigretionSpotCell;
class takeCarPhotoCell;

// "卖车": the user offers his used car with up to six photos, its facts, nine highlights,
// his contact and a description; the form checks the entries in a fixed order and
// publishes them as one request. The home screen opens it for its sell advertisement.
class VMSaleCarViewController : public Screen,
                                private TableViewDataSource,
                                private TableViewDelegate,
                                public RequestHelperOwner<VMSaleCarViewController>
{
    Q_OBJECT
public:
    // The scene of the storyboard "Main" with the same form publishing to `pubilshCarOrder`.
    static const QString publishUsedCarOrderScene;

    explicit VMSaleCarViewController(QWidget *parent = nullptr);
    ~VMSaleCarViewController() override;

    VMTouchTableView *tableView() const { return m_tableView; }
    takeCarPhotoCell *takePhotoCell();
    carConfigretionSpotCell *spotCell();
    SellCarFormRows *rows();
    TextField *vinCodeField();
    QLabel *brandLable();
    QLabel *cardDateLabel();
    QLabel *cityLocationLabel();
    TextField *carMileageField();
    TextField *ownedTimesField();
    QLabel *carColorLabel();
    TextField *expectPriceField();
    TextField *ownerNameField();
    SegmentedControl *ownerSexSeg();
    TextField *ownerContactNumberField();
    QPlainTextEdit *carDescriptionTextView();
    QPushButton *publishButton() const { return m_publishButton; }
    // The bar item that opens the storyboard's publishing-order form; none on that form itself.
    QAction *releaseButton() const { return m_releaseButton; }
    // The request, every key at its default until written.
    const QJsonObject &paraDic();
    // The endpoint it publishes to.
    QString publishEndpoint() const { return m_publishEndpoint; }

    // Checks the entries in order and fills the request; shows the first failure's message.
    bool isDataValid();
    // "马上发布".
    void publishCar();
    // The date sheet's picker moved to `date`.
    void changeCardDate(const QDate &date);

protected:
    // The same form, publishing to another endpoint.
    VMSaleCarViewController(const QString &publishEndpoint, QWidget *parent);
    void viewDidLoad() override;

private:
    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForHeaderInSection(TableView *tableView, int section) override;
    double heightForFooterInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForFooterInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    QWidget *footerView();
    QJsonObject &mutableParaDic();
    void chooseModel();
    void chooseCity();
    void chooseColour();
    void chooseDate();
    void openPublishUsedCarOrder();

    const QString m_publishEndpoint;
    VMTouchTableView *m_tableView = nullptr;
    takeCarPhotoCell *m_takePhotoCell = nullptr;
    SellCarFormRows *m_rows = nullptr;
    QPushButton *m_publishButton = nullptr;
    QAction *m_releaseButton = nullptr;
    BusyGuard m_publishBusy;
    QJsonObject m_paraDic;
    bool m_paraDicMade = false;
    TableUnhook<VMTouchTableView> m_tableUnhook{m_tableView};
};
