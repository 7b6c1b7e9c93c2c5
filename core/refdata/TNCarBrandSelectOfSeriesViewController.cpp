/*
 * Lists a brand's series in sections, one per series group, each headed by the group's name.
 * viewDidLoad loads the brand's group list. Each section's row count and cells read that group's
 * series list, which the group loads on first read and keeps. A tap either answers brand and
 * series at once or pushes a model screen that carries the same block on.
 */
#include "core/refdata/TNCarBrandSelectOfSeriesViewController.h"

#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/TNCarBrandSelectOfModelViewController.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "core/refdata/TNCarSeriesSectionModel.h"

TNCarBrandSelectOfSeriesViewController::TNCarBrandSelectOfSeriesViewController(QWidget *parent)
    : ReferencePickerScreen(parent)
{
}

TNCarBrandSelectOfSeriesViewController::~TNCarBrandSelectOfSeriesViewController() = default;

void TNCarBrandSelectOfSeriesViewController::viewDidLoad()
{
    if (m_parentBrandModel) {
        setTitle(m_parentBrandModel->name);
        m_seriesSectionList = m_parentBrandModel->seriesSectionList();
    }
    tableView()->reloadData();
}

int TNCarBrandSelectOfSeriesViewController::numberOfSectionsInTableView(TableView *)
{
    return int(m_seriesSectionList.size());
}

int TNCarBrandSelectOfSeriesViewController::numberOfRowsInSection(TableView *, int section)
{
    // The first row count asked of a section makes that group query the database; later calls
    // reuse its kept list.
    return int(m_seriesSectionList.at(section)->seriesList().size());
}

QWidget *TNCarBrandSelectOfSeriesViewController::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    return makeCell(seriesAt(indexPath)->name);
}

QString TNCarBrandSelectOfSeriesViewController::titleForHeaderInSection(TableView *, int section)
{
    return m_seriesSectionList.at(section)->name;
}

std::shared_ptr<TNCarSeriesModel> TNCarBrandSelectOfSeriesViewController::seriesAt(const IndexPath &indexPath) const
{
    // For example, section 1, row 2 is the third series of the second group.
    return m_seriesSectionList.at(indexPath.section)->seriesList().at(indexPath.row);
}

void TNCarBrandSelectOfSeriesViewController::rowTapped(const IndexPath &indexPath)
{
    const auto series = seriesAt(indexPath);
    // Stopping at the series level, the model is answered as null.
    if (m_selectLever == TNSelectLeverSecond) {
        answerLater([block = m_completeBlock, brand = m_parentBrandModel, series] {
            if (block)
                block(brand, series, nullptr);
        });
        return;
    }
    // The model screen gets only the series and the block; it finds the brand again through the
    // series' group when a model is tapped.
    auto *next = new TNCarBrandSelectOfModelViewController;
    next->setParentSerieslModel(series);
    next->setCompleteBlock(m_completeBlock);
    pushOrDiscard(next);
}
