/*
 * Checks the process-wide location helper over four cases that must run in order. It starts at a
 * fixed default coordinate. Empty updates and failures leave it unchanged while its service keeps
 * running. The first real fix is stored as six-decimal strings and stops the service, and any
 * later update is ignored. The cases feed the helper's service by hand through deliverUpdate and
 * deliverFailure.
 */
#include "core/app/VMLocationHelper.h"
#include "platform/base/LocationService.h"
#include "tests/support/TestSupport.h"

using namespace Qt::StringLiterals;

// The helper is one per process and never forgets a fix: the cases run in order.
class LocationHelperTest : public QObject
{
    Q_OBJECT

private:
    // Taken once when the test object is built, so every case uses the same instance and sees what
    // earlier cases left in it.
    VMLocationHelper *helper = VMLocationHelper::sharedHelper();

private slots:
    void startsAtTheDefaultPosition()
    {
        QCOMPARE(VMLocationHelper::sharedHelper(), helper);
        QCOMPARE(helper->locationLat(), u"33.88829"_s);
        QCOMPARE(helper->locationLon(), u"117.997566"_s);
    }

    void updatesWithoutAFixAndFailuresChangeNothing()
    {
        helper->getLocationData();
        QVERIFY(helper->locService()->isRunning());
        // An update with no coordinate is not a fix: the values stay the same and the service
        // keeps waiting.
        helper->locService()->deliverUpdate(std::nullopt);
        helper->locService()->deliverFailure(u"denied"_s);
        QVERIFY(helper->locService()->isRunning());
        QCOMPARE(helper->locationLat(), u"33.88829"_s);
        QCOMPARE(helper->locationLon(), u"117.997566"_s);
    }

    void aFixIsKeptWithSixDecimalsAndStopsTheService()
    {
        // 31.5 is stored as "31.500000": always six fixed decimals, with trailing zeros kept.
        helper->locService()->deliverUpdate(LocationCoordinate{31.5, 120.25});
        QCOMPARE(helper->locationLat(), u"31.500000"_s);
        QCOMPARE(helper->locationLon(), u"120.250000"_s);
        QVERIFY(!helper->locService()->isRunning());
    }

    void laterUpdatesChangeNothing()
    {
        helper->locService()->deliverUpdate(LocationCoordinate{39.9, 116.4});
        QCOMPARE(helper->locationLat(), u"31.500000"_s);
        QCOMPARE(helper->locationLon(), u"120.250000"_s);
    }
};

VELMORA_LOGIC_TEST_MAIN(LocationHelperTest)
#include "tst_location_helper.moc"
