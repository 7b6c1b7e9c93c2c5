#pragma once

#include <QString>

// Every address the app asks for, built from the bases in the environment, so that
// no caller writes a host or a path of its own.
class ServerAddress
{
public:
    // <server>/Tarvoni/rs/client/<endpoint>
    static QString client(const QString &endpoint);
    static QString weChatPrepayOrder();
    // Handed to Alipay as the notification address; the app never requests it.
    static QString alipayNotify();
    static QString valuationBase();
    static QString usedCarPrice();
};
