/*
 * A two-level picker screen: each city of the parent province is a section, and that city's
 * districts are its rows. viewDidLoad copies the province's city list, which the province loads on
 * first read and then keeps, and reloads the table. The table callbacks index m_cityList by
 * section and each city's districtList() by row. A tap sends the answer through answerLater with
 * the province, city and district it captured.
 */
#include "core/refdata/TNCitySelectOfCityDistrictViewController.h"

#include "core/refdata/TNCityModel.h"
#include "core/refdata/TNDistrictModel.h"
#include "core/refdata/TNProvinceModel.h"

TNCitySelectOfCityDistrictViewController::TNCitySelectOfCityDistrictViewController(QWidget *parent)
    : ReferencePickerScreen(parent)
{
}

TNCitySelectOfCityDistrictViewController::~TNCitySelectOfCityDistrictViewController() = default;

void TNCitySelectOfCityDistrictViewController::viewDidLoad()
{
    // With no parent province the title is left unchanged and m_cityList stays empty, so the table
    // has zero sections.
    if (m_parentProvinceModel) {
        setTitle(m_parentProvinceModel->name);
        m_cityList = m_parentProvinceModel->cityList();
    }
    tableView()->reloadData();
}

int TNCitySelectOfCityDistrictViewController::numberOfSectionsInTableView(TableView *)
{
    return int(m_cityList.size());
}

int TNCitySelectOfCityDistrictViewController::numberOfRowsInSection(TableView *, int section)
{
    // The first call for each city queries the data manager, and the city keeps the result, so the
    // first layout runs one query per city.
    return int(m_cityList.at(section)->districtList().size());
}

QWidget *TNCitySelectOfCityDistrictViewController::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    return makeCell(m_cityList.at(indexPath.section)->districtList().at(indexPath.row)->name);
}

QString TNCitySelectOfCityDistrictViewController::titleForHeaderInSection(TableView *, int section)
{
    return m_cityList.at(section)->name;
}

QStringList TNCitySelectOfCityDistrictViewController::sectionIndexTitlesForTableView(TableView *)
{
    QStringList names;
    // The index titles are built from the same list in the same order as the sections, so title i
    // names section i.
    for (const auto &city : std::as_const(m_cityList))
        names.append(city->name);
    return names;
}

void TNCitySelectOfCityDistrictViewController::rowTapped(const IndexPath &indexPath)
{
    const auto city = m_cityList.at(indexPath.section);
    // The lambda captures copies of the block and the shared pointers and does not capture this,
    // so the deferred call never reads this screen's members.
    answerLater([block = m_completeBlock, province = m_parentProvinceModel, city,
                 district = city->districtList().at(indexPath.row)] {
        // With no completion block set, a tap answers nothing.
        if (block)
            block(province, city, district);
    });
}
