/*
 * Checks how service URLs are built. Client endpoints hang under a main server base and the price
 * lookup under a separate valuation base. Both default to a local demo server and are overridden
 * by the `VELMORA_SERVER` and `VELMORA_VALUATION_SERVER` environment variables, which are read on
 * each call.
 */
#include "core/net/ServerAddress.h"
#include "tests/support/TestSupport.h"

using namespace Qt::StringLiterals;

class ServerAddressTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test so an override cannot leak into the next test.
    void cleanup()
    {
        qunsetenv("VELMORA_SERVER");
        qunsetenv("VELMORA_VALUATION_SERVER");
    }

    void defaultsToTheLocalDemoServer()
    {
        // Cleared again here in case the shell running the tests set them.
        qunsetenv("VELMORA_SERVER");
        qunsetenv("VELMORA_VALUATION_SERVER");
        QCOMPARE(ServerAddress::client(u"adInfoList"_s), u"http://127.0.0.1:8080/Tarvoni/rs/client/adInfoList"_s);
        QCOMPARE(ServerAddress::weChatPrepayOrder(),
                 u"http://127.0.0.1:8080/Tarvoni/rs/mallWeiXinService/getMallWeixinPayOrder"_s);
        QCOMPARE(ServerAddress::alipayNotify(),
                 u"http://127.0.0.1:8080/Tarvoni/rs/mallAlipayService/mallAlipayCallback"_s);
        QCOMPARE(ServerAddress::usedCarPrice(), u"http://127.0.0.1:8080/service/getUsedCarPrice"_s);
    }

    void followsTheEnvironment()
    {
        // The trailing slash on this base still yields a single slash before the path.
        qputenv("VELMORA_SERVER", "http://cars.example:8080/");
        qputenv("VELMORA_VALUATION_SERVER", "http://value.example");
        QCOMPARE(ServerAddress::client(u"login"_s), u"http://cars.example:8080/Tarvoni/rs/client/login"_s);
        QCOMPARE(ServerAddress::valuationBase(), u"http://value.example"_s);
        // The used-car price follows the valuation base, not the main server.
        QCOMPARE(ServerAddress::usedCarPrice(), u"http://value.example/service/getUsedCarPrice"_s);
    }
};

VELMORA_LOGIC_TEST_MAIN(ServerAddressTest)
#include "tst_server_address.moc"
