/*
 * Declares the model screen that the series screen pushes: it holds a series and a block, and
 * loads the series' models when its view loads.
 */
#pragma once

#include "core/refdata/ReferencePickerScreen.h"
#include "core/refdata/TNCarBrandSelectCompleteBlock.h"

#include <QList>

// A series' models in one section; a tap answers brand, series and model.
class TNCarBrandSelectOfModelViewController : public ReferencePickerScreen
{
    Q_OBJECT
public:
    explicit TNCarBrandSelectOfModelViewController(QWidget *parent = nullptr);
    ~TNCarBrandSelectOfModelViewController() override;

    std::shared_ptr<TNCarSeriesModel> parentSerieslModel() const { return m_parentSerieslModel; }
    // Read only in viewDidLoad; setting a series after the view has loaded does not change the
    // rows.
    void setParentSerieslModel(const std::shared_ptr<TNCarSeriesModel> &parentSerieslModel)
    {
        m_parentSerieslModel = parentSerieslModel;
    }
    TNCarBrandSelectCompleteBlock completeBlock() const { return m_completeBlock; }
    // The block receives brand, series and model; the series screen passes its own block on
    // unchanged.
    void setCompleteBlock(const TNCarBrandSelectCompleteBlock &completeBlock) { m_completeBlock = completeBlock; }

    // Empty until viewDidLoad has run with a series set.
    QList<std::shared_ptr<TNCarModelModel>> modelList() const { return m_modelList; }

protected:
    void viewDidLoad() override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    void rowTapped(const IndexPath &indexPath) override;

private:
    std::shared_ptr<TNCarSeriesModel> m_parentSerieslModel;
    TNCarBrandSelectCompleteBlock m_completeBlock;
    // Copy of the series' model list, indexed by row number in both the cells and the tap.
    QList<std::shared_ptr<TNCarModelModel>> m_modelList;
};
