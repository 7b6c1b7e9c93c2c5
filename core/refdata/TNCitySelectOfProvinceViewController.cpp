/*
 * The top screen of the region picker. viewDidLoad reads the provinces of m_sourceType and can put
 * a "不限" row first before showing them in letter sections. A tap on a province with an empty code
 * answers with all three levels null. Any other tap pushes either the district screen or the city
 * screen with the same completion block, so the last screen answers the original caller.
 */
#include "core/refdata/TNCitySelectOfProvinceViewController.h"

#include "core/refdata/TNCitySelectOfCityDistrictViewController.h"
#include "core/refdata/TNCitySelectOfCityViewController.h"
#include "core/refdata/TNProvinceCityDataManager.h"
#include "core/refdata/TNProvinceModel.h"

TNCitySelectOfProvinceViewController::TNCitySelectOfProvinceViewController(QWidget *parent)
    : LetterSectionPickerScreen(parent)
{
}

TNCitySelectOfProvinceViewController::~TNCitySelectOfProvinceViewController() = default;

void TNCitySelectOfProvinceViewController::viewDidLoad()
{
    setTitle(QStringLiteral("选择省份"));
    // Each load runs a new query, because the manager keeps nothing, and each province starts with
    // no cached cities.
    m_provinceList = TNProvinceCityDataManager::forSourceType(m_sourceType).provinceList();
    if (m_allowUnlimited) {
        auto unlimited = std::make_shared<TNProvinceModel>();
        unlimited->sourceType = m_sourceType;
        makeUnlimited(*unlimited);
        // prepend puts the row ahead of every database province in the list given to showSections.
        m_provinceList.prepend(unlimited);
    }
    showSections(LTPinyinSortModelFactory::itemsOf(m_provinceList));
}

void TNCitySelectOfProvinceViewController::itemTapped(const std::shared_ptr<LTPinyinSortItem> &item)
{
    const auto province = std::static_pointer_cast<TNProvinceModel>(item);
    // A database province whose code column is NULL also gets an empty code, so it would answer no
    // region just like the "不限" row.
    if (province->code.isEmpty()) {
        answerLater([block = m_completeBlock] {
            if (block)
                block(nullptr, nullptr, nullptr);
        });
        return;
    }
    // Only the business's own set has districts.
    if (m_sourceType == TNSourceTypeNormal && m_selectLever != TNSelectLeverSecond) {
        auto *next = new TNCitySelectOfCityDistrictViewController;
        next->setParentProvinceModel(province);
        next->setCompleteBlock(m_completeBlock);
        pushOrDiscard(next);
        return;
    }
    auto *next = new TNCitySelectOfCityViewController;
    next->setParentProvinceModel(province);
    next->setCompleteBlock(m_completeBlock);
    pushOrDiscard(next);
}
