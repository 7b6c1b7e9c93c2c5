/*
 * Builds the login screen: a card with mobile number, SMS code and referrer rows, a code button in
 * the first row and a login button below. Requesting a code posts sendRegCode and, on success,
 * starts a timer-driven countdown kept in the button's own title, during which the button ignores
 * touches. Logging in posts login. On success the code goes to the secret store, and once it is
 * kept the number and logged-in flag are saved, push ids are sent, the success block runs and the
 * screen pops. Two busy guards keep each request from being sent twice at once.
 */
#include "core/login/loginViewController.h"

#include "core/app/Utils.h"
#include "core/login/Config.h"
#include "core/login/PushIdSender.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/ViewStyle.h"
#include "platform/widgets/Window.h"
#include "ui/ListRowCard.h"
#include "ui/UIColor+Velmora.h"
#include "ui/UINavigationController+popToSpecificController.h"
#include "ui/VMControlsFactory.h"
#include "ui/VMTextField.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// Also the marker restTimeOfGetValidateCode compares against to tell the idle button from a
// running countdown, so the title and the countdown logic change together.
const QString codeButtonTitle = QStringLiteral("获取验证码");
// Its length is the offset where the countdown reads the seconds back out of the title.
const QString countdownPrefix = QStringLiteral("剩余 ");
const QString loginFailed = QStringLiteral("登录不成功，请稍候再试");
const QString codeFailed = QStringLiteral("获取验证码不成功，请稍候再试");

constexpr int rowHeight = 50;
constexpr int cardTop = 20;
constexpr int mobileNoLength = 11;

QLabel *rowTitle(const QString &text, int row, QWidget *card)
{
    auto *label = new QLabel(text, card);
    QFont font = QApplication::font();
    font.setPixelSize(15);
    label->setFont(font);
    ViewStyle::setTextColor(label, UIColor::textColor());
    // Titles sit at x 16 and are 60 px wide, so fields start at x 76; row 2 begins at y 100.
    label->setGeometry(16, row * rowHeight, 60, rowHeight);
    return label;
}

} // namespace

loginViewController::loginViewController(QWidget *parent)
    : Screen(parent)
{
}

void loginViewController::viewDidLoad()
{
    setTitle(QStringLiteral("登陆"));
    setupLayout();
    const QString stored = Config::getUserNo();
    // Only a number that was actually stored fills the field; a null result leaves the field empty
    // and its placeholder visible.
    if (!stored.isNull())
        m_mobileNoTextField->setText(stored);
}

