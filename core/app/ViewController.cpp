/*
 * Builds the home screen: the ad carousel above two entry buttons, with a city button and a user
 * button in the bar. Ads are fetched on load, on each appearance until a list arrives, on a tap of
 * the empty carousel, and by a single-shot timer after each failure. The timer's wait doubles up
 * to a cap. The pending flag lets only one request run at a time. A tapped ad becomes a HomeRoute,
 * and openRoute maps each kind to a web ad page, a Main storyboard scene or an area entry point.
 */
#include "core/app/ViewController.h"

#include "core/app/AppLogging.h"
#include "core/app/HomeEntries.h"
#include "core/app/HomeRoute.h"
#include "core/app/NJHtmlViewController.h"
#include "core/app/VMWebAdViewController.h"
#include "core/login/LoginGate.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/Carousel.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/RJTextImageButton.h"
#include "ui/UIColor+Velmora.h"
#include "ui/VMControlsFactory.h"

#include <QIcon>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace {

using std::chrono::milliseconds;

// These are shared by every home, not held per home: setAdRetryDelays writes them, the constructor
// and every success read the first, and every failure reads the longest.
milliseconds firstAdRetryDelay{3000};
milliseconds longestAdRetryDelay{30000};

const QString adsFailedText = QStringLiteral("未请求到数据，请稍候再试");

// The carousel keeps the proportions of the server's banners.
constexpr int adHeight = Window::Width * 2 / 5;

// An entry button with a 40 × 40 icon, at least 96 pixels tall, with a white background that turns
// to the app's background colour while pressed.
QPushButton *entryButton(const QString &title, const QString &image, QWidget *parent)
{
    auto *button = new QPushButton(QIcon(Images::imageNamed(image)), title, parent);
    button->setIconSize(QSize(40, 40));
    button->setMinimumHeight(96);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(ViewStyle::systemFont(15));
    ViewStyle::FlatLook look{Qt::white, UIColor::textColor()};
    look.pressedBackground = UIColor::backgroundColor();
    ViewStyle::setFlatLook(button, look);
    return button;
}

// Wraps a widget in an action so the bar, which takes actions, can show it; `owner` becomes the
// action's parent.
QWidgetAction *barItemWithView(QWidget *view, QObject *owner)
{
    auto *item = new QWidgetAction(owner);
    item->setDefaultWidget(view);
    return item;
}

} // namespace

ViewController::ViewController(QWidget *parent)
    : Screen(parent)
    , m_adRetry(new QTimer(this))
    , m_adRetryDelay(firstAdRetryDelay)
{
    // Single-shot, so each failure arms exactly one retry, with the wait adsFailed chooses.
    m_adRetry->setSingleShot(true);
    connect(m_adRetry, &QTimer::timeout, this, [this] {
        // Hidden under another screen, it asks again when it is shown.
        if (isVisible())
            loadAd();
    });
}

// A home already built keeps its current wait, capped by the new longest, until a success resets
// it to the new first.
void ViewController::setAdRetryDelays(milliseconds first, milliseconds longest)
{
    firstAdRetryDelay = first;
    longestAdRetryDelay = longest;
}

void ViewController::viewDidLoad()
{
    setTitle(QStringLiteral("首页"));
    setupScene();
    initLeftBarButtonItem();
    initRightBarButtonItem();
    connect(m_adView, &Carousel::imageTapped, this, &ViewController::didSelectAdvertisement);
    // A tap on the placeholder counts as the user's request, so its failure is announced even
    // after an earlier one.
    connect(m_adView, &Carousel::placeholderTapped, this, [this] {
        if (!m_adsLoaded)
            requestAds(true);
    });
    loadAd();
}

void ViewController::viewWillAppear(bool animated)
{
    Screen::viewWillAppear(animated);
    // On the first show viewDidLoad has already asked, and the pending flag turns this second ask
    // away. Later shows recover a retry that was skipped while the home was hidden.
    if (!m_adsLoaded)
        loadAd();
}

