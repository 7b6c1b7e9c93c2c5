/*
 * Builds the sell form's rows after the photo row once, in the constructor: eight fact cells,
 * three contact cells, the highlights cell and the description cell, each with its control pinned
 * to the row's right edge. The static methods answer the table's layout questions from the same
 * constants and title lists, so the owner's data source and delegate only forward to them, and
 * cellForRow hands back these same widgets on every call. Each text field emits textEntryEnded
 * with its TextEntry when its editing ends, and the owner writes that into the request. entries()
 * reads every control at once for the validation, and endEditing forces the pending edit out
 * before that read.
 */
#include "selling/SellCarFormRows.h"

#include "platform/widgets/FrameConstraint.h"
#include "platform/widgets/SegmentedControl.h"
#include "platform/widgets/TableView.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "selling/VinValidator.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UIView+changeOrigin.h"
#include "ui/VMControlsFactory.h"
#include "ui/carConfigretionSpotCell.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;
using SellCarForm::TextEntry;

namespace {

// Used both as the highlights row's height and as its card's height in addBackGroundViews; if the
// two differ, the card no longer lines up with its row.
constexpr int spotsHeight = 300;
constexpr int descriptionHeight = 126;
// Labels of the rows that open a choice leave room for the card's arrow.
constexpr int choiceInset = 42;
// Typed fields sit this many points from the row's right edge, nearer to it than the labels of the
// choice rows.
constexpr int fieldInset = 16;

// Indexed by the Section enum, so the photo section's title comes first and the order must follow
// that enum.
const QStringList sectionTitles = {u"车辆照片"_s, u"基本信息"_s, u"配置亮点"_s, u"我的联系方式"_s, u"车辆简介"_s};
// The position of each title is its fact row's index: buildCells places controls with at(0) to
// at(7) and choiceAt maps rows 1, 2, 3 and 6, so reordering this list means changing both.
const QStringList factTitles = {u"车辆VIN码"_s, u"品牌信息"_s, u"上牌时间"_s, u"所在城市"_s,
                                u"行驶里程"_s,  u"过户次数"_s, u"车辆颜色"_s, u"期望价格"_s};
// Rows 0 to 2 of the contact section, matching the at() indices used in buildCells.
const QStringList contactTitles = {u"姓名"_s, u"性别"_s, u"联系号码"_s};

// A full-width empty widget, used for the table header and for the section headers and footers.
QWidget *blankView(int height)
{
    auto *view = new QWidget;
    view->resize(Window::Width, height);
    return view;
}

// The control of a row, centred vertically, `right` points from the row's right edge;
// an empty size keeps the control's own.
void placeInRow(QWidget *control, QWidget *row, int right, QSize size = {})
{
    // The row becomes the control's parent, so the control moves and is deleted with its row.
    control->setParent(row);
    // The rectangle is worked out from the row's size each time the closure runs. For example,
    // with a 375 × 44 row, the VIN field's fixed 220 × 30 and right = 16, x = 375 − 16 − 220 = 139
    // and y = (44 − 30) / 2 = 7.
    FrameConstraint::keep(control, [control, right, size](const QSize &parent, const QSize &) {
        const QSize natural = control->sizeHint();
        // With no fixed size, the control keeps its natural width and gets a height of at least
        // 30.
        const QSize placed = size.isEmpty() ? QSize(natural.width(), qMax(natural.height(), 30)) : size;
        return QRect(parent.width() - right - placed.width(), (parent.height() - placed.height()) / 2, placed.width(),
                     placed.height());
    });
}

// A blank 30-high widget that takes up room on the field's right; the VIN field uses one 40 wide.
QWidget *emptyRightView(int width)
{
    auto *view = new QWidget;
    view->resize(width, 30);
    return view;
}

} // namespace

// Parenting every cell to the owner ties their lifetime to the screen, and hiding them keeps them
// from drawing on the screen until the table places them. The photo row is not made here; the
// owner supplies it.
SellCarFormRows::SellCarFormRows(QWidget *owner)
    : QObject(owner)
{
    buildCells();
    for (QWidget *cell : m_factCells + m_contactCells + QList<QWidget *>{m_spotCell, m_descriptionCell}) {
        cell->setParent(owner);
        cell->hide();
    }
}

