/*
 * Declares the series screen of the brand picker, holding the brand, the stop level, the answer
 * block and the brand's group list.
 */
#pragma once

#include "core/refdata/ReferencePickerScreen.h"
#include "core/refdata/TNCarBrandSelectCompleteBlock.h"
#include "core/refdata/TNSelectLever.h"

#include <QList>

class TNCarSeriesSectionModel;

// A brand's series, one section per series group; answers at the series or goes on
// to the models, by selectLever.
class TNCarBrandSelectOfSeriesViewController : public ReferencePickerScreen
{
    Q_OBJECT
public:
    explicit TNCarBrandSelectOfSeriesViewController(QWidget *parent = nullptr);
    ~TNCarBrandSelectOfSeriesViewController() override;

    // Only TNSelectLeverSecond stops here; any other value, the default TNSelectLeverLast
    // included, goes on to the model screen.
    TNSelectLever selectLever() const { return m_selectLever; }
    void setSelectLever(TNSelectLever selectLever) { m_selectLever = selectLever; }
    std::shared_ptr<TNCarBrandModel> parentBrandModel() const { return m_parentBrandModel; }
    // Must be set before the view loads; viewDidLoad reads it once for the title and the groups.
    void setParentBrandModel(const std::shared_ptr<TNCarBrandModel> &parentBrandModel)
    {
        m_parentBrandModel = parentBrandModel;
    }
    TNCarBrandSelectCompleteBlock completeBlock() const { return m_completeBlock; }
    // Handed unchanged to the model screen, so the same block answers at whichever level the
    // choice stops.
    void setCompleteBlock(const TNCarBrandSelectCompleteBlock &completeBlock) { m_completeBlock = completeBlock; }

    // Empty until viewDidLoad has run with a brand set.
    QList<std::shared_ptr<TNCarSeriesSectionModel>> seriesSectionList() const { return m_seriesSectionList; }

protected:
    void viewDidLoad() override;
    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    QWidget *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) override;
    QString titleForHeaderInSection(TableView *tableView, int section) override;
    void rowTapped(const IndexPath &indexPath) override;

private:
    // Maps the section to a group and the row to a series within that group.
    std::shared_ptr<TNCarSeriesModel> seriesAt(const IndexPath &indexPath) const;

    // By default a tap goes on to the models.
    TNSelectLever m_selectLever = TNSelectLeverLast;
    std::shared_ptr<TNCarBrandModel> m_parentBrandModel;
    TNCarBrandSelectCompleteBlock m_completeBlock;
    QList<std::shared_ptr<TNCarSeriesSectionModel>> m_seriesSectionList;
};
