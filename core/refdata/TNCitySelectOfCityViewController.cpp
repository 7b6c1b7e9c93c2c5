/*
 * A one-level city picker. viewDidLoad takes the parent province's cities and hands them to
 * showSections for letter grouping. A tap answers with the province, the city and no district.
 */
#include "core/refdata/TNCitySelectOfCityViewController.h"

#include "core/refdata/TNCityModel.h"
#include "core/refdata/TNProvinceModel.h"

TNCitySelectOfCityViewController::TNCitySelectOfCityViewController(QWidget *parent)
    : LetterSectionPickerScreen(parent)
{
}

TNCitySelectOfCityViewController::~TNCitySelectOfCityViewController() = default;

void TNCitySelectOfCityViewController::viewDidLoad()
{
    if (m_parentProvinceModel) {
        setTitle(m_parentProvinceModel->name);
        m_cityList = m_parentProvinceModel->cityList();
    }
    showSections(LTPinyinSortModelFactory::itemsOf(m_cityList));
}

void TNCitySelectOfCityViewController::itemTapped(const std::shared_ptr<LTPinyinSortItem> &item)
{
    // The cast holds because the only items given to showSections come from m_cityList.
    answerLater([block = m_completeBlock, province = m_parentProvinceModel,
                 city = std::static_pointer_cast<TNCityModel>(item)] {
        // The district is always null here.
        if (block)
            block(province, city, nullptr);
    });
}