// Names the field, optionally limits it to digits, and forwards its editingFinished as
// textEntryEnded tagged with the entry.
TextField *SellCarFormRows::setUpField(TextField *field, const QString &name, TextEntry entry, bool digitsOnly)
{
    field->setObjectName(name);
    if (digitsOnly) {
        // The number pad: digits and nothing else.
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), field));
        field->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    // The text is read when the signal fires, so the value sent is whatever the field holds when
    // its editing ends.
    connect(field, &TextField::editingFinished, this,
            [this, field, entry] { emit textEntryEnded(entry, field->text()); });
    // Return leaves the field rather than leaving it in editing.
    connect(field, &TextField::returnPressed, field, &TextField::clearFocus);
    return field;
}

void SellCarFormRows::buildCells()
{
    for (const QString &title : factTitles)
        m_factCells.append(VMControlsFactory::cellWithTitle(title));
    for (const QString &title : contactTitles)
        m_contactCells.append(VMControlsFactory::cellWithTitle(title));

    // The VIN field is not digits-only; it gets its own validator a few lines below instead of the
    // digit pattern.
    m_vinCodeField = setUpField(VMControlsFactory::blankTextField(), u"vinCodeField"_s, TextEntry::Vin, false);
    m_vinCodeField->setPlaceholderText(u"请输入VIN码"_s);
    m_vinCodeField->setRightView(emptyRightView(40));
    m_vinCodeField->setValidator(new VinValidator(m_vinCodeField));
    placeInRow(m_vinCodeField, m_factCells.at(0), fieldInset, QSize(220, 30));

    // Makes a detail label for a choice row. Its text stays empty until the owner's picker sets
    // it, and entries() reads that text.
    const auto label = [](const QString &name) {
        QLabel *made = VMControlsFactory::detailLableOfTableViewCell();
        made->setObjectName(name);
        return made;
    };
    m_brandLable = label(u"brandLable"_s);
    placeInRow(m_brandLable, m_factCells.at(1), choiceInset);
    m_cardDateLabel = label(u"cardDateLabel"_s);
    placeInRow(m_cardDateLabel, m_factCells.at(2), choiceInset);
    m_cityLocationLabel = label(u"cityLocationLabel"_s);
    placeInRow(m_cityLocationLabel, m_factCells.at(3), choiceInset);

    // Mileage, price and phone are digits-only fields; mileage and price show their unit on the
    // right.
    m_carMileageField = setUpField(VMControlsFactory::fieldWithTitledRightView(u"万公里"_s, u"请输入行驶里程"_s),
                                   u"carMileageField"_s, TextEntry::Mileage, true);
    placeInRow(m_carMileageField, m_factCells.at(4), fieldInset, QSize(200, 30));
    m_ownedTimesField = setUpField(VMControlsFactory::fieldWithTitledRightView(u"次"_s, u"请输入过户次数"_s),
                                   u"ownedTimesField"_s, TextEntry::Transfers, true);
    // No size is given, so the transfers field keeps its natural width, with a height of at least
    // 30.
    placeInRow(m_ownedTimesField, m_factCells.at(5), fieldInset);
    m_carColorLabel = label(u"carColorLabel"_s);
    placeInRow(m_carColorLabel, m_factCells.at(6), choiceInset);
    m_expectPriceField = setUpField(VMControlsFactory::fieldWithTitledRightView(u"万"_s, u"请输入价格"_s),
                                    u"expectPriceField"_s, TextEntry::Price, true);
    placeInRow(m_expectPriceField, m_factCells.at(7), fieldInset, QSize(160, 30));

    // The highlights start out editable; setReadOnly switches them to display only.
    m_spotCell = new carConfigretionSpotCell;
    m_spotCell->setDisplayOnly(false);

    m_ownerNameField = setUpField(VMControlsFactory::fieldWithBlankRightViewOfPlaceHoldText(u"请输入您的姓名"_s),
                                  u"ownerNameField"_s, TextEntry::Name, false);
    placeInRow(m_ownerNameField, m_contactCells.at(0), fieldInset, QSize(220, 30));
    // Segment 0 is the first title and segment 1 the second; entries() passes the selected index
    // on as sexIndex.
    m_ownerSexSeg = VMControlsFactory::segmentWithTitle({u"先生"_s, u"女士"_s}, 100);
    m_ownerSexSeg->setObjectName(u"ownerSexSeg"_s);
    // The segments sit 8 points from the edge, nearer than the typed fields.
    placeInRow(m_ownerSexSeg, m_contactCells.at(1), 8, QSize(220, 30));
    m_ownerContactNumberField =
        setUpField(VMControlsFactory::fieldWithBlankRightViewOfPlaceHoldText(u"请输入您的联系方式"_s),
                   u"ownerContactNumberField"_s, TextEntry::Phone, true);
    placeInRow(m_ownerContactNumberField, m_contactCells.at(2), fieldInset, QSize(220, 30));

    m_descriptionCell = VMControlsFactory::blankCell();
    m_carDescriptionTextView = new QPlainTextEdit(m_descriptionCell);
    m_carDescriptionTextView->setObjectName(u"carDescriptionTextView"_s);
    m_carDescriptionTextView->setFont(ViewStyle::systemFont(13));
    m_carDescriptionTextView->setFrameShape(QFrame::NoFrame);
    ViewStyle::setTextColor(m_carDescriptionTextView, UIColor::textColor());
    // Fills the 126-high description row with a 5-point margin above and below (5 + 116 + 5) and
    // 13 points on each side.
    m_carDescriptionTextView->setGeometry(13, 5, Window::Width - 26, 116);
}

