#pragma once

#include "tests/support/NetworkBetween.h"
#include "tests/support/WarningsHeard.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <chrono>
#include <utility>

class StandinServer;

// A payment whose asks of the payment services meet no judgement, brought about between the app
// and the in-process stand-in: the first ask is taken and its answer held past the app's
// time-out, and the asks after it meet a busy server (503 with its envelope, or that envelope at
// 200 as a server of the last version said it), a 500 without an envelope or a refused
// connection; or the first ask's change could not be kept (the services' store takes no change).
// While it lives the payment apps reach the services through a NetworkBetween; its end puts
// back the way, the time-out and the store.
//
//     UnjudgedAsks asks(server, meets);
//     asks.firstAsk();               // just before the sheet is paid
//     ... the app says "支付结果确认中"
//     asks.meet(orderNo);            // what the case says has met an ask
//     ... nothing more said meanwhile
//     asks.clear();                  // the services judge the next ask
class UnjudgedAsks
{
public:
    enum class Meets { Busy, BusyAt200, ServerError, Refused, NotKept };
    // Each, with its row name.
    static const std::pair<Meets, const char *> all[5];
    // The column "meets" of a test's data, a row for each, named as in `all`.
    static void addRows();

    UnjudgedAsks(StandinServer &server, Meets meets);
    ~UnjudgedAsks();
    UnjudgedAsks(const UnjudgedAsks &) = delete;
    UnjudgedAsks &operator=(const UnjudgedAsks &) = delete;

    // Before the payment is asked: its first ask's answer held past a short time-out, or its
    // change not kept from now on, or, given `afterPath`, from when that ask (the one before the
    // sheet) has been answered.
    void firstAsk(const QString &afterPath = QString());
    // Once the app has said the payment is being confirmed: the first ask took the order's
    // payment (nothing, when not kept), and the asks after it meet what the case says until one
    // has (a test checks with QTest::currentTestFailed()).
    void meet(const QString &orderNo);
    // The way is clear again: the next ask is judged.
    void clear();

private:
    StandinServer &m_server;
    Meets m_meets;
    NetworkBetween m_network;
    WarningsHeard m_refused;
    std::chrono::milliseconds m_timeout;
    QObject m_watch;
};

Q_DECLARE_METATYPE(UnjudgedAsks::Meets)
