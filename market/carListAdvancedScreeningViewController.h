#pragma once

#include "market/CarListFilterRules.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/TableUnhook.h"
#include "platform/widgets/TableView.h"

#include <QJsonObject>
#include <QList>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class SegmentedControl;

// "高级筛选": collects a city, a brand, a body colour and four ranges into the filter's
// rule dictionary and hands it to the car list on "确认". Made new for every opening,
// so it always starts unlimited.
class carListAdvancedScreeningViewController : public Screen, private TableViewDataSource, private TableViewDelegate
{
    Q_OBJECT
public:
    using FilterResultBlock = std::function<void(const QJsonObject &filterRules)>;

    explicit carListAdvancedScreeningViewController(QWidget *parent = nullptr);
    ~carListAdvancedScreeningViewController() override;

    void setFilterResultBlock(FilterResultBlock block) { m_filterResultBlock = std::move(block); }
    const QJsonObject &filterRules() const { return m_filterRules.filterRules(); }
    // Stores a text or a number under `key`; anything else is ignored.
    void updateFilterRules(const QString &key, const QJsonValue &value);

    TableView *tableView() const { return m_tableView; }
    QLabel *cityLabel();
    QLabel *brandLabel();
    QLabel *colorLabel();
    SegmentedControl *ageSeg();
    SegmentedControl *mileSeg();
    SegmentedControl *priceSeg();
    SegmentedControl *carTypeSeg();
    QPushButton *confirmButton() const { return m_confirmButton; }

    void confrimFilterRules();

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
    void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;

    void addBackGroundView();
    QWidget *footerView();
    QLabel *valueLabel(int row);
    SegmentedControl *segment(CarListFilterRules::SegmentRow row);
    void segValueChange(CarListFilterRules::SegmentRow row, int segment);
    void pickCity();
    void pickBrand();
    void pickColor();
    // A picker's choice: its name in the row, its code as a rule.
    void showChoice(QLabel *label, const QString &name, const QString &key, const QString &code);
    // Cuts the stack back to this screen after a picker has answered.

    TableView *m_tableView = nullptr;
    QPushButton *m_confirmButton = nullptr;
    FilterResultBlock m_filterResultBlock;
    CarListFilterRules m_filterRules;
    std::array<QLabel *, 3> m_valueLabels{};
    std::array<SegmentedControl *, 4> m_segments{};
    std::array<int, 4> m_selectedSegments{};
    std::array<QWidget *, 7> m_cells{};
    TableUnhook<TableView> m_tableUnhook{m_tableView};
};
