/*
 * Builds the generic paged list screens for the user's order lists and carries out what their rows
 * lead to. makeList and makeQuoteList create a userOperationBaseViewController and set its row
 * height and row tap handler. A tap goes through UserOrderRowFacts::fromRow and
 * UserOrderRowAction::forRow into perform. perform either opens another entry point or starts
 * offerDeposit. The deposit path asks for a payment channel in an alert, then hands a PaymentOrder
 * to the list's checkoutPayment.
 */
#include "usercentre/UserOrderRowActions.h"

#include "core/lists/userOperationBaseViewController.h"
#include "core/login/Config.h"
#include "core/net/ServerAddress.h"
#include "core/payment/CheckoutPayment.h"
#include "core/payment/PaymentFlow.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/NavigationController.h"
#include "ui/VMControlsFactory.h"
#include "usercentre/ProfileMenuEntry.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Maps each endpoint name to a full client address through ServerAddress::client, keeping order
// and count; an empty list gives an empty list.
QStringList addresses(const QStringList &endpoints)
{
    QStringList urls;
    for (const QString &endpoint : endpoints)
        urls.append(ServerAddress::client(endpoint));
    return urls;
}

// Fills the deposit's payment order for the current user and pays it on the chosen channel. WeChat
// gets its own success and failure texts; every other channel gets the deposit texts.
void payDeposit(userOperationBaseViewController *list, const QString &tradeNo, const QString &amount,
                PaymentFlow::Channel channel)
{
    PaymentOrder order;
    order.payType = RJPayTypeCarDeposit;
    order.orderId = tradeNo;
    order.amount = amount;
    order.coins = 0;
    order.productName = u"买车订金"_s;
    // The description is the pay type's number followed by "|0".
    order.productDescription = u"%1|0"_s.arg(int(RJPayTypeCarDeposit));
    order.mobileNo = Config::getUserNo();
    // The list is busy from this tap until the payment app has answered.
    list->checkoutPayment()->pay(order, channel,
                                 channel == PaymentFlow::Channel::WeChat
                                     ? PaymentMessages{u"支付成功！"_s, u"支付未成功，请重试！"_s}
                                     : PaymentMessages{u"支付订金成功"_s, u"支付订金失败，请重试"_s});
}

} // namespace

