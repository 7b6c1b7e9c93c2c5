#pragma once

#include "core/refdata/LetterSectionPickerScreen.h"
#include "core/refdata/TNCitySelectCompleteBlock.h"
#include "core/refdata/TNSelectLever.h"
#include "core/refdata/TNSourceType.h"

// The province list in letter sections; goes on to the cities, and for the business's
// own set down to the districts, and answers through completeBlock.
class TNCitySelectOfProvinceViewController : public LetterSectionPickerScreen
{
    Q_OBJECT
public:
    explicit TNCitySelectOfProvinceViewController(QWidget *parent = nullptr);
    ~TNCitySelectOfProvinceViewController() override;

    TNSourceType sourceType() const { return m_sourceType; }
    void setSourceType(TNSourceType sourceType) { m_sourceType = sourceType; }
    TNSelectLever selectLever() const { return m_selectLever; }
    void setSelectLever(TNSelectLever selectLever) { m_selectLever = selectLever; }
    // A "不限" row first, which answers no region.
    bool allowUnlimited() const { return m_allowUnlimited; }
    void setAllowUnlimited(bool allowUnlimited) { m_allowUnlimited = allowUnlimited; }
    TNCitySelectCompleteBlock completeBlock() const { return m_completeBlock; }
    void setCompleteBlock(const TNCitySelectCompleteBlock &completeBlock) { m_completeBlock = completeBlock; }

    QList<std::shared_ptr<TNProvinceModel>> provinceList() const { return m_provinceList; }

protected:
    void viewDidLoad() override;
    void itemTapped(const std::shared_ptr<LTPinyinSortItem> &item) override;

private:
    TNSourceType m_sourceType = TNSourceTypeNormal;
    TNSelectLever m_selectLever = TNSelectLeverLast;
    bool m_allowUnlimited = false;
    TNCitySelectCompleteBlock m_completeBlock;
    QList<std::shared_ptr<TNProvinceModel>> m_provinceList;
};
