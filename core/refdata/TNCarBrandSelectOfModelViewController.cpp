/*
 * Lists the models of one series as the rows of a single section and answers with the brand,
 * series and model of the tapped row. viewDidLoad titles the screen by the series and copies its
 * model list once. The row count and the cells then read that copy, so the parent series must be
 * set before the view loads.
 */
#include "core/refdata/TNCarBrandSelectOfModelViewController.h"

#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/TNCarModelModel.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "core/refdata/TNCarSeriesSectionModel.h"

TNCarBrandSelectOfModelViewController::TNCarBrandSelectOfModelViewController(QWidget *parent)
    : ReferencePickerScreen(parent)
{
}

TNCarBrandSelectOfModelViewController::~TNCarBrandSelectOfModelViewController() = default;

void TNCarBrandSelectOfModelViewController::viewDidLoad()
{
    if (m_parentSerieslModel) {
        setTitle(m_parentSerieslModel->name);
        // The series reads its models from the database only on its first call and returns the
        // kept list after that.
        m_modelList = m_parentSerieslModel->modelList();
    }
    tableView()->reloadData();
}

int TNCarBrandSelectOfModelViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_modelList.size());
}

QWidget *TNCarBrandSelectOfModelViewController::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    return makeCell(m_modelList.at(indexPath.row)->name);
}

void TNCarBrandSelectOfModelViewController::rowTapped(const IndexPath &indexPath)
{
    const auto model = m_modelList.at(indexPath.row);
    const auto series = m_parentSerieslModel;
    // The brand is the very object the brand screen handed on, through the series' group.
    const auto group = series->parentSeriesSectionModel();
    // Parents are held weakly, so if the group or its brand is no longer owned elsewhere, the
    // brand is answered as null.
    const auto brand = group ? group->parentBrandModel() : nullptr;
    // The block and the three objects are captured by value, so the deferred answer does not reach
    // back into this screen.
    answerLater([block = m_completeBlock, brand, series, model] {
        if (block)
            block(brand, series, model);
    });
}
