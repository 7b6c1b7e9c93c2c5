/*
 * Builds the profile screen once its view loads: a header with the avatar and user number, then a
 * table whose cells are all made up front from the menu list and handed out by row. Loading the
 * view starts three independent posts, for the order counts, the share material and the stored
 * avatar, and each reply writes into the labels or fields the menu built. Tapping the avatar leads
 * through an action sheet, a picker and off-thread preparation to a preview, a file on the device
 * and a two-step upload. The share sheet uses the material fetched earlier, and a successful share
 * is reported back to the server.
 */
#include "usercentre/userProfileViewController.h"

#include "core/app/ServiceKeys.h"
#include "core/lists/ReplyValue.h"
#include "core/login/Config.h"
#include "core/net/PhotoPreparation.h"
#include "core/net/PhotoUploadMarks.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "platform/base/Application.h"
#include "platform/base/Paths.h"
#include "platform/base/SocialShareService.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/FrameConstraint.h"
#include "platform/widgets/ImageDownloader.h"
#include "platform/widgets/ImagePickerController.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/Switch.h"
#include "platform/widgets/ViewStyle.h"
#include "ui/UIColor+Velmora.h"
#include "ui/VMControlsFactory.h"
#include "usercentre/UserOrderListConfiguration.h"
#include "usercentre/UserOrderListEntries.h"
#include "usercentre/UsercentreScenes.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QJsonObject>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// All log lines of this screen go to this category, at info level.
Q_LOGGING_CATEGORY(lcProfile, "velmora.usercentre")

namespace {

constexpr int avatarSize = 72;
constexpr int headerHeight = 120;
constexpr int accessoryRightInset = 23;
// Shown by both failure paths of the counts request, the refused reply and the transport error.
const QString countsFailure = u"加载用户明细失败，请重试"_s;
// Each of these targets gets the same link and title before the share sheet opens, and the same
// list decides which targets the sheet offers.
const QStringList shareTargets{u"wxsession"_s, u"wxtimeline"_s, u"qq"_s, u"qzone"_s};

// Puts `accessory` into `cell`, its right edge 23 points inside the cell's, centred vertically.
void addAccessory(QWidget *cell, QWidget *accessory)
{
    accessory->setParent(cell);
    FrameConstraint::keep(accessory, [accessory](const QSize &parent, const QSize &) {
        // A control of a fixed size (the switch) keeps it; labels take at least 60 x 20.
        const bool fixed = accessory->minimumSize() == accessory->maximumSize();
        // For example, a label hinting 40 x 18 grows to 60 x 20; in a 375 x 58 cell it lands at x
        // = 375 - 23 - 60 = 292 and y = (58 - 20) / 2 = 19.
        const QSize size = fixed ? accessory->maximumSize() : accessory->sizeHint().expandedTo(QSize(60, 20));
        return QRect(QPoint(parent.width() - accessoryRightInset - size.width(), (parent.height() - size.height()) / 2),
                     size);
    });
    accessory->show();
}

} // namespace

// The coin page is reached only through the bar action added here, not through a menu row.
userProfileViewController::userProfileViewController(QWidget *parent)
    : Screen(parent)
{
    setTitle(u"个人中心"_s);
    auto *coins = new QAction(u"虚拟币"_s, this);
    connect(coins, &QAction::triggered, this, &userProfileViewController::openCoinPage);
    setRightBarItems({coins});
}

userProfileViewController::~userProfileViewController() = default;

QString userProfileViewController::versionText()
{
    return u"2.0.1"_s;
}

QUrl userProfileViewController::ratingUrl()
{
    // The store id from ServiceKeys fills the %1 of the address.
    return QUrl(
        u"itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=%1"_s
            .arg(ServiceKeys::appStoreId()));
}

QString userProfileViewController::avatarFilePath()
{
    return QDir(Paths::documentsDirectory()).filePath(u"userImage.jpg"_s);
}

