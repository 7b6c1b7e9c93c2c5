#pragma once

#include "core/refdata/ReferencePickerScreen.h"
#include "core/refdata/TNColorSelectType.h"

#include <QList>

#include <optional>

class TNCarColorModel;

// The answer of the colour picker: the chosen record, none for "不限" or a colour without id.
using TNCarColorSelectCompleteBlock = std::function<void(const std::shared_ptr<TNCarColorModel> &color)>;

// A list of colours with swatches: the body or interior colours of the colour
// database, or a list the caller gives.
class TNCarColorSelectViewController : public ReferencePickerScreen
{
    Q_OBJECT
public:
    explicit TNCarColorSelectViewController(QWidget *parent = nullptr);
    ~TNCarColorSelectViewController() override;

    TNColorSelectType selectType() const { return m_selectType; }
    void setSelectType(TNColorSelectType selectType) { m_selectType = selectType; }
    // A "不限" row before the database colours (not before a given list).
    bool allowUnlimited() const { return m_allowUnlimited; }
    void setAllowUnlimited(bool allowUnlimited) { m_allowUnlimited = allowUnlimited; }
    // A list shown instead of the database's, even when empty; reloads at once.
    std::optional<QList<std::shared_ptr<TNCarColorModel>>> ColorArray() const { return m_ColorArray; }
    void setColorArray(const QList<std::shared_ptr<TNCarColorModel>> &colorArray);
    TNCarColorSelectCompleteBlock completeBlock() const { return m_completeBlock; }
    void setCompleteBlock(const TNCarColorSelectCompleteBlock &completeBlock) { m_completeBlock = completeBlock; }

    QList<std::shared_ptr<TNCarColorModel>> carColorList() const { return m_carColorList; }

protected:
    void viewDidLoad() override;
    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void rowTapped(const IndexPath &indexPath) override;

private:
    const QList<std::shared_ptr<TNCarColorModel>> &shownList() const;

    TNColorSelectType m_selectType = TNColorSelectTypeBody;
    bool m_allowUnlimited = false;
    std::optional<QList<std::shared_ptr<TNCarColorModel>>> m_ColorArray;
    TNCarColorSelectCompleteBlock m_completeBlock;
    QList<std::shared_ptr<TNCarColorModel>> m_carColorList;
};
