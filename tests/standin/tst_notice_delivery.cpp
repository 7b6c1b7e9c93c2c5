#include "standin/DemoMembers.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/StateStore.h"
#include "standin/endpoints/Money.h"
#include "standin/endpoints/PayableOrders.h"
#include "standin/payservice/PayNoticeSender.h"
#include "standin/payservice/PayServices.h"
#include "tests/standin/PayServiceTestOrders.h"
#include "tests/support/DueOrders.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MoneyChecks.h"
#include "tests/support/StandinClient.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString alipayPath = u"/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s;
constexpr std::chrono::milliseconds schedulePause = 60s;

// A loopback HTTP server answering every request with `answer`, counting them.
class FixedAnswer : public QObject
{
public:
    FixedAnswer(const QHostAddress &address, QByteArray answer)
        : m_answer(std::move(answer))
    {
        m_server.listen(address);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    m_request.clear();
                    ++m_received;
                    socket->write(m_answer);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    bool isListening() const { return m_server.isListening(); }
    QString url(const QString &path) const
    {
        return u"http://%1:%2%3"_s.arg(m_server.serverAddress().toString(), QString::number(m_server.serverPort()),
                                       path);
    }
    int received() const { return m_received; }

private:
    QTcpServer m_server;
    QByteArray m_answer;
    QByteArray m_request;
    int m_received = 0;
};

} // namespace

