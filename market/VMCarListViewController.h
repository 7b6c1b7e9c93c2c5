#pragma once

#include "core/lists/PagedListScreen.h"
#include "market/CarListParameters.h"

#include <QJsonObject>

class QPushButton;
class RJDropDownMenu;

// The car market's list: the cars dealers offer, new and used, twenty to a page, with
// a bar for the sort order, the brand and the advanced filter, pull-to-refresh and
// load-more. A row opens the car's detail; the dreamed-model button leads to a
// purchase order. In purpose mode the list shows used cars for a brokerage order.
// Its rows (cellsArray) are VMCarListRow values.
class VMCarListViewController : public PagedListScreen
{
    Q_OBJECT
public:
    explicit VMCarListViewController(QWidget *parent = nullptr);
    ~VMCarListViewController() override;

    RJDropDownMenu *dropDownMenu() const { return m_dropDownMenu; }
    QPushButton *dreamedCarModelButton() const { return m_dreamedCarModelButton; }
    const QJsonObject &paraDic() const { return m_paraDic.paraDic(); }

    bool hasPurposeCarModelEntrance() const { return m_hasPurposeCarModelEntrance; }
    // Purpose mode lists used cars; set it before the screen is shown.
    void setHasPurposeCarModelEntrance(bool hasPurposeCarModelEntrance);

    // The refresh header's and the load-more footer's actions, as a pull starts them.
    void refreshData();
    void loadMoreData();
    void chooseCarModel();

protected:
    void viewDidLoad() override;
    void didSelectRow(const ListRow &row, int index) override;

private:
    void addHeadAndFooterRefreshToTableview();
    void sortChosen(const QString &choice);
    void titleTapped(const QString &title);
    void chooseBrand();
    void openAdvancedFilter();
    void chooseModelForUsedCarOrder();

    RJDropDownMenu *m_dropDownMenu = nullptr;
    QPushButton *m_dreamedCarModelButton = nullptr;
    CarListParameters m_paraDic;
    bool m_hasPurposeCarModelEntrance = false;
};
