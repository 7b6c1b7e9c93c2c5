/*
 * Joins the environment's bases with fixed paths, adding no slash of its own. For example,
 * client("login") is the server base followed by "/Tarvoni/rs/client/login", and usedCarPrice()
 * sits under the separate valuation server.
 */
#include "core/net/ServerAddress.h"

#include "core/app/AppEnvironment.h"

QString ServerAddress::client(const QString &endpoint)
{
    return AppEnvironment::serverBase() + QStringLiteral("/Tarvoni/rs/client/") + endpoint;
}

QString ServerAddress::weChatPrepayOrder()
{
    return AppEnvironment::serverBase() + QStringLiteral("/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder");
}

QString ServerAddress::alipayNotify()
{
    return AppEnvironment::serverBase() + QStringLiteral("/Tarvoni/rs/mallAlipayService/mallAlipayCallback");
}

QString ServerAddress::valuationBase()
{
    return AppEnvironment::valuationServer();
}

QString ServerAddress::usedCarPrice()
{
    return valuationBase() + QStringLiteral("/service/getUsedCarPrice");
}
