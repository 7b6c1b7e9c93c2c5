#pragma once

#include "market/CarListParameters.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/TableView.h"

#include <QJsonObject>
#include <QList>

class QPushButton;
class RJBaseHttpRequestHelper;
class RJDropDownMenu;
class RefreshControl;
class VMCarListCell;

// The car market's list: the cars dealers offer, new and used, twenty to a page, with
// a bar for the sort order, the brand and the advanced filter, pull-to-refresh and
// load-more. A row opens the car's detail; the dreamed-model button leads to a
// purchase order. In purpose mode the list shows used cars for a brokerage order.
class VMCarListViewController : public Screen, private TableViewDataSource, private TableViewDelegate
{
    Q_OBJECT
public:
    explicit VMCarListViewController(QWidget *parent = nullptr);
    ~VMCarListViewController() override;

    RJDropDownMenu *dropDownMenu() const { return m_dropDownMenu; }
    TableView *tableView() const { return m_tableView; }
    QPushButton *dreamedCarModelButton() const { return m_dreamedCarModelButton; }
    RefreshControl *refreshHeader() const { return m_refreshHeader; }
    RefreshControl *loadMoreFooter() const { return m_loadMoreFooter; }
    const QList<VMCarListCell *> &cellsArray() const { return m_cellsArray; }
    // The page the next load-more asks for.
    qint64 currentPage() const { return m_currentPage; }
    const QJsonObject &paraDic() const { return m_paraDic.paraDic(); }

    bool hasPurposeCarModelEntrance() const { return m_hasPurposeCarModelEntrance; }
    // Purpose mode lists used cars; set it before the screen is shown.
    void setHasPurposeCarModelEntrance(bool hasPurposeCarModelEntrance);

    void refreshData();
    void loadMoreData();
    void fetchObjectsOnPage(qint64 page, bool refresh);
    void chooseCarModel();

protected:
    void viewDidLoad() override;

private:
    int numberOfRowsInSection(TableView *tableView, int section) override;
    QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    void addHeadAndFooterRefreshToTableview(TableView *tableView);
    void sortChosen(const QString &choice);
    void titleTapped(const QString &title);
    void chooseBrand();
    void openAdvancedFilter();
    void chooseModelForUsedCarOrder();
    void beginRefreshing();
    void pageArrived(const QJsonObject &reply, bool refresh);
    void pageFailed(bool refresh);
    void endRefreshing(bool refresh);
    RJBaseHttpRequestHelper *helper();

    RJDropDownMenu *m_dropDownMenu = nullptr;
    TableView *m_tableView = nullptr;
    QPushButton *m_dreamedCarModelButton = nullptr;
    RefreshControl *m_refreshHeader = nullptr;
    RefreshControl *m_loadMoreFooter = nullptr;
    RJBaseHttpRequestHelper *m_helper = nullptr;
    QList<VMCarListCell *> m_cellsArray;
    qint64 m_currentPage = 0;
    // Refreshes asked for so far; tells a load-more's page whether a refresh started after it.
    quint64 m_refreshCount = 0;
    bool m_refreshAgain = false;
    CarListParameters m_paraDic;
    bool m_hasPurposeCarModelEntrance = false;
};
