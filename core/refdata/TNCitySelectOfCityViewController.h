/*
 * Declares the city picker that the province screen pushes when districts are not wanted. It
 * expects the parent province and the completion block to be set before the view loads, and it
 * passes them through to the answer unchanged.
 */
#pragma once

#include "core/refdata/LetterSectionPickerScreen.h"
#include "core/refdata/TNCitySelectCompleteBlock.h"

// A province's cities in letter sections; a tap answers province and city.
class TNCitySelectOfCityViewController : public LetterSectionPickerScreen
{
    Q_OBJECT
public:
    explicit TNCitySelectOfCityViewController(QWidget *parent = nullptr);
    ~TNCitySelectOfCityViewController() override;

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
    void itemTapped(const std::shared_ptr<LTPinyinSortItem> &item) override;

private:
    // Held strongly so that the province, and through it the cities it caches, outlive the tap.
    std::shared_ptr<TNProvinceModel> m_parentProvinceModel;
    TNCitySelectCompleteBlock m_completeBlock;
    // Empty until viewDidLoad runs.
    QList<std::shared_ptr<TNCityModel>> m_cityList;
};
