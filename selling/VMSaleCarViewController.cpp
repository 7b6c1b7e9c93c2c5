/*
 * Shows the sell form as a table whose photo row is a takeCarPhotoCell; every other row, header,
 * footer and height is forwarded to a SellCarFormRows made on first use. The request dictionary is
 * also made on first use, from the defaults and the current user number. Typed entries are written
 * into it when their editing ends, and picker choices are written at once. Publishing ends any
 * editing, validates (which fills further keys), then posts to the endpoint while a busy guard
 * blocks repeats, and pops the screen on success. The one-argument constructor uses the
 * "pubilshCar" endpoint and adds a bar button that opens the used-car order scene.
 */
#include "selling/VMSaleCarViewController.h"

#include "core/login/Config.h"
#include "core/login/LoginGate.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "core/refdata/Pickers.h"
#include "core/refdata/TNCarColorModel.h"
#include "core/refdata/TNCarModelModel.h"
#include "core/refdata/TNCityModel.h"
#include "platform/widgets/DatePicker.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "selling/SellCarFormRows.h"
#include "selling/takeCarPhotoCell.h"
#include "ui/DateSheetView.h"
#include "ui/RJPopViewContainer.h"
#include "ui/UIColor+Velmora.h"
#include "ui/VMControlsFactory.h"
#include "ui/VMTouchTableView.h"

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int footerHeight = 100;

} // namespace

const QString VMSaleCarViewController::publishUsedCarOrderScene = u"publishUsedCarOrder"_s;

VMSaleCarViewController::VMSaleCarViewController(QWidget *parent)
    : VMSaleCarViewController(u"pubilshCar"_s, parent)
{
    m_releaseButton = new QAction(u"二手车信息"_s, this);
    m_releaseButton->setObjectName(u"releaseButton"_s);
    connect(m_releaseButton, &QAction::triggered, this, &VMSaleCarViewController::openPublishUsedCarOrder);
    setRightBarItems({m_releaseButton});
}

// The table fills the whole screen with no margins.
VMSaleCarViewController::VMSaleCarViewController(const QString &publishEndpoint, QWidget *parent)
    : Screen(parent)
    , m_publishEndpoint(publishEndpoint)
{
    m_tableView = new VMTouchTableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(u"saleCarTable"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
}

VMSaleCarViewController::~VMSaleCarViewController()
{
    // The fields outlive this part of the object; they must not call back into it.
    if (m_rows)
        disconnect(m_rows, nullptr, this, nullptr);
}

// The steps run in order: the rows, and with them the cards, exist before the data source is set
// and the table is reloaded. A touch that ends on the table ends any editing, so typed values are
// written.
void VMSaleCarViewController::viewDidLoad()
{
    m_tableView->setTouchesEndedBlock([this] { rows()->endEditing(); });
    m_tableView->setSeparatorsVisible(false);
    ViewStyle::setBackgroundColor(m_tableView->viewport(), UIColor::backgroundColor());
    m_tableView->setTableHeaderView(SellCarFormRows::tableHeaderView());
    rows()->addBackGroundViews(m_tableView, VMControlsFactory::saleCarPickPotoBackGroundView(),
                               takeCarPhotoCell::cellHeight);
    m_tableView->setTableFooterView(footerView());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
}

// Builds the footer that holds the publish button.
QWidget *VMSaleCarViewController::footerView()
{
    auto *footer = new QWidget;
    footer->resize(Window::Width, footerHeight);
    m_publishButton = VMControlsFactory::confirmButtonWithTitle(u"马上发布"_s);
    m_publishButton->setObjectName(u"publishButton"_s);
    // A phone's button takes no focus: the field being edited loses it only as publishing ends its editing.
    m_publishButton->setFocusPolicy(Qt::NoFocus);
    m_publishButton->setParent(footer);
    // The button spans the footer's width with an 8-point margin on each side.
    m_publishButton->setGeometry(8, 20, Window::Width - 16, 48);
    connect(m_publishButton, &QPushButton::clicked, this, &VMSaleCarViewController::publishCar);
    return footer;
}

// Made once and hidden until the table shows it. The table row and isDataValid both use this one
// cell, so the photos that are validated are the ones shown.
takeCarPhotoCell *VMSaleCarViewController::takePhotoCell()
{
    if (!m_takePhotoCell) {
        m_takePhotoCell = new takeCarPhotoCell(this);
        m_takePhotoCell->hide();
        m_takePhotoCell->setVisibleViewController(this);
    }
    return m_takePhotoCell;
}

// Any accessor below creates the rows on first use, together with the connection that writes each
// ended text entry into the request.
SellCarFormRows *VMSaleCarViewController::rows()
{
    if (!m_rows) {
        m_rows = new SellCarFormRows(this);
        connect(m_rows, &SellCarFormRows::textEntryEnded, this,
                [this](SellCarForm::TextEntry entry, const QString &text) {
                    SellCarForm::writeTextEntry(mutableParaDic(), entry, text);
                });
    }
    return m_rows;
}

// These accessors only forward to the rows, which creates them if needed.
carConfigretionSpotCell *VMSaleCarViewController::spotCell()
{
    return rows()->spotCell();
}

TextField *VMSaleCarViewController::vinCodeField()
{
    return rows()->vinCodeField();
}

QLabel *VMSaleCarViewController::brandLable()
{
    return rows()->brandLable();
}

QLabel *VMSaleCarViewController::cardDateLabel()
{
    return rows()->cardDateLabel();
}

QLabel *VMSaleCarViewController::cityLocationLabel()
{
    return rows()->cityLocationLabel();
}

TextField *VMSaleCarViewController::carMileageField()
{
    return rows()->carMileageField();
}

TextField *VMSaleCarViewController::ownedTimesField()
{
    return rows()->ownedTimesField();
}

QLabel *VMSaleCarViewController::carColorLabel()
{
    return rows()->carColorLabel();
}

TextField *VMSaleCarViewController::expectPriceField()
{
    return rows()->expectPriceField();
}

TextField *VMSaleCarViewController::ownerNameField()
{
    return rows()->ownerNameField();
}

SegmentedControl *VMSaleCarViewController::ownerSexSeg()
{
    return rows()->ownerSexSeg();
}

TextField *VMSaleCarViewController::ownerContactNumberField()
{
    return rows()->ownerContactNumberField();
}

QPlainTextEdit *VMSaleCarViewController::carDescriptionTextView()
{
    return rows()->carDescriptionTextView();
}

// Goes through mutableParaDic, so the first read also builds the dictionary.
const QJsonObject &VMSaleCarViewController::paraDic()
{
    return mutableParaDic();
}

QJsonObject &VMSaleCarViewController::mutableParaDic()
{
    // The user number read here is the one at first use; validate writes the user number again at
    // publish time.
    if (!m_paraDicMade) {
        m_paraDic = SellCarForm::defaultParaDic(Config::getUserNo());
        m_paraDicMade = true;
    }
    return m_paraDic;
}

int VMSaleCarViewController::numberOfSectionsInTableView(TableView *)
{
    return SellCarFormRows::SectionCount;
}

int VMSaleCarViewController::numberOfRowsInSection(TableView *, int section)
{
    return SellCarFormRows::numberOfRowsInSection(section);
}

// The photo row comes from this screen; every other row comes from the rows object.
QWidget *VMSaleCarViewController::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == SellCarFormRows::PhotoSection)
        return takePhotoCell();
    return rows()->cellForRow(indexPath);
}

double VMSaleCarViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    return SellCarFormRows::heightForRow(indexPath, takeCarPhotoCell::cellHeight);
}

double VMSaleCarViewController::heightForHeaderInSection(TableView *, int section)
{
    return SellCarFormRows::heightForHeaderInSection(section);
}

double VMSaleCarViewController::heightForFooterInSection(TableView *, int section)
{
    return SellCarFormRows::heightForFooterInSection(section);
}

QWidget *VMSaleCarViewController::viewForHeaderInSection(TableView *, int section)
{
    return SellCarFormRows::viewForHeaderInSection(section);
}

QWidget *VMSaleCarViewController::viewForFooterInSection(TableView *, int section)
{
    return SellCarFormRows::viewForFooterInSection(section);
}

// Only the four choice rows react to a tap; every other row ignores it.
void VMSaleCarViewController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    switch (SellCarFormRows::choiceAt(indexPath)) {
    case SellCarFormRows::Choice::Model:
        chooseModel();
        return;
    case SellCarFormRows::Choice::RegistrationDate:
        chooseDate();
        return;
    case SellCarFormRows::Choice::City:
        chooseCity();
        return;
    case SellCarFormRows::Choice::Colour:
        chooseColour();
        return;
    case SellCarFormRows::Choice::None:
        return;
    }
}

void VMSaleCarViewController::chooseModel()
{
    // The valuation service's models: brand, series, then model; the model alone is shown and sent.
    Pickers::BrandOptions options;
    options.sourceType = TNSourceTypeEvaluation;
    Pickers::pickBrand(this, options, [this](const Pickers::BrandChoice &choice) {
        // A choice without a model leaves both the label and the request unchanged; the city and
        // colour pickers below do the same.
        if (!choice.model)
            return;
        brandLable()->setText(choice.model->name);
        SellCarForm::writeModel(mutableParaDic(), choice.model->code);
    });
}

