/*
 * Colour picker that shows each colour as its own one-row section. viewDidLoad titles the screen
 * by select type and loads the body or interior colours, with an optional "不限" row first;
 * setColorArray substitutes a given list. shownList decides which list every data-source call and
 * tap reads. Database colours get one swatch from rgb(), while a given list's hex is split into
 * one or two swatch colours.
 */
#include "core/refdata/TNCarColorSelectViewController.h"

#include "core/refdata/TNCarColorSelectViewControllerCell.h"
#include "core/refdata/TNCarColorsDataManager.h"
#include "core/refdata/VMCarBodyColorModel.h"
#include "ui/UIColor+Velmora.h"

#include <QLabel>

namespace {
// Shared key between the factory registration and each dequeue.
const QString colourCellKind = QStringLiteral("colourCell");
} // namespace

TNCarColorSelectViewController::TNCarColorSelectViewController(QWidget *parent)
    : ReferencePickerScreen(parent)
{
    // Registered in the constructor so that dequeuing works from the very first reload.
    tableView()->registerCellFactory(colourCellKind, [] { return new TNCarColorSelectViewControllerCell; });
}

TNCarColorSelectViewController::~TNCarColorSelectViewController() = default;

void TNCarColorSelectViewController::setColorArray(const QList<std::shared_ptr<TNCarColorModel>> &colorArray)
{
    m_ColorArray = colorArray;
    // Reloads at once, even before viewDidLoad; from then on the given list is shown instead of
    // the database list.
    tableView()->reloadData();
}

void TNCarColorSelectViewController::viewDidLoad()
{
    const bool interior = m_selectType == TNColorSelectTypeInterior;
    setTitle(interior ? QStringLiteral("选择内饰颜色") : QStringLiteral("选择车辆颜色"));
    const TNCarColorsDataManager &colours = TNCarColorsDataManager::sharedDataManager();
    const auto rows = interior ? colours.carInteriorColorList() : colours.carBodyColorList();
    // Each pointer is converted to the base record type, so the list can also hold the "不限" row
    // built below.
    m_carColorList = QList<std::shared_ptr<TNCarColorModel>>(rows.cbegin(), rows.cend());
    if (m_allowUnlimited) {
        auto unlimited = std::make_shared<TNCarColorModel>();
        // The "不限" row has no code, so a tap on it answers null.
        unlimited->name = QStringLiteral("不限");
        unlimited->hex = QStringLiteral("#ffffff");
        m_carColorList.prepend(unlimited);
    }
    tableView()->reloadData();
}

const QList<std::shared_ptr<TNCarColorModel>> &TNCarColorSelectViewController::shownList() const
{
    // The presence of a given list, even an empty one, decides which list is shown.
    return m_ColorArray ? *m_ColorArray : m_carColorList;
}

int TNCarColorSelectViewController::numberOfSectionsInTableView(TableView *)
{
    return int(shownList().size());
}

int TNCarColorSelectViewController::numberOfRowsInSection(TableView *, int)
{
    // One row per section, so indexPath.section alone picks the colour.
    return 1;
}

QWidget *TNCarColorSelectViewController::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    const std::shared_ptr<TNCarColorModel> &colour = shownList().at(indexPath.section);
    auto *cell = static_cast<TNCarColorSelectViewControllerCell *>(tableView()->dequeueReusableCell(colourCellKind));
    cell->colorLabel()->setText(colour->name);
    if (!m_ColorArray) {
        // Database colours use the record's cached rgb(), which accepts "#", "0x" or bare hex.
        cell->setColors(colour->rgb(), std::nullopt);
        return cell;
    }
    // The server's colours may be two-tone, "#RRGGBB/#RRGGBB"; each part loses its "#".
    const QStringList parts = colour->hex.split(QLatin1Char('/'));
    // For example, "#FF0000/#FFFFFF" splits into "FF0000" for the upper half and "FFFFFF" for the
    // lower. Any other number of parts drops only the first character of the whole text and shows
    // one colour.
    if (parts.size() == 2)
        cell->setColors(UIColor::colorWithString(parts.at(0).mid(1)), UIColor::colorWithString(parts.at(1).mid(1)));
    else
        cell->setColors(UIColor::colorWithString(colour->hex.mid(1)), std::nullopt);
    return cell;
}

void TNCarColorSelectViewController::rowTapped(const IndexPath &indexPath)
{
    const std::shared_ptr<TNCarColorModel> colour = shownList().at(indexPath.section);
    // Any record with an empty code is answered as null, not only the "不限" row; block and choice
    // are captured by value.
    answerLater([block = m_completeBlock, chosen = colour->code.isEmpty() ? nullptr : colour] {
        if (block)
            block(chosen);
    });
}
