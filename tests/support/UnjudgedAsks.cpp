#include "tests/support/UnjudgedAsks.h"

#include "platform/base/PayServiceClient.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/StateStore.h"
#include "standin/payservice/PayServices.h"
#include "tests/support/PaymentTestSettings.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString payPath = u"/payservice/pay"_s;

bool keepNothing(StandinServer &server, bool nothing)
{
    return server.state().store().run(nothing ? u"PRAGMA query_only = 1"_s : u"PRAGMA query_only = 0"_s);
}

} // namespace

const std::pair<UnjudgedAsks::Meets, const char *> UnjudgedAsks::all[5] = {
    {Meets::Busy, "taken late, then 503 busy"},   {Meets::BusyAt200, "taken late, then busy at 200"},
    {Meets::ServerError, "taken late, then 500"}, {Meets::Refused, "taken late, then refused"},
    {Meets::NotKept, "first not kept"},
};

void UnjudgedAsks::addRows()
{
    QTest::addColumn<Meets>("meets");
    for (const auto &[meets, name] : all)
        QTest::newRow(name) << meets;
}

// m_refused counts only messages that contain both the pay path and "Connection refused".
UnjudgedAsks::UnjudgedAsks(StandinServer &server, Meets meets)
    : m_server(server)
    , m_meets(meets)
    , m_network(server.port())
    , m_refused({payPath, u"Connection refused"_s})
    , m_timeout(PayServiceClient::replyTimeout())
{
    PaymentTestSettings::setPayServiceUrl(m_network.baseUrl());
}

UnjudgedAsks::~UnjudgedAsks()
{
    keepNothing(m_server, false);
    PayServiceClient::setReplyTimeout(m_timeout);
    m_server.releaseReplies(payPath);
    PaymentTestSettings::setPayServiceUrl(m_server.baseUrl());
}

void UnjudgedAsks::firstAsk(const QString &afterPath)
{
    // For every late case: a 200 ms time-out with held replies makes the app give up on an ask the
    // server has already taken.
    if (m_meets != Meets::NotKept) {
        PayServiceClient::setReplyTimeout(std::chrono::milliseconds(200));
        m_server.holdReplies(payPath);
        return;
    }
    // No afterPath: changes are refused from the very next ask.
    if (afterPath.isEmpty()) {
        QVERIFY(keepNothing(m_server, true));
        return;
    }
    // The store turns read-only only once the server has received afterPath. The connection hangs
    // on m_watch, so it ends with this object.
    QObject::connect(&m_server, &StandinServer::requestReceived, &m_watch, [this, afterPath](const QString &path) {
        if (path == afterPath)
            keepNothing(m_server, true);
    });
}

void UnjudgedAsks::meet(const QString &orderNo)
{
    PayServices &services = m_server.state().payServices();
    if (m_meets == Meets::NotKept) {
        // Not kept: the order must show no payment, and the store then takes changes again.
        QVERIFY(services.paymentsOf(orderNo).isEmpty());
        QVERIFY(keepNothing(m_server, false));
        return;
    }
    // Waits up to 30 s for the held first reply, then checks that it recorded exactly one payment.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.heldReplyCount(payPath) > 0, 30000);
    QCOMPARE(services.paymentsOf(orderNo).size(), 1);
    // The asks from now on wait as long as the app's do, however loaded the machine.
    PayServiceClient::setReplyTimeout(m_timeout);
    switch (m_meets) {
    case Meets::Busy:
        m_network.setAnswers(NetworkBetween::Answers::Busy);
        break;
    case Meets::BusyAt200:
        m_network.setAnswers(NetworkBetween::Answers::BusyAt200);
        break;
    case Meets::ServerError:
        m_network.setAnswers(NetworkBetween::Answers::Failed);
        break;
    case Meets::Refused:
        m_network.setDown(true);
        break;
    case Meets::NotKept:
        break;
    }
    // Released only after the way is spoiled, so each later ask meets the chosen failure. The wait
    // then ends on the first refused message or spoiled answer.
    m_server.releaseReplies(payPath);
    QTRY_VERIFY_WITH_TIMEOUT((m_meets == Meets::Refused ? m_refused.count() : m_network.spoiledAnswers()) > 0, 30000);
}

void UnjudgedAsks::clear()
{
    m_network.setAnswers(NetworkBetween::Answers::Passed);
    m_network.setDown(false);
}