void ViewController::setupScene()
{
    ViewStyle::setBackgroundColor(this, UIColor::backgroundColor());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_adView = new Carousel(this);
    m_adView->setObjectName(QStringLiteral("adView"));
    m_adView->setFixedHeight(adHeight);
    m_adView->setPlaceholder(Images::imageNamed(QStringLiteral("ad_placeholder")));
    layout->addWidget(m_adView);

    auto *entries = new QHBoxLayout;
    entries->setContentsMargins(8, 0, 8, 0);
    entries->setSpacing(8);
    m_serviceButton = entryButton(QStringLiteral("使用帮助"), QStringLiteral("home_help"), this);
    m_serviceButton->setObjectName(QStringLiteral("serviceButton"));
    connect(m_serviceButton, &QPushButton::clicked, this, &ViewController::onServiceButtonClick);
    m_moreButton = entryButton(QStringLiteral("更多"), QStringLiteral("home_more"), this);
    m_moreButton->setObjectName(QStringLiteral("moreButton"));
    connect(m_moreButton, &QPushButton::clicked, this, &ViewController::onMoreBtoonClick);
    entries->addWidget(m_serviceButton);
    entries->addWidget(m_moreButton);
    layout->addLayout(entries);
    layout->addStretch(1);
}

void ViewController::initLeftBarButtonItem()
{
    auto *city = new RJTextImageButton;
    city->setObjectName(QStringLiteral("cityButton"));
    city->setFixedSize(80, 44);
    city->setImage(Images::imageNamed(QStringLiteral("home_down")));
    city->setTitle(QStringLiteral("睢宁"));
    city->setTitleColor(Qt::white);
    connect(city, &QAbstractButton::clicked, this, &ViewController::locationAlarm);
    setLeftBarItems({barItemWithView(city, this)});
}

void ViewController::initRightBarButtonItem()
{
    auto *user = new QPushButton;
    user->setObjectName(QStringLiteral("userButton"));
    user->setFixedSize(28, 28);
    user->setFlat(true);
    user->setCursor(Qt::PointingHandCursor);
    ViewStyle::setFlatLook(user, {});
    user->setIcon(QIcon(Images::imageNamed(QStringLiteral("user"))));
    user->setIconSize(QSize(28, 28));
    connect(user, &QPushButton::clicked, this, &ViewController::pushUserProfilePage);
    setRightBarItems({barItemWithView(user, this)});
}

void ViewController::locationAlarm()
{
    AlertController *alert =
        AlertController::alertControllerWithTitle(QStringLiteral("提示"), QStringLiteral("当前只支持睢宁地区"));
    alert->addAction({QStringLiteral("知道了"), AlertActionStyle::Default, {}});
    presentViewController(alert, true);
}

void ViewController::pushUserProfilePage()
{
    // The route carries no memo or car id, since the UserProfile branch of openRoute reads
    // neither.
    if (LoginGate::loggedInOrLogIn(this))
        openRoute({HomeRoute::Kind::UserProfile, {}, {}});
}

void ViewController::onServiceButtonClick()
{
    auto *help = new NJHtmlViewController;
    help->setHtml(QStringLiteral("Help_Velmora.html"));
    // The help page is presented, not pushed, inside its own navigation controller, and its close
    // item dismisses it.
    presentViewController(new NavigationController(help), true);
}

void ViewController::onMoreBtoonClick()
{
    VMControlsFactory::textOnlyHUD(QStringLiteral("新功能即将上线,敬请期待"));
}

void ViewController::loadAd()
{
    // An automatic request: after the first failure, further failures from this path are not
    // announced.
    requestAds(false);
}

