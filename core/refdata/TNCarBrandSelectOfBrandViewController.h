#pragma once

#include "core/refdata/LetterSectionPickerScreen.h"
#include "core/refdata/TNCarBrandSelectCompleteBlock.h"
#include "core/refdata/TNSelectLever.h"
#include "core/refdata/TNSourceType.h"

// The brand list in letter sections; goes on to the series and models as deep as
// selectLever asks and answers through completeBlock.
class TNCarBrandSelectOfBrandViewController : public LetterSectionPickerScreen
{
    Q_OBJECT
public:
    explicit TNCarBrandSelectOfBrandViewController(QWidget *parent = nullptr);
    ~TNCarBrandSelectOfBrandViewController() override;

    TNSourceType sourceType() const { return m_sourceType; }
    void setSourceType(TNSourceType sourceType) { m_sourceType = sourceType; }
    TNSelectLever selectLever() const { return m_selectLever; }
    void setSelectLever(TNSelectLever selectLever) { m_selectLever = selectLever; }
    // A "不限" row first, which answers no brand.
    bool allowUnlimited() const { return m_allowUnlimited; }
    void setAllowUnlimited(bool allowUnlimited) { m_allowUnlimited = allowUnlimited; }
    TNCarBrandSelectCompleteBlock completeBlock() const { return m_completeBlock; }
    void setCompleteBlock(const TNCarBrandSelectCompleteBlock &completeBlock) { m_completeBlock = completeBlock; }

    QList<std::shared_ptr<TNCarBrandModel>> brandList() const { return m_brandList; }

protected:
    void viewDidLoad() override;
    QWidget *cellForItem(const std::shared_ptr<LTPinyinSortItem> &item) override;
    void itemTapped(const std::shared_ptr<LTPinyinSortItem> &item) override;
    void firstFrameShown() override;

private:
    TNSourceType m_sourceType = TNSourceTypeNormal;
    TNSelectLever m_selectLever = TNSelectLeverLast;
    bool m_allowUnlimited = false;
    TNCarBrandSelectCompleteBlock m_completeBlock;
    QList<std::shared_ptr<TNCarBrandModel>> m_brandList;
    // The badges are drawn once the names are on screen; until then rows keep their place.
    bool m_badgesShown = false;
};
