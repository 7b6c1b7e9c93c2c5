#pragma once

#include "core/net/RequestHelperOwner.h"
#include "platform/widgets/BusyGuard.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/TableUnhook.h"
#include "platform/widgets/TableView.h"

#include <QStringList>

class CICarImagesCell;
class QPushButton;
class SellCarFormRows;
class VMTouchTableView;
struct PublishedCarInfo;

// One car the user published for sale: the sell form, read-only, filled from the
// server, with its photos as a carousel; "下架车辆" takes the car off sale and "选择报价"
// lists the dealers' quotes on it, where the user chooses one. Set the car before the
// screen is shown.
class VMUploadCarController : public Screen,
                              private TableViewDataSource,
                              private TableViewDelegate,
                              public RequestHelperOwner<VMUploadCarController>
{
    Q_OBJECT
public:
    explicit VMUploadCarController(QWidget *parent = nullptr);
    ~VMUploadCarController() override;

    QString carId() const { return m_carId; }
    void setCarId(const QString &carId) { m_carId = carId; }
    // The car's publication record; kept, sent with none of the requests.
    QString carOrderId() const { return m_carOrderId; }
    void setCarOrderId(const QString &carOrderId) { m_carOrderId = carOrderId; }

    const QStringList &carThumbPicUrlArray() const { return m_carThumbPicUrlArray; }
    const QStringList &carPicUrlArray() const { return m_carPicUrlArray; }
    VMTouchTableView *tableView() const { return m_tableView; }
    SellCarFormRows *rows() const { return m_rows; }
    CICarImagesCell *photoCell() const { return m_photoCell; }
    QPushButton *downButton() const { return m_downButton; }
    QPushButton *quoteButton() const { return m_quoteButton; }

    // The photo row's height: three quarters of the card's width.
    static double photoRowHeight();

    // Loads the car; done once, as the screen loads.
    void fetchData();
    // "下架车辆".
    void deleteCar();
    // "选择报价".
    void choosePrice();

protected:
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

    QWidget *footerView();
    void showCar(const PublishedCarInfo &car);
    void tookDown(bool succeeded);

    QString m_carId;
    QString m_carOrderId;
    QStringList m_carThumbPicUrlArray;
    QStringList m_carPicUrlArray;
    VMTouchTableView *m_tableView = nullptr;
    SellCarFormRows *m_rows = nullptr;
    CICarImagesCell *m_photoCell = nullptr;
    QPushButton *m_downButton = nullptr;
    QPushButton *m_quoteButton = nullptr;
    BusyGuard m_loadBusy;
    BusyGuard m_downBusy;
    TableUnhook<VMTouchTableView> m_tableUnhook{m_tableView};
};