// The order below matters: buildMenu makes every cell and accessory before the table gets its data
// source and reloads, and the requests start only after the labels they fill exist.
void userProfileViewController::viewDidLoad()
{
    QWidget *root = view();
    ViewStyle::setBackgroundColor(root, UIColor::backgroundColor());
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(root);
    header->setFixedHeight(headerHeight);
    ViewStyle::setBackgroundColor(header, UIColor::navigationbarColor());
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 10, 0, 10);
    m_userImage = new ImageView(Images::imageNamed(u"default_head"_s), header);
    m_userImage->setContentMode(ImageView::ContentMode::AspectFill);
    m_userImage->setFixedSize(avatarSize, avatarSize);
    m_userImage->setCursor(Qt::PointingHandCursor);
    m_userImage->installEventFilter(this);
    m_userNo = new QLabel(header);
    m_userNo->setAlignment(Qt::AlignCenter);
    m_userNo->setFont(ViewStyle::systemFont(15));
    ViewStyle::setTextColor(m_userNo, Qt::white);
    headerLayout->addWidget(m_userImage, 0, Qt::AlignHCenter);
    headerLayout->addWidget(m_userNo);
    layout->addWidget(header);

    m_tableView = new TableView(TableView::Style::Plain, root);
    m_tableView->setSeparatorsVisible(false);
    // A 10-point blank header keeps the first row off the header's lower edge.
    auto *top = new QWidget;
    top->setFixedHeight(10);
    m_tableView->setTableHeaderView(top);
    m_tableView->setTableFooterView(footerView());
    buildMenu();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    layout->addWidget(m_tableView, 1);
    m_tableView->reloadData();

    getUserEventsCount();
    m_userNo->setText(Config::getUserNo());
    getShareDetails();
    loadUserImage();
}

QWidget *userProfileViewController::footerView()
{
    auto *footer = new QWidget;
    footer->setFixedHeight(90);
    m_signOutButton = VMControlsFactory::confirmButtonWithTitle(u"退出登录"_s);
    m_signOutButton->setParent(footer);
    // The button tracks the footer's width. With a 375-wide footer it is 359 wide, at x = 8 and y
    // = 20, and 48 high.
    FrameConstraint::keep(m_signOutButton, [](const QSize &parent, const QSize &) {
        const int width = parent.width() - 16;
        return QRect((parent.width() - width) / 2, 20, width, 48);
    });
    connect(m_signOutButton, &QPushButton::clicked, this, &userProfileViewController::signOut);
    return footer;
}

void userProfileViewController::buildMenu()
{
    // Each accessory exists once, in its row's cell, and changes its text in place.
    for (int row = 0; row < orderListRowCount; ++row) {
        // One counter per order-list row, appended in row order, so a row index from 0 to 4 is
        // also the label's index.
        QLabel *count = VMControlsFactory::detailLableOfTableViewCell();
        ViewStyle::setTextColor(count, UIColor::colorWithHex(0xFBB32B));
        m_countLabels.append(count);
    }
    m_myCodeLabel = VMControlsFactory::detailLableOfTableViewCell();
    m_pushSwitch = new Switch;
    m_pushSwitch->setObjectName(u"pushSwitch"_s);
    m_pushSwitch->setOnTintColor(UIColor::navigationbarColor());
    m_pushSwitch->setChecked(true);
    m_verLabel = VMControlsFactory::detailLableOfTableViewCell();
    m_verLabel->setText(versionText());

    const QPixmap background = Images::imageNamed(u"userProfileBg-375"_s);
    for (int row = 0; row < m_menu.size(); ++row) {
        QWidget *cell = VMControlsFactory::cellWithTitle(m_menu.at(row).title, background);
        QWidget *accessory = nullptr;
        // Rows 0 to 4 get their counter, and the share, push and version rows get their own
        // control; any other row, such as the rating row, gets none.
        if (row < orderListRowCount)
            accessory = m_countLabels.at(row);
        else if (row == ShareRow)
            accessory = m_myCodeLabel;
        else if (row == PushRow)
            accessory = m_pushSwitch;
        else if (row == VersionRow)
            accessory = m_verLabel;
        if (accessory)
            addAccessory(cell, accessory);
        // Cells are parented to the table's content and kept in m_menuCells, so
        // cellForRowAtIndexPath hands back these same widgets instead of building new ones.
        cell->setParent(m_tableView->contentView());
        m_menuCells.append(cell);
    }
}

int userProfileViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_menu.size());
}

QWidget *userProfileViewController::cellForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    // value() gives nullptr for a row outside the list instead of failing.
    return m_menuCells.value(indexPath.row);
}

double userProfileViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    // Every row has the same height, whatever its accessory.
    return menuRowHeight;
}

void userProfileViewController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    const int row = indexPath.row;
    // The bounds check comes first so an out-of-range row never reads m_menu; rows that carry an
    // order list open it, and taps on the push and version rows do nothing.
    if (row >= 0 && row < m_menu.size() && m_menu.at(row).orderList) {
        UserOrderListEntries::orderList().open(this, *m_menu.at(row).orderList);
    } else if (row == ShareRow) {
        showShareBoard();
    } else if (row == RatingRow) {
        Application::sharedApplication()->openURL(ratingUrl());
    }
}

