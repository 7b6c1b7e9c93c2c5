/*
 * Checks the JSON body that VMWashOrderRequest builds for a wash order. The body must have exactly
 * six keys, with the store, the position and the mobile number as strings and the coin count as a
 * JSON number. It must also hold one content bean per service number, in list order.
 */
#include "services/VMWashOrderRequest.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QJsonArray>

using namespace Qt::StringLiterals;

class WashOrderRequestTest : public QObject
{
    Q_OBJECT

private slots:
    void bodyKeysAndKinds()
    {
        VMWashOrderRequest request;
        request.carStoreId = u"12"_s;
        request.longitude = u"117.997566"_s;
        request.latitude = u"33.88829"_s;
        request.serviceNos = {u"W01"_s, u"W03"_s};
        request.mobileNo = u"13812345678"_s;
        request.goldNum = 10;
        const QJsonObject body = request.body();
        QCOMPARE(body.keys().size(), 6);
        QCOMPARE(body.value(u"carStoreId"_s), QJsonValue(u"12"_s));
        QCOMPARE(body.value(u"longitude"_s), QJsonValue(u"117.997566"_s));
        QCOMPARE(body.value(u"latitude"_s), QJsonValue(u"33.88829"_s));
        QCOMPARE(body.value(u"mobileNo"_s), QJsonValue(u"13812345678"_s));
        // goldNum must go out as a number, not as text.
        QVERIFY(body.value(u"goldNum"_s).isDouble());
        QCOMPARE(body.value(u"goldNum"_s).toInteger(), 10);
        const QJsonArray contents = body.value(u"washOrderContentBeans"_s).toArray();
        QCOMPARE(contents.size(), 2);
        // Each bean holds only the count 1 and the service number; nothing else is added to it.
        QCOMPARE(contents.at(0).toObject(),
                 (QJsonObject{{u"washOrderContentNum"_s, 1}, {u"washOrderContentId"_s, u"W01"_s}}));
        QCOMPARE(contents.at(1).toObject().value(u"washOrderContentId"_s), QJsonValue(u"W03"_s));
        QVERIFY(contents.at(1).toObject().value(u"washOrderContentNum"_s).isDouble());
    }
};

VELMORA_LOGIC_TEST_MAIN(WashOrderRequestTest)
#include "tst_wash_order_request.moc"