void loginViewController::setupLayout()
{
    ViewStyle::setBackgroundColor(this, UIColor::backgroundColor());
    QWidget *card = VMControlsFactory::backGroundViewWithRowHeight(rowHeight, 3, {});
    card->setParent(this);
    card->move(8, cardTop);
    ListRowCard::keepInsideScreen(card);
    // The card's width after keepInsideScreen sizes the fields and places the code button. For
    // example, with a width of 304 the number field is 304-76-112 = 116 px and the other fields
    // are 216 px wide.
    const int visibleWidth = card->width();
    const QFont fieldFont = [] {
        QFont font = QApplication::font();
        font.setPixelSize(15);
        return font;
    }();
    const auto field = [&](int row, int width, const QString &placeholder, const QString &name) {
        // Each field is inset 5 px above and below within its 50 px row, so it is 40 px tall.
        auto *f = new VMTextField(QRect(76, row * rowHeight + 5, width, rowHeight - 10), card);
        f->setObjectName(name);
        f->setPlaceholderText(placeholder);
        f->setFont(fieldFont);
        return f;
    };
    rowTitle(QStringLiteral("手机号"), 0, card);
    rowTitle(QStringLiteral("验证码"), 1, card);
    rowTitle(QStringLiteral("推荐人"), 2, card);
    m_mobileNoTextField =
        field(0, visibleWidth - 76 - 112, QStringLiteral("请输入手机号码"), QStringLiteral("mobileNoTextField"));
    m_mobileNoTextField->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // A mobile number has 11 digits: neither typing nor the number kept from the last login goes past them.
    m_mobileNoTextField->setMaxLength(mobileNoLength);
    m_validateCodeTextField =
        field(1, visibleWidth - 76 - 12, QStringLiteral("请输入验证码"), QStringLiteral("validateCodeTextField"));
    m_validateCodeTextField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_recommendUserTextField = field(2, visibleWidth - 76 - 12, QStringLiteral("推荐人手机号（选填）"),
                                     QStringLiteral("recommendUserTextField"));

    m_getValidateCodeButton = new QPushButton(codeButtonTitle, card);
    m_getValidateCodeButton->setObjectName(QStringLiteral("getValidateCodeButton"));
    // The button starts 112 px from the card's right edge and is 100 px wide, leaving 12 px of
    // margin. At y 10 and 30 px tall, it is centred in row 0.
    m_getValidateCodeButton->setGeometry(visibleWidth - 112, 10, 100, rowHeight - 20);
    m_getValidateCodeButton->setCursor(Qt::PointingHandCursor);
    m_getValidateCodeButton->setFont(ViewStyle::systemFont(13));
    ViewStyle::FlatLook codeLook{Qt::transparent, UIColor::navigationbarColor(), UIColor::navigationbarColor()};
    codeLook.cornerRadius = 4;
    ViewStyle::setFlatLook(m_getValidateCodeButton, codeLook);
    connect(m_getValidateCodeButton, &QPushButton::clicked, this, &loginViewController::getValidateCodeAction);

    m_loginButton = VMControlsFactory::confirmButtonWithTitle(QStringLiteral("登录"));
    m_loginButton->setParent(this);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    // The login button's top is 20 + 150 + 30 = 200, 30 px below the card's third row.
    m_loginButton->setGeometry(20, cardTop + 3 * rowHeight + 30, Window::Width - 40, 44);
    // Made apart from the screen, the card and the button show once they are placed.
    card->show();
    m_loginButton->show();
    connect(m_loginButton, &QPushButton::clicked, this, &loginViewController::loginAction);
}

QTimer *loginViewController::timer()
{
    // Created lazily, and deleted when the countdown ends. A non-null m_timer therefore means a
    // countdown is running, which getValidateCodeAction checks.
    if (!m_timer) {
        m_timer = new QTimer(this);
        // The interval is read only here, so setCountdownTickInterval has to be called before the
        // first countdown starts.
        m_timer->setInterval(m_tickInterval);
        connect(m_timer, &QTimer::timeout, this, &loginViewController::restTimeOfGetValidateCode);
    }
    return m_timer;
}

void loginViewController::setCodeButtonTakesTouches(bool takes)
{
    // The button keeps its look while it counts down; it only stops answering.
    m_getValidateCodeButton->setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
    m_getValidateCodeButton->setFocusPolicy(takes ? Qt::StrongFocus : Qt::NoFocus);
}

void loginViewController::getValidateCodeAction()
{
    const QString mobileNo = m_mobileNoTextField->text();
    if (mobileNo.isEmpty()) {
        VMControlsFactory::textOnlyHUD(QStringLiteral("请输入手机号码"));
        return;
    }
    if (!Utils::isValidTel(mobileNo)) {
        VMControlsFactory::textOnlyHUD(QStringLiteral("手机号码格式不正确"));
        return;
    }
    // A request already in flight, or a countdown still running, ignores the tap without any
    // message.
    if (m_codeBusy.isBusy() || m_timer)
        return;
    const BusyGuard::Token busy = m_codeBusy.begin(view(), {m_getValidateCodeButton});
    helper()->post(
        ServerAddress::client(QStringLiteral("sendRegCode")), {{QStringLiteral("mobileNo"), mobileNo}},
        [this, busy](const QJsonObject &reply) {
            m_codeBusy.end();
            if (!ServerReply::succeeded(reply)) {
                VMControlsFactory::textOnlyHUD(codeFailed);
                return;
            }
            // Ticks once at once, so the title changes right away rather than one interval later.
            setCodeButtonTakesTouches(false);
            timer()->start();
            restTimeOfGetValidateCode();
        },
        [this, busy](const HttpError &) {
            m_codeBusy.end();
            VMControlsFactory::textOnlyHUD(codeFailed);
        });
}