namespace UserOrderRowActions {

userOperationBaseViewController *makeList(const UserOrderListConfiguration &configuration)
{
    userOperationBaseViewController *list = nullptr;
    // Configurations with extra parameters use the constructor that takes them as a shared JSON
    // object. That constructor takes no tab titles or history endpoints, so those fields are not
    // read in this branch.
    if (configuration.extraParameters.isEmpty()) {
        list = new userOperationBaseViewController(
            configuration.title, configuration.tabTitles, addresses(configuration.endpoints),
            addresses(configuration.historyEndpoints), configuration.reformerClassNames);
    } else {
        list = new userOperationBaseViewController(configuration.title, addresses(configuration.endpoints),
                                                   configuration.reformerClassNames,
                                                   std::make_shared<QJsonObject>(configuration.extraParameters));
    }
    // Copied by value because the configuration is only borrowed for this call. A fixed height
    // above 0 applies to every row, so 60 gives 60 for all; 0 or less uses each row's own
    // cellHeight.
    const double fixedHeight = configuration.fixedRowHeight;
    list->setHeightOfCellBlock(
        [fixedHeight](const ListRow &row, int) { return fixedHeight > 0 ? fixedHeight : row.cellHeight(); });
    // Lists configured with None get no tap handler at all.
    if (configuration.rowAction != UserOrderListConfiguration::RowAction::None) {
        // Everything an action needs comes with the tap: nothing of the profile is held.
        list->setSelectedCell([action = configuration.rowAction](const ListRow &row, NavigationController *,
                                                                 userOperationBaseViewController *shown) {
            // Facts are read from the row at tap time, so the action follows the row's current
            // fields.
            perform(UserOrderRowAction::forRow(action, UserOrderRowFacts::fromRow(row)), shown);
        });
    }
    return list;
}

userOperationBaseViewController *makeUserOrders(const OrderListEntries::UserOrders &orders)
{
    // The menu entry is found by title, so these titles must match the menu's titles exactly; any
    // list other than Consumption is taken as brokerage.
    const QString title =
        orders.list == OrderListEntries::UserOrders::List::Consumption ? u"我的消费订单"_s : u"我的经纪订单"_s;
    // The first menu entry with this title and an order list is used; entries without an order
    // list are skipped.
    for (const ProfileMenuEntry &entry : ProfileMenuEntry::menu()) {
        if (entry.title != title || !entry.orderList)
            continue;
        userOperationBaseViewController *list = makeList(*entry.orderList);
        list->switchType(orders.tab);
        return list;
    }
    // No matching entry yields nullptr.
    return nullptr;
}

userOperationBaseViewController *makeQuoteList(const OrderListEntries::QuoteList &quotes)
{
    auto *list = new userOperationBaseViewController(quotes.title, {quotes.url}, {quotes.reformerClassName},
                                                     std::make_shared<QJsonObject>(quotes.parameters));
    // Quote lists always use each row's own height. A tap chooses a quote only when the row is a
    // quote price and a choice-parameters function was given.
    list->setHeightOfCellBlock([](const ListRow &row, int) { return row.cellHeight(); });
    list->setSelectedCell([choiceUrl = quotes.choiceUrl, choice = quotes.choiceParameters](
                              const ListRow &row, NavigationController *, userOperationBaseViewController *shown) {
        const UserOrderRowFacts quote = UserOrderRowFacts::fromRow(row);
        if (quote.kind == UserOrderRowFacts::Kind::QuotePrice && choice)
            shown->choosePersonalPrice(choice(quote.id), choiceUrl);
    });
    return list;
}

// Only the first endpoint and the first reformer name of the quote-list configuration are used;
// value(0) gives an empty string when either list is empty.
OrderListEntries::QuoteList quoteListOf(const QString &orderId)
{
    const UserOrderListConfiguration quotes = UserOrderListConfiguration::quoteList(orderId);
    // The choice lambda reads the user's number when a quote is chosen, not when the list is
    // built.
    return {
        quotes.title,
        ServerAddress::client(quotes.endpoints.value(0)),
        ServerAddress::client(u"choiceNewQuote"_s),
        quotes.reformerClassNames.value(0),
        quotes.extraParameters,
        [](const QString &quoteId) { return UserOrderRowAction::quoteChoiceParameters(Config::getUserNo(), quoteId); }};
}

void perform(const UserOrderRowAction &action, userOperationBaseViewController *list)
{
    using Kind = UserOrderRowAction::Kind;
    switch (action.kind) {
    case Kind::None:
    // perform ignores QuoteChoice; the handler set in makeQuoteList calls choosePersonalPrice
    // itself.
    case Kind::QuoteChoice:
        return;
    case Kind::CarDetail:
        // The order state is narrowed to int for the car detail's arguments.
        OrderListEntries::carDetail().open(list, {action.carId, action.orderId, int(action.orderState)});
        return;
    case Kind::PublishedCar:
        OrderListEntries::publishedCar().open(list, {action.carId, action.carOrderId});
        return;
    case Kind::QuoteList:
        OrderListEntries::quoteList().open(list, quoteListOf(action.orderId));
        return;
    case Kind::Deposit:
        offerDeposit(list, action.orderId, action.amount);
        return;
    }
}

void offerDeposit(userOperationBaseViewController *list, const QString &tradeNo, const QString &amount)
{
    // A null list, or a payment already in progress, ends here without an alert, so a second tap
    // cannot start a second payment.
    if (!list || list->checkoutPayment()->isBusy())
        return;
    auto *alert = AlertController::alertControllerWithTitle(u"提示"_s, u"请选择支付方式"_s);
    // The alert's buttons may fire after the screen is gone; the QPointer turns that case into a
    // no-op instead of paying through a deleted list.
    const QPointer<userOperationBaseViewController> screen(list);
    // pay(channel) makes one button handler per channel, each holding its own copies of the trade
    // number and amount.
    const auto pay = [screen, tradeNo, amount](PaymentFlow::Channel channel) {
        return [screen, tradeNo, amount, channel] {
            if (screen)
                payDeposit(screen, tradeNo, amount, channel);
        };
    };
    alert->addAction({u"支付宝支付"_s, AlertActionStyle::Default, pay(PaymentFlow::Channel::Alipay)});
    alert->addAction({u"微信支付"_s, AlertActionStyle::Default, pay(PaymentFlow::Channel::WeChat)});
    // Cancel carries no handler, so choosing it pays nothing.
    alert->addAction({u"取消"_s, AlertActionStyle::Default, {}});
    list->presentViewController(alert, true);
}

} // namespace UserOrderRowActions