void userProfileViewController::getUserEventsCount()
{
    // The token marks the view busy until one of the two reply paths ends it.
    const BusyGuard::Token busy = m_countsBusy.begin(view());
    helper()->post(
        ServerAddress::client(u"myOrderInfo"_s), {{u"mobileNo"_s, Config::getUserNo()}},
        [this, busy](const QJsonObject &reply) {
            m_countsBusy.end();
            if (!ServerReply::succeeded(reply)) {
                VMControlsFactory::textOnlyHUD(countsFailure);
                return;
            }
            const QJsonObject counts = ServerReply::dataObject(reply);
            for (int row = 0; row < orderListRowCount; ++row) {
                // When ReplyValue::integer gives no value, the counter is cleared instead of
                // keeping an old number.
                const std::optional<qint64> count = ReplyValue::integer(counts.value(m_menu.at(row).countKey));
                m_countLabels.at(row)->setText(count ? QString::number(*count) : QString());
            }
            // The recommendation code goes into the share row's label through the format string.
            m_myCodeLabel->setText(ReplyValue::format(u"我的推荐码 %1"_s, counts.value(u"recomedCoe"_s)));
        },
        [this, busy](const HttpError &) {
            m_countsBusy.end();
            VMControlsFactory::textOnlyHUD(countsFailure);
        });
}

void userProfileViewController::getShareDetails()
{
    helper()->post(
        ServerAddress::client(u"shareMemo"_s), {{u"mobileNo"_s, Config::getUserNo()}},
        [this](const QJsonObject &reply) {
            if (!ServerReply::succeeded(reply))
                return;
            const QJsonObject material = ServerReply::dataObject(reply);
            m_memo = ReplyValue::text(material.value(u"memo"_s));
            m_shareTitle = ReplyValue::text(material.value(u"title"_s));
            m_downUrl = ReplyValue::text(material.value(u"downUrl"_s));
            const QUrl image(ReplyValue::text(material.value(u"imagePath"_s)));
            // Without a supported image address the text fields are still kept, and the share goes
            // out with whatever image was held before.
            if (!ImageDownloader::isSupported(image))
                return;
            ImageDownloader::shared().downloadImage(image, this, {}, [this](const QImage &downloaded, const QString &) {
                // A failed download leaves the image held before in place.
                if (!downloaded.isNull())
                    m_shareImage = downloaded;
            });
        },
        [](const HttpError &) {});
}

void userProfileViewController::loadUserImage()
{
    helper()->post(
        ServerAddress::client(u"getImage"_s), {{u"mobileNo"_s, Config::getUserNo()}},
        [this](const QJsonObject &reply) {
            if (!ServerReply::succeeded(reply) || m_avatarPicked)
                return;
            // The reply's data is taken as the image address.
            m_userImage->setImageWithURL(QUrl(ReplyValue::text(ServerReply::data(reply))),
                                         Images::imageNamed(u"default_head"_s));
        },
        [](const HttpError &error) { qCInfo(lcProfile).noquote() << "avatar not loaded:" << error.description; });
}

bool userProfileViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the avatar opens the sheet; returning true keeps the base
    // filter from seeing that event.
    if (watched == m_userImage && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        uploadUserImage();
        return true;
    }
    return Screen::eventFilter(watched, event);
}

void userProfileViewController::uploadUserImage()
{
    // Its album opens at once when built ahead, where no tap waits on it.
    ImagePickerController::prepareAlbumWhenIdle();
    auto *sheet = AlertController::alertControllerWithTitle(QString(), QString(), AlertControllerStyle::ActionSheet);
    // The sheet's actions may run after this screen is gone; the guarded pointer turns them into
    // no-ops then.
    const QPointer<userProfileViewController> self(this);
    sheet->addAction({u"从相册选择"_s, AlertActionStyle::Default, [self] {
                          if (self)
                              self->presentPicker(int(ImagePickerController::SourceType::SavedPhotosAlbum));
                      }});
    // A device without a camera is not offered one.
    if (ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera)) {
        sheet->addAction({u"拍照"_s, AlertActionStyle::Default, [self] {
                              if (self)
                                  self->presentPicker(int(ImagePickerController::SourceType::Camera));
                          }});
    }
    // Cancel carries no handler and only closes the sheet.
    sheet->addAction({u"取消"_s, AlertActionStyle::Cancel, {}});
    presentViewController(sheet, true);
}