void loginViewController::restTimeOfGetValidateCode()
{
    const QString title = m_getValidateCodeButton->text();
    if (title == codeButtonTitle) {
        // First tick: with countdownSeconds 60 the title becomes the prefix plus 59.
        m_getValidateCodeButton->setText(countdownPrefix + QStringLiteral("%1 秒").arg(countdownSeconds - 1));
        return;
    }
    // The seconds left stand right after "剩余 ".
    const int left = title.mid(countdownPrefix.size(), 2).trimmed().toInt();
    // From 59 the title steps down to 0, and the tick after 0 restores the idle title. That makes
    // 60 timer intervals after the immediate first tick.
    if (left >= 1) {
        m_getValidateCodeButton->setText(countdownPrefix + QStringLiteral("%1 秒").arg(left - 1));
        return;
    }
    m_getValidateCodeButton->setText(codeButtonTitle);
    setCodeButtonTakesTouches(true);
    // Clearing m_timer is what lets the next code request through the guard in
    // getValidateCodeAction.
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
}

void loginViewController::loginAction()
{
    if (m_loginBusy.isBusy())
        return;
    const BusyGuard::Token busy = m_loginBusy.begin(view(), {m_loginButton});
    // What is stored on success is what the server accepted, whatever is typed meanwhile.
    const QString mobileNo = m_mobileNoTextField->text();
    // The code typed is sent as pw and, on success, becomes the stored pin code.
    const QString code = m_validateCodeTextField->text();
    helper()->post(
        ServerAddress::client(QStringLiteral("login")),
        {{QStringLiteral("mobileNo"), mobileNo}, {QStringLiteral("pw"), code}},
        [this, busy, mobileNo, code](const QJsonObject &reply) {
            // A success pops the screen; until then a second tap must not log in again.
            if (ServerReply::succeeded(reply)) {
                loginSucceeded(mobileNo, code);
                return;
            }
            // Only failures release the guard, so the user can try again; a success keeps the
            // button blocked until the screen pops.
            m_loginBusy.end();
            VMControlsFactory::textOnlyHUD(loginFailed);
        },
        [this, busy](const HttpError &) {
            m_loginBusy.end();
            VMControlsFactory::textOnlyHUD(loginFailed);
        });
}

void loginViewController::loginSucceeded(const QString &mobileNo, const QString &code)
{
    // The secret service may take its time over the code, and nothing waits for it here: the
    // login goes on when the code is kept. It counts even if the user has left this screen
    // meanwhile, but then nothing more runs into the screen.
    QPointer<loginViewController> self(this);
    // The number and the logged-in flag are written only after the secret store has kept the code.
    // The logged-in state is therefore never set without its code having been saved.
    Config::saveUserPinCode(code, [self, mobileNo] {
        Config::saveUserNo(mobileNo);
        Config::saveUserLoinState(true);
        PushIdSender::shared().getPushParam();
        if (!self)
            return;
        // The block is copied before it is called, so the call stays valid even if the block
        // deletes this screen. self is checked again afterwards for the same reason.
        if (const std::function<void()> block = self->m_loginSuccessBlock)
            block();
        if (self)
            self->popSelf();
    });
}

void loginViewController::popSelf()
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // If the screen is still on top it pops with animation; otherwise it is removed from beneath
    // whatever the block pushed.
    if (nav->topViewController() == this) {
        nav->popViewControllerAnimated(true);
        return;
    }
    // The callback has pushed a screen of its own: this one leaves from beneath it.
    removeFromStack(nav, this);
}

void loginViewController::getPushParam()
{
    // Delegates to the app-wide sender, so the request outlives this screen.
    PushIdSender::shared().getPushParam();
}

void loginViewController::mouseReleaseEvent(QMouseEvent *event)
{
    // A touch that ends outside the fields puts the keyboard away.
    Screen::mouseReleaseEvent(event);
    // Focus is cleared only when the focused widget lies inside this screen, which leaves other
    // windows' focus alone.
    if (QWidget *focused = focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
}