// The fact and contact counts come from the title lists, so adding a title adds a row. The other
// known sections hold one row each, and an unknown section holds none.
int SellCarFormRows::numberOfRowsInSection(int section)
{
    switch (section) {
    case FactsSection:
        return int(factTitles.size());
    case ContactSection:
        return int(contactTitles.size());
    case PhotoSection:
    case SpotsSection:
    case DescriptionSection:
        return 1;
    default:
        return 0;
    }
}

// The photo row's height is the owner's and is passed in. Every row not named here, which covers
// the fact and contact rows, is rowHeight, 44.
double SellCarFormRows::heightForRow(const IndexPath &indexPath, double photoRowHeight)
{
    switch (indexPath.section) {
    case PhotoSection:
        return photoRowHeight;
    case SpotsSection:
        return spotsHeight;
    case DescriptionSection:
        return descriptionHeight;
    default:
        return rowHeight;
    }
}

double SellCarFormRows::heightForHeaderInSection(int)
{
    return sectionHeaderHeight;
}

// The description section has no footer; this matches the null view returned by
// viewForFooterInSection.
double SellCarFormRows::heightForFooterInSection(int section)
{
    return section == DescriptionSection ? 0 : sectionFooterHeight;
}

// A new header widget is built on each call. A section beyond sectionTitles gets a header with no
// title, because value() falls back to an empty string.
QWidget *SellCarFormRows::viewForHeaderInSection(int section)
{
    QWidget *header = blankView(sectionHeaderHeight);
    auto *title = new QLabel(sectionTitles.value(section), header);
    title->setObjectName(u"sectionTitle"_s);
    title->setFont(ViewStyle::systemFont(12));
    ViewStyle::setTextColor(title, UIColor::textColor());
    FrameConstraint::pinLeftCentreY(title, 16);
    return header;
}

QWidget *SellCarFormRows::viewForFooterInSection(int section)
{
    return section == DescriptionSection ? nullptr : blankView(sectionFooterHeight);
}

QWidget *SellCarFormRows::tableHeaderView()
{
    return blankView(tableHeaderHeight);
}

// Only fact rows 1, 2, 3 and 6 open a choice: by factTitles' order, these are the brand,
// registration date, city and colour rows.
SellCarFormRows::Choice SellCarFormRows::choiceAt(const IndexPath &indexPath)
{
    if (indexPath.section != FactsSection)
        return Choice::None;
    switch (indexPath.row) {
    case 1:
        return Choice::Model;
    case 2:
        return Choice::RegistrationDate;
    case 3:
        return Choice::City;
    case 6:
        return Choice::Colour;
    default:
        return Choice::None;
    }
}

