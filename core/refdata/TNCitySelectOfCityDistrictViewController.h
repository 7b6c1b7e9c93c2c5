/*
 * Declares the city-and-district picker. A caller sets the parent province and the completion
 * block before the view loads, and viewDidLoad fills the city list from that province. The block
 * is passed along unchanged, so the answer reaches whoever created the picker chain.
 */
#pragma once

#include "core/refdata/ReferencePickerScreen.h"
#include "core/refdata/TNCitySelectCompleteBlock.h"

#include <QList>

// A province's cities in the database's order, one section each holding its
// districts; the index lists the cities' names. A district answers all three.
class TNCitySelectOfCityDistrictViewController : public ReferencePickerScreen
{
    Q_OBJECT
public:
    explicit TNCitySelectOfCityDistrictViewController(QWidget *parent = nullptr);
    ~TNCitySelectOfCityDistrictViewController() override;

    // Read only by viewDidLoad, so setting it after the view has loaded does not change what is
    // shown.
    std::shared_ptr<TNProvinceModel> parentProvinceModel() const { return m_parentProvinceModel; }
    void setParentProvinceModel(const std::shared_ptr<TNProvinceModel> &parentProvinceModel)
    {
        m_parentProvinceModel = parentProvinceModel;
    }
    TNCitySelectCompleteBlock completeBlock() const { return m_completeBlock; }
    void setCompleteBlock(const TNCitySelectCompleteBlock &completeBlock) { m_completeBlock = completeBlock; }

    QList<std::shared_ptr<TNCityModel>> cityList() const { return m_cityList; }

protected:
    void viewDidLoad() override;
    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    QString titleForHeaderInSection(TableView *tableView, int section) override;
    QStringList sectionIndexTitlesForTableView(TableView *tableView) override;
    void rowTapped(const IndexPath &indexPath) override;

private:
    // This is a strong reference, unlike a city's weak link to its province, so it keeps the
    // province and the cities it caches alive while the screen exists.
    std::shared_ptr<TNProvinceModel> m_parentProvinceModel;
    TNCitySelectCompleteBlock m_completeBlock;
    // Filled only in viewDidLoad. Until then, cityList() returns an empty list.
    QList<std::shared_ptr<TNCityModel>> m_cityList;
};
