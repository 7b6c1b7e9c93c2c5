#pragma once

#include "core/net/RequestHelperOwner.h"
#include "platform/widgets/BusyGuard.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/TableUnhook.h"
#include "platform/widgets/TableView.h"

#include <QJsonObject>
#include <QUrl>

class QDate;
class QLabel;
class QPushButton;
class TextField;
class VMTouchTableView;

// "快速估价": the user picks a model and a city of the valuation service's own reference
// data, a registration date and the mileage, and the outside valuation service answers
// with a dealer's price, the private range and the guide price. The storyboard scene
// "judgePrice".
class judegePriceViewController : public Screen,
                                  private TableViewDataSource,
                                  private TableViewDelegate,
                                  public RequestHelperOwner<judegePriceViewController>
{
    Q_OBJECT
public:
    explicit judegePriceViewController(QWidget *parent = nullptr);
    ~judegePriceViewController() override;

    // The scene's outlets.
    VMTouchTableView *tableView() const { return m_tableView; }
    QWidget *judgeResultView() const { return m_judgeResultView; }
    QLabel *sellerBuyPriceLabel() const { return m_sellerBuyPriceLabel; }
    QLabel *personalBuyPriceLabel() const { return m_personalBuyPriceLabel; }
    QLabel *guidePriceLabel() const { return m_guidePriceLabel; }

    QLabel *brandLable();
    QLabel *cardDateLabel();
    QLabel *cityLocationLabel();
    TextField *carMileageField();
    QPushButton *judgeButton() const { return m_judgeButton; }
    // The query values: token, modelId, regDate, mile, zone.
    const QJsonObject &paraDic();

    QUrl judgeUrl();
    void judgePrice();
    // The date sheet's picker moved: the label shows the day, the query takes year and month.
    void changeCardDate(const QDate &date);

protected:
    void viewDidLoad() override;

private:
    int numberOfRowsInSection(TableView *tableView, int section) override;
    QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    void buildResultView();
    QWidget *footerView();
    QLabel *valueLabel(QLabel *&label);
    void setParaValue(const QString &key, const QString &value);
    void writeMileage();
    void chooseModel();
    void chooseCity();
    void chooseDate();
    void backHere();
    void valuationArrived(const QJsonObject &reply);
    void valuationFailed();

    VMTouchTableView *m_tableView = nullptr;
    QWidget *m_judgeResultView = nullptr;
    QLabel *m_sellerBuyPriceLabel = nullptr;
    QLabel *m_personalBuyPriceLabel = nullptr;
    QLabel *m_guidePriceLabel = nullptr;
    QLabel *m_brandLable = nullptr;
    QLabel *m_cardDateLabel = nullptr;
    QLabel *m_cityLocationLabel = nullptr;
    TextField *m_carMileageField = nullptr;
    QPushButton *m_judgeButton = nullptr;
    BusyGuard m_judgeBusy;
    QJsonObject m_paraDic;
    QList<QWidget *> m_cells;
    TableUnhook<VMTouchTableView> m_tableUnhook{m_tableView};
};
