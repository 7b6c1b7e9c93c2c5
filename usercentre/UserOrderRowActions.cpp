#include "usercentre/UserOrderRowActions.h"

#include "core/app/OrderListEntries.h"
#include "core/login/Config.h"
#include "core/net/ServerAddress.h"
#include "core/payment/PaymentFlow.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/NavigationController.h"
#include "ui/VMControlsFactory.h"

using namespace Qt::StringLiterals;

namespace {

const QString depositFlowName = u"depositPayment"_s;

// The list's one deposit payment: it is the payment manager's delegate while the list
// lives, and its outcome is told in the words of the channel that paid.
PaymentFlow *depositFlow(Screen *list)
{
    if (auto *flow = list->findChild<PaymentFlow *>(depositFlowName, Qt::FindDirectChildrenOnly))
        return flow;
    auto *flow = new PaymentFlow(list);
    flow->setObjectName(depositFlowName);
    QObject::connect(flow, &PaymentFlow::paid, list, [list, flow] {
        VMControlsFactory::textOnlyHUD(flow->channel() == PaymentFlow::Channel::Alipay ? u"支付订金成功"_s
                                                                                       : u"支付成功！"_s);
        if (NavigationController *stack = list->navigationController())
            stack->popToRootViewControllerAnimated(true);
    });
    const auto unpaid = [flow] {
        VMControlsFactory::textOnlyHUD(flow->channel() == PaymentFlow::Channel::Alipay ? u"支付订金失败，请重试"_s
                                                                                       : u"支付未成功，请重试！"_s);
    };
    QObject::connect(flow, &PaymentFlow::failed, list, unpaid);
    QObject::connect(flow, &PaymentFlow::cancelled, list, unpaid);
    return flow;
}

void payDeposit(Screen *list, const QString &tradeNo, const QString &amount, PaymentFlow::Channel channel)
{
    PaymentOrder order;
    order.payType = RJPayTypeCarDeposit;
    order.orderId = tradeNo;
    order.amount = amount;
    order.coins = 0;
    order.productName = u"买车订金"_s;
    order.productDescription = u"%1|0"_s.arg(int(RJPayTypeCarDeposit));
    order.mobileNo = Config::getUserNo();
    depositFlow(list)->pay(order, channel);
}

} // namespace

namespace UserOrderRowActions {

OrderListEntries::QuoteList quoteListOf(const QString &orderId)
{
    const UserOrderListConfiguration quotes = UserOrderListConfiguration::quoteList(orderId);
    return {quotes.title,
            ServerAddress::client(quotes.endpoints.value(0)),
            ServerAddress::client(u"choiceNewQuote"_s),
            quotes.reformerClassNames.value(0),
            quotes.extraParameters,
            [](const QString &quoteId) { return UserOrderRowAction::quoteChoiceParameters(Config::getUserNo(), quoteId); }};
}

bool perform(const UserOrderRowAction &action, Screen *list)
{
    using Kind = UserOrderRowAction::Kind;
    switch (action.kind) {
    case Kind::None:
    case Kind::QuoteChoice:
        return false;
    case Kind::CarDetail:
        return OrderListEntries::carDetail().open(list, {action.carId, action.orderId, int(action.orderState)});
    case Kind::PublishedCar:
        return OrderListEntries::publishedCar().open(list, {action.carId, action.carOrderId});
    case Kind::QuoteList:
        return OrderListEntries::quoteList().open(list, quoteListOf(action.orderId));
    case Kind::Deposit:
        offerDeposit(list, action.orderId, action.amount);
        return true;
    }
    return false;
}

void offerDeposit(Screen *list, const QString &tradeNo, const QString &amount)
{
    if (!list)
        return;
    auto *alert = AlertController::alertControllerWithTitle(u"提示"_s, u"请选择支付方式"_s);
    const QPointer<Screen> screen(list);
    alert->addAction({u"支付宝支付"_s, AlertActionStyle::Default, [screen, tradeNo, amount] {
                          if (screen)
                              payDeposit(screen, tradeNo, amount, PaymentFlow::Channel::Alipay);
                      }});
    alert->addAction({u"微信支付"_s, AlertActionStyle::Default, [screen, tradeNo, amount] {
                          if (screen)
                              payDeposit(screen, tradeNo, amount, PaymentFlow::Channel::WeChat);
                      }});
    alert->addAction({u"取消"_s, AlertActionStyle::Default, {}});
    list->presentViewController(alert, true);
}

} // namespace UserOrderRowActions
