/*
 * A filter screen with two table sections. The first has three picker rows that open pickers and
 * show the choice; the second has four segmented rows whose changes are recorded. Cells, value
 * labels and segmented controls are created lazily on first request and cached in per-row slots,
 * so each is built once and reused on reload. Every choice is passed to m_filterRules; the confirm
 * button hands the collected rules to m_filterResultBlock, if one is set, and pops the screen. The
 * background cards sit at fixed content offsets that must match the row, header and footer
 * heights.
 */
#include "market/carListAdvancedScreeningViewController.h"

#include "core/refdata/Pickers.h"
#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/TNCarColorModel.h"
#include "core/refdata/TNCityModel.h"
#include "platform/widgets/FrameConstraint.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/SegmentedControl.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UIView+changeOrigin.h"
#include "ui/VMControlsFactory.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using SegmentRow = CarListFilterRules::SegmentRow;

namespace {

constexpr int rowHeight = 44;
constexpr int gapHeight = 10;
constexpr int valueLabelWidth = 200;
constexpr int segmentWidth = 60;

const QStringList pickerCaptions = {u"城市"_s, u"品牌"_s, u"颜色"_s};
const QStringList segmentCaptions = {u"车龄区间"_s, u"里程区间"_s, u"价格区间"_s, u"车辆类型"_s};
// Must keep the same order as segmentCaptions, because one row index picks both the caption and
// the rule row.
constexpr std::array<SegmentRow, 4> segmentRows = {SegmentRow::Age, SegmentRow::Mileage, SegmentRow::Price,
                                                   SegmentRow::CarType};

// Returned without a parent, so the caller places it as a header, footer or section spacer.
QWidget *blankView(int height)
{
    auto *view = new QWidget;
    view->resize(Window::Width, height);
    return view;
}

} // namespace

carListAdvancedScreeningViewController::carListAdvancedScreeningViewController(QWidget *parent)
    : Screen(parent)
{
    ViewStyle::setBackgroundColor(this, UIColor::backgroundColor());
    m_tableView = new TableView(TableView::Style::Plain, this);
    // The screen answers both the data-source and the delegate calls below.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
}

carListAdvancedScreeningViewController::~carListAdvancedScreeningViewController() = default;

void carListAdvancedScreeningViewController::viewDidLoad()
{
    setTitle(u"高级筛选"_s);
    m_tableView->setSeparatorsVisible(false);
    // This 10-point header is counted in the background cards' offsets.
    m_tableView->setTableHeaderView(blankView(gapHeight));
    m_tableView->setTableFooterView(footerView());
    addBackGroundView();
    m_tableView->reloadData();
}

void carListAdvancedScreeningViewController::addBackGroundView()
{
    // Behind the rows: the picker rows' card with arrows, then the range rows' card.
    QWidget *pickers = VMControlsFactory::backGroundViewWithRowHeight(rowHeight, 3, {0, 1, 2});
    QWidget *ranges = VMControlsFactory::backGroundViewWithRowHeight(rowHeight, 4, {});
    changeOriginY(pickers, 20);
    changeOriginY(ranges, 172);
    for (QWidget *card : {pickers, ranges}) {
        // Parented to the content view and lowered, so the cards scroll with the rows and sit
        // behind them.
        card->setParent(m_tableView->contentView());
        card->show();
        card->lower();
    }
}

QWidget *carListAdvancedScreeningViewController::footerView()
{
    // A 100-point footer with a 48-point button 20 points down.
    QWidget *footer = blankView(100);
    m_confirmButton = VMControlsFactory::confirmButtonWithTitle(u"确认"_s);
    m_confirmButton->setParent(footer);
    m_confirmButton->setGeometry(8, 20, Window::Width - 16, 48);
    connect(m_confirmButton, &QPushButton::clicked, this, &carListAdvancedScreeningViewController::confrimFilterRules);
    return footer;
}

QLabel *carListAdvancedScreeningViewController::valueLabel(int row)
{
    // An index outside the slots throws from at(). A new label starts with the default text "不限"
    // until a pick replaces it.
    QLabel *&label = m_valueLabels.at(std::size_t(row));
    if (!label) {
        label = VMControlsFactory::detailLableOfTableViewCell();
        label->setText(u"不限"_s);
    }
    return label;
}

QLabel *carListAdvancedScreeningViewController::cityLabel()
{
    // Rows 0 to 2 follow the order of pickerCaptions and the cases in didSelectRowAtIndexPath.
    return valueLabel(0);
}

QLabel *carListAdvancedScreeningViewController::brandLabel()
{
    return valueLabel(1);
}

QLabel *carListAdvancedScreeningViewController::colorLabel()
{
    return valueLabel(2);
}

SegmentedControl *carListAdvancedScreeningViewController::segment(SegmentRow row)
{
    const auto index = std::size_t(row);
    SegmentedControl *&control = m_segments.at(index);
    if (!control) {
        // The control's initial selection is stored so that segValueChange ignores repeated taps
        // from the very first one.
        control = VMControlsFactory::segmentWithTitle(CarListFilterRules::segmentTitles(row), segmentWidth);
        m_selectedSegments.at(index) = control->selectedSegmentIndex();
        // The lambda captures the row, so one handler serves all four controls.
        connect(control, &SegmentedControl::valueChanged, this,
                [this, row](int chosen) { segValueChange(row, chosen); });
    }
    return control;
}

SegmentedControl *carListAdvancedScreeningViewController::ageSeg()
{
    return segment(SegmentRow::Age);
}