// How the payment services deliver a notice: only to the address it names (a redirect is a
// failed delivery), and a delivery whose outcome cannot be kept waits its turn on the schedule.
// On a state file, so that a full disk is one.
class NoticeDeliveryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<StandinServer> m_server;
    StandinClient client{[this] { return m_server->baseUrl(); }};
    qint64 m_now = 1'000'000'000'000;
    std::unique_ptr<QSignalSpy> m_said;
    // The demo member's before the test.
    qint64 m_coins = 0;
    qint64 m_heldCoins = 0;

    PayServices &services() { return m_server->state().payServices(); }

    // A car wash of the demo member holding 10 coins, paid through Alipay: its order and the
    // trade, whose notice is owed to `notifyUrl` and not sent yet.
    std::pair<QString, QString> payOwingItsNotice(const QString &notifyUrl)
    {
        const QString orderNo = DueOrders::addWashOrder(*m_server, 10);
        const QString payMoney = Money::yuanText(m_server->state().payableOrders().find(orderNo)->amountFen);
        PayServices::Outcome outcome;
        const bool kept = m_server->keepChange([&] {
            outcome = services().pay(
                {{u"service"_s, u"alipay"_s},
                 {u"orderString"_s, PayServiceTestOrders::alipayOrderString(orderNo, payMoney, notifyUrl)},
                 {u"payId"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)}});
        });
        // Not due until the test sends it: nothing else (the sends taken up at start) gets to it first.
        --m_now;
        return {orderNo, kept && outcome.payment ? outcome.payment->tradeNo : QString()};
    }

    // The notice owed is due now, and taken up.
    void sendTheOwedNotice()
    {
        ++m_now;
        m_server->payNotices().sendDue();
    }

    // Where the money is: the order paid once, by `tradeNo`, at what was due, its coins spent once.
    void checkPaidOnce(const QString &orderNo, const QString &tradeNo, int noticed)
    {
        DemoState &state = m_server->state();
        QCOMPARE(state.members().coins(DueOrders::member), m_coins - 10);
        QCOMPARE(state.members().heldCoins(DueOrders::member), m_heldCoins);
        MoneyChecks::check(*m_server, orderNo, alipayPath, noticed, true, tradeNo,
                           state.payableOrders().find(orderNo)->paidFen);
        QCOMPARE(services().payment(tradeNo)->amountFen, state.payableOrders().find(orderNo)->paidFen);
        QVERIFY(state.payableOrders().find(orderNo)->paidFen > 0);
    }

    int heard(const QString &text) const
    {
        int count = 0;
        for (const QList<QVariant> &line : std::as_const(*m_said))
            count += line.constFirst().toString().contains(text) ? 1 : 0;
        return count;
    }

    bool waitToHear(const QString &text, int times = 1)
    {
        return QTest::qWaitFor([&] { return heard(text) >= times; }, 30000);
    }

    // The sender's timer, or a moved clock, asks it for what is due now.
    void lookForDueNotices() { m_server->payNotices().sendDue(); }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        m_server =
            std::make_unique<StandinServer>(QStringLiteral(VELMORA_STANDIN_DATA), m_folder->filePath(u"standin.db"_s));
        QVERIFY(m_server->start() != 0);
        m_server->setRecording(true);
        PayServiceTestOrders::giveKeys(*m_server);
        m_now = 1'000'000'000'000;
        services().setClock([this] { return m_now; });
        m_server->payNotices().setSchedule({schedulePause});
        m_said = std::make_unique<QSignalSpy>(m_server.get(), &StandinServer::said);
        m_coins = m_server->state().members().coins(DueOrders::member);
        m_heldCoins = m_server->state().members().heldCoins(DueOrders::member);
    }

    void cleanup()
    {
        m_said.reset();
        m_server.reset();
    }

    // A notify address on this machine that redirects elsewhere: the notice never goes there, is
    // named on the console as not acknowledged, and is sent again at its time, to the same address.
    void aRedirectIsAFailedDelivery()
    {
        FixedAnswer elsewhere(QHostAddress(u"127.0.0.2"_s), "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nsuccess");
        if (!elsewhere.isListening())
            QSKIP("127.0.0.2 cannot be listened on here");
        const QByteArray redirect = "HTTP/1.1 307 Temporary Redirect\r\nLocation: "
            + elsewhere.url(u"/notify"_s).toUtf8() + "\r\nContent-Length: 0\r\n\r\n";
        FixedAnswer redirecting(QHostAddress::LocalHost, redirect);
        QVERIFY(redirecting.isListening());
        const auto [orderNo, tradeNo] = payOwingItsNotice(redirecting.url(u"/notify"_s));
        QVERIFY(!tradeNo.isEmpty());

        sendTheOwedNotice();
        QVERIFY(waitToHear(u"redirected it to %1 with HTTP 307, which is not followed); it is sent again in 60 s"_s.arg(
            elsewhere.url(u"/notify"_s))));
        QCOMPARE(redirecting.received(), 1);
        QCOMPARE(services().notice(tradeNo)->nextAt, m_now + schedulePause.count());
        QTRY_COMPARE(m_server->payNotices().inFlight(), 0);
        lookForDueNotices();
        QCOMPARE(m_server->payNotices().inFlight(), 0);
        QCOMPARE(redirecting.received(), 1);

        m_now += schedulePause.count();
        lookForDueNotices();
        QVERIFY(waitToHear(u"which is not followed"_s, 2));
        QCOMPARE(redirecting.received(), 2);
        QCOMPARE(elsewhere.received(), 0);
        QCOMPARE(services().notice(tradeNo)->state, ServiceNotice::State::Owed);
        // The business asks the services where the order stands: paid once, by that payment.
        const QJsonObject state =
            client.post(u"orderPayState"_s, {{u"mobileNo"_s, DueOrders::member}, {u"orderNo"_s, orderNo}});
        QCOMPARE(state.value(u"data"_s).toObject().value(u"payState"_s).toInt(), 1);
        checkPaidOnce(orderNo, tradeNo, 0);
    }

    // The disk is full when the notice comes: the business cannot keep what it applies (it
    // answers "fail"), or the services cannot keep that it was acknowledged. Either way the
    // notice waits for its next time, said once, and once there is room the order is paid once.
    void aDeliveryWhoseOutcomeCannotBeKeptWaitsItsTurn_data()
    {
        QTest::addColumn<bool>("appliedBefore");
        QTest::newRow("the business cannot keep it") << false;
        QTest::newRow("the services cannot keep its acknowledgement") << true;
    }

    void aDeliveryWhoseOutcomeCannotBeKeptWaitsItsTurn()
    {
        QFETCH(bool, appliedBefore);
        const auto [orderNo, tradeNo] = payOwingItsNotice(m_server->url(alipayPath));
        QVERIFY(!tradeNo.isEmpty());
        if (appliedBefore) {
            // The business applies what the services took when it is asked where the order stands.
            const QJsonObject state =
                client.post(u"orderPayState"_s, {{u"mobileNo"_s, DueOrders::member}, {u"orderNo"_s, orderNo}});
            QCOMPARE(state.value(u"data"_s).toObject().value(u"payState"_s).toInt(), 1);
        }
        const QString unkept = appliedBefore
            ? u"was acknowledged, but that could not be kept; it is sent again in 60 s"_s
            : u"was not acknowledged (it answered \"fail\"); it is sent again in 60 s"_s;
        {
            // Nothing of the journal is left to grow into.
            QTRY_VERIFY(m_server->state().store().checkpoint());
            QCOMPARE(QFileInfo(m_folder->filePath(u"standin.db-wal"_s)).size(), 0);
            const FileSizeLimit full(1);
            QVERIFY(full.isSet());
            sendTheOwedNotice();
            QVERIFY(waitToHear(unkept));
            QTRY_COMPARE(m_server->payNotices().inFlight(), 0);
            // However often it looks, nothing goes before the notice's next time.
            for (int look = 0; look < 3; ++look) {
                lookForDueNotices();
                QCOMPARE(m_server->payNotices().inFlight(), 0);
            }
            QCoreApplication::processEvents();
            QCOMPARE(m_server->requests(alipayPath).size(), 1);
            QCOMPARE(heard(u"sent the Alipay notice of trade %1"_s.arg(tradeNo)), 1);
            QCOMPARE(heard(unkept), 1);
        }
        // Room again, but not its time yet.
        lookForDueNotices();
        QCOMPARE(m_server->payNotices().inFlight(), 0);
        QCOMPARE(m_server->requests(alipayPath).size(), 1);

        m_now += schedulePause.count();
        lookForDueNotices();
        QTRY_COMPARE(services().notice(tradeNo)->state, ServiceNotice::State::Acknowledged);
        QCOMPARE(heard(u"notice of trade %1 (order %2) was acknowledged"_s.arg(tradeNo, orderNo)),
                 appliedBefore ? 2 : 1);
        checkPaidOnce(orderNo, tradeNo, 2);
    }
};

VELMORA_LOGIC_TEST_MAIN(NoticeDeliveryTest)
#include "tst_notice_delivery.moc"