// value() returns null past the end of a list. The photo section also gives null, because the
// owner supplies that cell.
QWidget *SellCarFormRows::cellForRow(const IndexPath &indexPath)
{
    switch (indexPath.section) {
    case FactsSection:
        return m_factCells.value(indexPath.row);
    case SpotsSection:
        return m_spotCell;
    case ContactSection:
        return m_contactCells.value(indexPath.row);
    case DescriptionSection:
        return m_descriptionCell;
    default:
        return nullptr;
    }
}

// Cards stack from y = tableHeaderHeight + sectionHeaderHeight = 31, and each next card starts
// after the previous card's height plus 37 (a footer and a header). With a photo row of height h,
// the facts card lands at 68 + h, the highlights card at 457 + h, the contact card at 794 + h and
// the description card at 963 + h. Changing any height constant shifts every card below it.
void SellCarFormRows::addBackGroundViews(TableView *tableView, QWidget *photoCard, double photoRowHeight)
{
    // Each card lies where its section's first row starts, behind the rows.
    const double gap = sectionFooterHeight + sectionHeaderHeight;
    double y = tableHeaderHeight + sectionHeaderHeight;
    const QList<std::pair<QWidget *, double>> cards = {
        {photoCard, photoRowHeight},
        {VMControlsFactory::backGroundViewWithRowHeight(rowHeight, 8, {1, 2, 3, 6}), 8.0 * rowHeight},
        {VMControlsFactory::backGroundViewWithHeight(spotsHeight), spotsHeight},
        {VMControlsFactory::backGroundViewWithRowHeight(rowHeight, 3, {}), 3.0 * rowHeight},
        {VMControlsFactory::backGroundViewWithHeight(descriptionHeight), descriptionHeight},
    };
    for (const auto &[card, height] : cards) {
        // The card is placed in the table's content view so it scrolls with the rows, and lower()
        // stacks it under its siblings.
        card->setParent(tableView->contentView());
        changeOriginY(card, y);
        card->show();
        card->lower();
        y += height + gap;
    }
}

// Switches off the six typed fields and the segments and sets the highlights to display only; the
// choice labels and the description view are not touched here.
void SellCarFormRows::setReadOnly(bool readOnly)
{
    for (TextField *field : {m_vinCodeField, m_carMileageField, m_ownedTimesField, m_expectPriceField, m_ownerNameField,
                             m_ownerContactNumberField})
        field->setEnabled(!readOnly);
    m_ownerSexSeg->setEnabled(!readOnly);
    m_spotCell->setDisplayOnly(readOnly);
}

// Fills only what the rows hold; the owner sets loggedIn, userNo and the photo entries.
SellCarForm::Entries SellCarFormRows::entries() const
{
    SellCarForm::Entries entries;
    entries.vin = m_vinCodeField->text();
    entries.brand = m_brandLable->text();
    entries.registrationDate = m_cardDateLabel->text();
    entries.city = m_cityLocationLabel->text();
    entries.mileage = m_carMileageField->text();
    entries.transfers = m_ownedTimesField->text();
    entries.colour = m_carColorLabel->text();
    entries.price = m_expectPriceField->text();
    entries.name = m_ownerNameField->text();
    entries.phone = m_ownerContactNumberField->text();
    entries.configureIds = m_spotCell->configureIds();
    entries.sexIndex = m_ownerSexSeg->selectedSegmentIndex();
    entries.description = m_carDescriptionTextView->toPlainText();
    return entries;
}

// Only the input that has focus is cleared, so only that one ends its editing. The description
// view is read by entries() rather than through a signal.
void SellCarFormRows::endEditing()
{
    for (QWidget *input :
         std::initializer_list<QWidget *>{m_vinCodeField, m_carMileageField, m_ownedTimesField, m_expectPriceField,
                                          m_ownerNameField, m_ownerContactNumberField, m_carDescriptionTextView}) {
        if (input->hasFocus())
            input->clearFocus();
    }
}