SegmentedControl *carListAdvancedScreeningViewController::mileSeg()
{
    return segment(SegmentRow::Mileage);
}

SegmentedControl *carListAdvancedScreeningViewController::priceSeg()
{
    return segment(SegmentRow::Price);
}

SegmentedControl *carListAdvancedScreeningViewController::carTypeSeg()
{
    return segment(SegmentRow::CarType);
}

void carListAdvancedScreeningViewController::segValueChange(SegmentRow row, int chosen)
{
    // Only a change of the selected segment counts; tapping the selected one again does nothing.
    int &selected = m_selectedSegments.at(std::size_t(row));
    if (chosen == selected)
        return;
    selected = chosen;
    // Only real changes reach the rules.
    m_filterRules.segValueChange(row, chosen);
}

void carListAdvancedScreeningViewController::updateFilterRules(const QString &key, const QJsonValue &value)
{
    m_filterRules.updateFilterRules(key, value);
}

int carListAdvancedScreeningViewController::numberOfSectionsInTableView(TableView *)
{
    return 2;
}

int carListAdvancedScreeningViewController::numberOfRowsInSection(TableView *, int section)
{
    // Three picker rows in section 0 and four range rows in section 1.
    return section == 0 ? int(pickerCaptions.size()) : int(segmentCaptions.size());
}

QWidget *carListAdvancedScreeningViewController::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    const bool pickerRow = indexPath.section == 0;
    const int row = indexPath.row;
    // Picker rows use slots 0 to 2 and range rows use slots 3 to 6; for example, section 1 row 2
    // maps to slot 5. A slot past the end returns no cell.
    const std::size_t index = std::size_t(pickerRow ? row : int(pickerCaptions.size()) + row);
    if (index >= m_cells.size())
        return nullptr;
    QWidget *&cell = m_cells.at(index);
    if (cell)
        return cell;
    cell = VMControlsFactory::cellWithTitle(pickerRow ? pickerCaptions.value(row) : segmentCaptions.value(row));
    if (pickerRow) {
        QLabel *label = valueLabel(row);
        label->setParent(cell);
        // Places the label 200 wide, ending 42 points from the cell's right edge and centred
        // vertically; a 44-point cell with a 20-point label gives y = 12.
        FrameConstraint::keep(label, [label](const QSize &parent, const QSize &) {
            const int height = label->sizeHint().height();
            return QRect(parent.width() - 42 - valueLabelWidth, (parent.height() - height) / 2, valueLabelWidth,
                         height);
        });
    } else {
        SegmentedControl *control = segment(segmentRows.at(std::size_t(row)));
        control->setParent(cell);
        FrameConstraint::keep(control, [control](const QSize &parent, const QSize &) {
            const QSize size = control->sizeHint();
            // Right-aligned 22 points from the cell's edge at the control's own size, centred
            // vertically.
            return QRect(parent.width() - 22 - size.width(), (parent.height() - size.height()) / 2, size.width(),
                         size.height());
        });
    }
    return cell;
}

double carListAdvancedScreeningViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return rowHeight;
}

double carListAdvancedScreeningViewController::heightForHeaderInSection(TableView *, int)
{
    return gapHeight;
}

double carListAdvancedScreeningViewController::heightForFooterInSection(TableView *, int)
{
    return gapHeight;
}

QWidget *carListAdvancedScreeningViewController::viewForHeaderInSection(TableView *, int)
{
    return blankView(gapHeight);
}

QWidget *carListAdvancedScreeningViewController::viewForFooterInSection(TableView *, int)
{
    return blankView(gapHeight);
}

void carListAdvancedScreeningViewController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // Range rows react through their segmented controls, so selecting them does nothing here.
    if (indexPath.section != 0)
        return;
    switch (indexPath.row) {
    case 0:
        pickCity();
        break;
    case 1:
        pickBrand();
        break;
    case 2:
        pickColor();
        break;
    default:
        break;
    }
}

void carListAdvancedScreeningViewController::showChoice(QLabel *label, const QString &name, const QString &key,
                                                        const QString &code)
{
    // The label shows the name, while the rules get the code under the given key.
    label->setText(name);
    updateFilterRules(key, code);
}

void carListAdvancedScreeningViewController::pickCity()
{
    Pickers::pickRegion(this, {}, [this](const Pickers::RegionChoice &choice) {
        // The city, not the district, is the rule; a choice without a city changes nothing.
        if (choice.city)
            showChoice(cityLabel(), choice.city->name, u"cityId"_s, choice.city->code);
    });
}

void carListAdvancedScreeningViewController::pickBrand()
{
    Pickers::BrandOptions options;
    // Passed unchanged to the brand picker.
    options.selectLever = TNSelectLeverFirst;
    Pickers::pickBrand(this, options, [this](const Pickers::BrandChoice &choice) {
        if (choice.brand)
            showChoice(brandLabel(), choice.brand->name, u"brandId"_s, choice.brand->code);
    });
}

void carListAdvancedScreeningViewController::pickColor()
{
    Pickers::pickColour(this, {}, [this](const std::shared_ptr<TNCarColorModel> &color) {
        // A null colour leaves the label and the rules as they were.
        if (color)
            showChoice(colorLabel(), color->name, u"carColorId"_s, color->code);
    });
}

void carListAdvancedScreeningViewController::confrimFilterRules()
{
    // Without a result callback the screen still closes and the rules are dropped.
    if (m_filterResultBlock)
        m_filterResultBlock(m_filterRules.filterRules());
    // Pops only when the screen sits inside a navigation controller.
    if (NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