void ViewController::requestAds(bool askedByUser)
{
    // A trigger that arrives while a request is in flight is dropped, not queued.
    if (m_adsPending)
        return;
    m_adsPending = true;
    // A new request cancels any armed retry, so the timer cannot start a second request alongside
    // this one.
    m_adRetry->stop();
    helper()->post(
        ServerAddress::client(QStringLiteral("adInfoList")), QJsonObject(),
        [this, askedByUser](const QJsonObject &reply) {
            // Cleared first so that the retry armed by adsFailed, or a later tap, can ask again.
            m_adsPending = false;
            // A refusal, or a reply without a list, is no list of advertisements.
            const QJsonValue data = ServerReply::data(reply);
            if (!ServerReply::succeeded(reply) || !data.isArray()) {
                adsFailed(askedByUser);
                return;
            }
            // Success resets both the failure notice and the backoff, so a later failure is
            // announced again and waits the first delay.
            m_adsLoaded = true;
            m_adFailureShown = false;
            m_adRetryDelay = firstAdRetryDelay;
            m_adArray = data.toArray();
            QStringList images;
            for (const QJsonValue &ad : std::as_const(m_adArray))
                images.append(ad.toObject().value(QStringLiteral("imagePath")).toString());
            m_adView->setImageURLs(images);
        },
        [this, askedByUser](const HttpError &) {
            // A transport error counts as a failure, the same as a refused reply.
            m_adsPending = false;
            adsFailed(askedByUser);
        });
}

void ViewController::adsFailed(bool askedByUser)
{
    // Said once, not at every try the home makes by itself; a tap of the user's is answered.
    if (!m_adFailureShown || askedByUser)
        VMControlsFactory::textOnlyHUD(adsFailedText);
    m_adFailureShown = true;
    // Worked example with first 3000 ms and longest 30000 ms: successive failures wait 3, 6, 12,
    // 24, 30, 30 seconds. The min here also trims a wait that was set before longest was lowered.
    m_adRetry->start(std::min(m_adRetryDelay, longestAdRetryDelay));
    m_adRetryDelay = std::min(m_adRetryDelay * 2, longestAdRetryDelay);
}

void ViewController::didSelectAdvertisement(int index)
{
    if (index < 0 || index >= m_adArray.size())
        return;
    openRoute(HomeRoute::forAdvertisement(m_adArray.at(index).toObject()));
}

void ViewController::openRoute(const HomeRoute &route)
{
    using Kind = HomeRoute::Kind;
    switch (route.kind) {
    case Kind::None:
        return;
    // The route's memo is the HTML text that the web ad page shows.
    case Kind::WebAdvertisement: {
        auto *page = new VMWebAdViewController;
        page->setDisplayAdString(route.memo);
        pushOrDiscard(page);
        return;
    }
    case Kind::CarList:
    case Kind::PurchaseOrder:
    case Kind::PriceEvaluation:
        // These three kinds share one path: their scene identifier, looked up in the Main
        // storyboard.
        openScene(HomeRoute::sceneIdentifier(route.kind));
        return;
    case Kind::CarWash:
        HomeEntries::carWash().open(this);
        return;
    case Kind::BodyRepair:
        HomeEntries::bodyRepair().open(this);
        return;
    case Kind::SellCar:
        HomeEntries::sellCar().open(this);
        return;
    case Kind::CarDetail:
        HomeEntries::carDetail().open(this, {route.carId});
        return;
    case Kind::UserProfile:
        HomeEntries::userProfile().open(this);
        return;
    }
}

void ViewController::openScene(const QString &identifier)
{
    const QString storyboard = QStringLiteral("Main");
    // A missing scene is logged and skipped, so an ad that names an unregistered screen leaves the
    // home as it is.
    if (!Storyboard::hasScene(storyboard, identifier)) {
        qCInfo(lcApp).noquote() << "no scene" << identifier << "in the storyboard" << storyboard;
        return;
    }
    pushOrDiscard(Storyboard::instantiateViewControllerWithIdentifier(storyboard, identifier));
}
