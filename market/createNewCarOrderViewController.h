#pragma once

#include "core/lists/ListRow.h"
#include "core/lists/PageCursor.h"
#include "market/PurchaseOrderForm.h"

#include <QPointer>

class RefreshControl;
class RetryStateView;
#include "market/VMCarListCell.h"

// "新车意向订单" (the customer's own order for a model) or "新车经纪订单" (a broker's order):
// a brokerage order first asks which dealers hold the model in stock; the user picks one of
// their cars, fills in the customer, may choose a deposit channel and pays the deposit once
// the order is made. Without stock, and for an intention order, it collects the colours and
// the customer and books the model.
class createNewCarOrderViewController : public PurchaseOrderForm
{
    Q_OBJECT
public:
    enum class Stock { Unanswered, None, Listed, Chosen };

    explicit createNewCarOrderViewController(QWidget *parent = nullptr);
    ~createNewCarOrderViewController() override;

    void setNorBrandName(const QString &name) { m_norBrandName = name; }
    void setNorSeriesName(const QString &name) { m_norSeriesName = name; }
    void setNorModelName(const QString &name) { m_norModelName = name; }

    Stock stock() const { return m_stock; }
    bool carExistStateChecked() const { return m_stock != Stock::Unanswered; }
    bool carExist() const { return m_stock == Stock::Listed || m_stock == Stock::Chosen; }
    const QJsonObject &dataDic() const { return m_dataDic; }
    const ListRows &unSelectedExistCarsCellArray() const { return m_stockRows; }
    // The chosen stock car's row, or null.
    VMCarListCell *chosenCar() const { return m_chosenCar.data(); }
    qint64 currentPage() const { return m_cursor.nextPage(); }
    RefreshControl *refreshHeader() const { return m_refreshHeader; }
    RefreshControl *loadMoreFooter() const { return m_loadMoreFooter; }
    // Over the empty brokerage form after its first stock request failed: why, and "点击重试".
    RetryStateView *retryView() const { return m_retryView; }

    void refreshData();
    void loadMoreData();

protected:
    void startRequests() override;
    void updateLayout() override;
    QString orderEndpoint() const override;
    QJsonObject orderParameters() const override;
    bool offersDeposit() const override;
    qint64 depositLevel() const override;
    QString depositProductName() const override;
    QString sectionTitle(int section) const override;

    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

private:
    bool showsModelForm() const { return isPersonalOrder() || m_stock == Stock::None; }
    void existCarOfSeriesId(const QString &modelId);
    void stockFailed(const QString &message);
    void fetchObjectsOnPage(const PageCursor::Request &request);
    void chooseStockCar(int row);
    void giveUpStockCar();
    void setRefreshControls(bool shown);
    QWidget *modelRow();
    QWidget *customerCell(int row);

    QString m_norBrandName;
    QString m_norSeriesName;
    QString m_norModelName;
    Stock m_stock = Stock::Unanswered;
    QJsonObject m_dataDic;
    ListRows m_stockRows;
    PageCursor m_cursor;
    BusyGuard m_stockBusy;
    QPointer<VMCarListCell> m_chosenCar;
    QPointer<VMCarListCell> m_modelRow;
    RefreshControl *m_refreshHeader = nullptr;
    RefreshControl *m_loadMoreFooter = nullptr;
    RetryStateView *m_retryView = nullptr;
};