void userProfileViewController::presentPicker(int sourceType)
{
    auto *picker = new ImagePickerController;
    picker->setSourceType(ImagePickerController::SourceType(sourceType));
    ViewStyle::setBackgroundColor(picker, UIColor::backgroundColor());
    picker->setDelegate(
        this,
        [this](ImagePickerController *p, const PickedPhoto &image) {
            // A picker that ends without a photo is only dismissed.
            if (p)
                p->dismissViewControllerAnimated(true);
            didPickAvatar(image);
        },
        [](ImagePickerController *p) { p->dismissViewControllerAnimated(true); });
    presentViewController(picker, true);
}

void userProfileViewController::didPickAvatar(const PickedPhoto &image)
{
    // A null pick returns before m_avatarPicked is set, so the stored avatar can still arrive and
    // be shown.
    if (image.isNull())
        return;
    m_avatarPicked = true;
    // Only the avatar picked last is shown and sent.
    delete m_avatarPreparation.data();
    // The target is in device pixels: a 72 x 72 view at ratio 2 asks for 144 x 144.
    const QSize shown = (QSizeF(m_userImage->size()) * m_userImage->devicePixelRatioF()).toSize();
    m_avatarPreparation = PhotoPreparation::prepare(image, shown, this, [this](const PreparedPhoto &prepared) {
        if (prepared.isNull()) {
            VMControlsFactory::textOnlyHUD(PhotoUploadMarks::unreadableMessage());
            return;
        }
        // The preview is shown first, then the file is written; the upload below runs even when
        // writing the file failed.
        m_userImage->setImage(QPixmap::fromImage(prepared.preview));
        // Written whole or not at all: a crash mid-write never leaves half an avatar behind.
        QSaveFile file(avatarFilePath());
        // Access is limited to the owner, a short write counts as failure, and commit() only then
        // replaces the previous file.
        if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || file.write(prepared.jpeg) != prepared.jpeg.size() || !file.commit())
            qCInfo(lcProfile) << "avatar not kept on the device";
        uploadAvatar(prepared.jpeg);
    });
}

void userProfileViewController::uploadAvatar(const QByteArray &jpeg)
{
    // The upload is two steps: the image goes up first, then the path the server returns is tied
    // to the user number by setImage. Failures in either step are silent apart from the log line.
    helper()->uploadImage(
        jpeg, ServerAddress::client(u"uploadImage"_s), {},
        [this](const QJsonObject &reply) {
            if (!ServerReply::succeeded(reply))
                return;
            const QString imagePath = ReplyValue::text(ServerReply::dataObject(reply).value(u"imagePath"_s));
            helper()->post(
                ServerAddress::client(u"setImage"_s),
                {{u"imagePath"_s, imagePath}, {u"mobileNo"_s, Config::getUserNo()}},
                [](const QJsonObject &stored) {
                    qCInfo(lcProfile).noquote()
                        << "avatar" << (ServerReply::succeeded(stored) ? u"stored"_s : ServerReply::info(stored));
                },
                [](const HttpError &) {});
        },
        [](const HttpError &) {});
}

void userProfileViewController::showShareBoard()
{
    SocialShareService &service = SocialShareService::shared();
    for (const QString &target : shareTargets)
        service.setTargetSettings(target, m_downUrl, m_shareTitle);
    const QPointer<userProfileViewController> self(this);
    // The memo, image and link are whatever getShareDetails has stored by now; before its reply
    // they are still unset.
    service.presentShareSheet(ServiceKeys::shareAppKey(), m_memo, m_shareImage, shareTargets, [self](int responseCode) {
        if (self)
            self->shareCallBack(responseCode);
    });
}

void userProfileViewController::shareCallBack(int responseCode)
{
    // Only a successful share is reported to the server; any other code ends here silently.
    if (responseCode != SocialShareService::responseSuccess)
        return;
    helper()->post(
        ServerAddress::client(u"shareCallBack"_s), {{u"mobileNo"_s, Config::getUserNo()}},
        [](const QJsonObject &reply) {
            if (ServerReply::succeeded(reply))
                VMControlsFactory::textOnlyHUD(u"分享成功！"_s);
        },
        [](const HttpError &) {});
}

void userProfileViewController::openCoinPage()
{
    const QString storyboard = u"Main"_s;
    // Checking for the scene first means a missing scene leaves the tap without effect instead of
    // instantiating nothing.
    if (Storyboard::hasScene(storyboard, UsercentreScenes::virtualCoin()))
        pushOrDiscard(Storyboard::instantiateViewControllerWithIdentifier(storyboard, UsercentreScenes::virtualCoin()));
}

void userProfileViewController::signOut()
{
    // Only the login state goes: the number stays for the next login.
    if (NavigationController *stack = navigationController())
        stack->popViewControllerAnimated(true);
    // The screen is popped only when it sits on a navigation stack; the login state is cleared
    // either way.
    Config::saveUserLoinState(false);
}