void VMSaleCarViewController::chooseCity()
{
    Pickers::RegionOptions options;
    options.sourceType = TNSourceTypeEvaluation;
    Pickers::pickRegion(this, options, [this](const Pickers::RegionChoice &choice) {
        if (!choice.city)
            return;
        cityLocationLabel()->setText(choice.city->name);
        SellCarForm::writeCity(mutableParaDic(), choice.city->code);
    });
}

void VMSaleCarViewController::chooseColour()
{
    Pickers::ColourOptions options;
    options.selectType = TNColorSelectTypeBody;
    Pickers::pickColour(this, options, [this](const std::shared_ptr<TNCarColorModel> &colour) {
        if (!colour)
            return;
        carColorLabel()->setText(colour->name);
        SellCarForm::writeColour(mutableParaDic(), colour->code, colour->name);
    });
}

void VMSaleCarViewController::chooseDate()
{
    // Ends any editing first, so a value being typed is written before the sheet covers the form.
    rows()->endEditing();
    // The sheet is the container's; the user closes it by tapping beside it.
    auto *sheet = new DateSheetView;
    sheet->titleLabel()->setText(u"选择上牌日期"_s);
    DatePicker *picker = sheet->datePicker();
    // A car is registered by today at the latest: a later date could only be refused.
    const QDate today = SellCarForm::registrationDay(QDateTime::currentDateTime());
    picker->setMaximumDate(today);
    picker->setDate(today);
    // Connected after setDate(today), so the starting date fills neither the label nor the
    // request. Each later change of the picker writes at once.
    connect(picker, &DatePicker::valueChanged, this, &VMSaleCarViewController::changeCardDate);
    (new RJPopViewContainer)->presentPopViewContainerAnimated(true, sheet);
}

// Updates the label and the request together, so the two show the same day.
void VMSaleCarViewController::changeCardDate(const QDate &date)
{
    cardDateLabel()->setText(SellCarForm::cardDateText(date));
    SellCarForm::writeRegistrationDate(mutableParaDic(), date);
}

// Gathers the rows' entries plus the login state, user number and photos, then lets validate judge
// them; validate also writes into the request. A missing login opens the login flow, and a refusal
// shows its message.
bool VMSaleCarViewController::isDataValid()
{
    SellCarForm::Entries entries = rows()->entries();
    entries.loggedIn = Config::getUserLoginState();
    entries.userNo = Config::getUserNo();
    entries.hasOnePicAtLeast = takePhotoCell()->hasOnePicAtLeast();
    entries.photoPaths = takePhotoCell()->imagesUrlsArray();
    const SellCarForm::Validation result = SellCarForm::validate(entries, mutableParaDic());
    switch (result.verdict) {
    case SellCarForm::Validation::Verdict::NeedsLogin:
        LoginGate::logIn(this);
        return false;
    case SellCarForm::Validation::Verdict::Refused:
        VMControlsFactory::textOnlyHUD(result.message);
        return false;
    case SellCarForm::Validation::Verdict::Valid:
        return true;
    }
    return false;
}

void VMSaleCarViewController::publishCar()
{
    // A tap while a post is still in flight does nothing.
    if (m_publishBusy.isBusy())
        return;
    // What is being typed counts: ending the editing writes it into the request.
    rows()->endEditing();
    if (!isDataValid())
        return;
    // Both callbacks capture the busy token and call end() on m_publishBusy, so the button is
    // released on success, refusal and network failure alike.
    const BusyGuard::Token busy = m_publishBusy.begin(view(), {m_publishButton});
    helper()->post(
        ServerAddress::client(m_publishEndpoint), paraDic(),
        [this, busy](const QJsonObject &reply) {
            m_publishBusy.end();
            if (!ServerReply::succeeded(reply)) {
                // The server names the entry it will not take; trying later would not help then.
                const QString refusal = ServerReply::info(reply);
                // A refusal with no text, or only blank text, falls back to the general failure
                // message.
                VMControlsFactory::textOnlyHUD(refusal.trimmed().isEmpty() ? u"发布车辆失败，请稍后再试"_s : refusal);
                return;
            }
            VMControlsFactory::textOnlyHUD(u"发布车辆成功！"_s);
            // The screen is popped only if it sits in a navigation controller.
            if (NavigationController *navigation = navigationController())
                navigation->popViewControllerAnimated(true);
        },
        [this, busy](const HttpError &) {
            m_publishBusy.end();
            VMControlsFactory::textOnlyHUD(u"发布车辆失败，请稍后再试"_s);
        });
}

void VMSaleCarViewController::openPublishUsedCarOrder()
{
    // Looks up the scene under the same name that registerSelling registers in the Main
    // storyboard.
    pushOrDiscard(Storyboard::instantiateViewControllerWithIdentifier(u"Main"_s, publishUsedCarOrderScene));
}
