/*
 * Checks how the wash and spray reformers turn a server reply into service-order rows. The checks
 * cover the state text, the ending and height each state gives, item separators, per-item and
 * per-record texts, the QR text and the appraisal user info. The tests either feed a whole reply
 * through reformData or build one row with VMServiceOrderRow::fromRecord. None of them opens a
 * window.
 */
#include "services/VMServiceOrderRow.h"
#include "services/VMSparyOrderCellReformer.h"
#include "services/VMWashOrderCellReformer.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;
using Ending = VMServiceOrderState::Ending;
using Kind = VMServiceOrderRow::Kind;

namespace {

// Returns an empty object for text that is not a JSON object, so a mistyped literal makes the
// checks that follow fail.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

QJsonArray washItems(int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(QJsonObject{{u"washOrderContentName"_s, u"精洗%1"_s.arg(i)}, {u"washOrderContentNum"_s, 2}});
    return items;
}

QJsonArray sprayItems(int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(QJsonObject{{u"sprayOrderContentName"_s, u"前保险杠 喷漆"_s}, {u"price"_s, 300}});
    return items;
}

// Expects at least one row, and that row must be a VMServiceOrderRow.
const VMServiceOrderRow &only(const ListRows &rows)
{
    return *listRowAs<VMServiceOrderRow>(rows.constFirst());
}

} // namespace

// (Web addresses in the JSON texts below are written https:\/\/: moc reads // in a raw string as a comment.)
// Service-order rows as the lists of "我的消费订单" get them from the server.
class ServiceOrderRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void rowsByState_data()
    {
        QTest::addColumn<bool>("wash");
        QTest::addColumn<QJsonValue>("state");
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ending");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("lastLine");

        // The expected heights fit a base per ending plus a step per item. The base is 300 for a
        // QR code, 238 for an appraisal and 150 for nothing; the step is 38 for a wash item and 60
        // for a spray item. For example, a spray order taken with 1 item gives 300 + 60 = 360.
        QTest::newRow("wash unpaid") << true << QJsonValue(-1) << 1 << u"未付款"_s << int(Ending::QRCode) << 338.0
                                     << true;
        QTest::newRow("wash waiting, two items")
            << true << QJsonValue(0) << 2 << u"等待服务"_s << int(Ending::QRCode) << 376.0 << true;
        QTest::newRow("spray taken") << false << QJsonValue(1) << 1 << u"已被接单"_s << int(Ending::QRCode) << 360.0
                                     << true;
        QTest::newRow("wash in hand") << true << QJsonValue(2) << 0 << u"正在处理"_s << int(Ending::QRCode) << 300.0
                                      << true;
        QTest::newRow("spray completed, three items")
            << false << QJsonValue(3) << 3 << u"订单完结"_s << int(Ending::Appraisal) << 418.0 << true;
        // A state sent as the text "3" is read the same as the number 3.
        QTest::newRow("completed as text")
            << false << QJsonValue(u"3"_s) << 3 << u"订单完结"_s << int(Ending::Appraisal) << 418.0 << true;
        // Once the order is appraised the last line loses its separator, as 150 + 38 = 188 shows.
        QTest::newRow("wash appraised, one item")
            << true << QJsonValue(4) << 1 << u"评价结束"_s << int(Ending::Nothing) << 188.0 << false;
        QTest::newRow("wash appraised, three items")
            << true << QJsonValue(4) << 3 << u"评价结束"_s << int(Ending::Nothing) << 264.0 << false;
        // An unknown state gives no text, but the QR ending and height stay as for an open order.
        QTest::newRow("unknown state") << true << QJsonValue(7) << 1 << QString() << int(Ending::QRCode) << 338.0
                                       << true;
        // A missing state behaves like an unknown one: a spray row with no items is 300 high.
        QTest::newRow("no state") << false << QJsonValue() << 0 << QString() << int(Ending::QRCode) << 300.0 << true;
    }
    void rowsByState()
    {
        QFETCH(bool, wash);
        QFETCH(QJsonValue, state);
        QFETCH(int, items);
        QFETCH(QString, text);
        QFETCH(int, ending);
        QFETCH(double, height);
        QFETCH(bool, lastLine);

        QJsonObject record{{u"id"_s, u"123"_s}};
        // An undefined column value means "leave the key out", which is how the "no state" row is
        // built.
        if (!state.isUndefined())
            record.insert(wash ? u"washOrderType"_s : u"sprayOrderType"_s, state);
        record.insert(wash ? u"washOrderContentList"_s : u"sprayOrderContentList"_s,
                      wash ? washItems(items) : sprayItems(items));
        // The reply wraps the one record the way the server does, with status "0" and a data
        // array.
        const QJsonObject reply{{u"status"_s, u"0"_s}, {u"data"_s, QJsonArray{record}}};
        const ListRows rows =
            wash ? VMWashOrderCellReformer().reformData(reply) : VMSparyOrderCellReformer().reformData(reply);
        QCOMPARE(rows.size(), 1);
        const VMServiceOrderRow &row = only(rows);
        QCOMPARE(row.stateText, text);
        QCOMPARE(int(row.ending), ending);
        QCOMPARE(row.cellHeight(), height);
        QCOMPARE(row.items.size(), items);
        QCOMPARE(row.cellKind(), wash ? u"VMWashOrderCell"_s : u"VMSparyOrderCell"_s);
        // Only a QR ending carries QR text; the other endings leave it empty.
        QCOMPARE(row.qrText.isEmpty(), ending != int(Ending::QRCode));
        // Every line except the last keeps its separator; the last one follows the lastLine
        // column.
        for (int i = 0; i + 1 < items; ++i)
            QVERIFY(row.items.at(i).showLineView);
        if (items > 0)
            QCOMPARE(row.items.last().showLineView, lastLine);
    }

    void recordTexts()
    {
        // The first record sets every field the row reads, with numbers where text might be
        // expected. The second has only an id, to show that missing fields become empty.
        const ListRows rows = VMWashOrderCellReformer().reformData(json(R"({"status": "0", "data": [
            {"id": 88, "washOrderType": 0, "createDate": "2016-03-01 10:20", "carStoreImage": "https:\/\/img/s.png",
             "carStoreName": "城东店", "carStoreAddress": "东路1号", "highPraiseRate": "98%", "distance": 3.5,
             "washOrderContentNum": 3.0, "washOrderMoney": 45.5,
             "washOrderContentList": [{"washOrderContentName": "精洗", "washOrderContentNum": 2.0},
                                      {"washOrderContentName": "打蜡"}]},
            {"id": "89"}]})"));
        QCOMPARE(rows.size(), 2);
        const VMServiceOrderRow &row = *listRowAs<VMServiceOrderRow>(rows.at(0));
        // A numeric id becomes the text "88".
        QCOMPARE(row.Id, u"88"_s);
        QCOMPARE(row.createDate, u"2016-03-01 10:20"_s);
        QCOMPARE(row.storeImageUrl, u"https://img/s.png"_s);
        QCOMPARE(row.storeName, u"城东店"_s);
        QCOMPARE(row.storeAddress, u"东路1号"_s);
        QCOMPARE(row.praiseRate, u"98%"_s);
        QCOMPARE(row.distance, u"3.5 公里"_s);
        // Made from the record's own count (3.0, written without a fraction) and money (45.5), not
        // from adding up the item list.
        QCOMPARE(row.serviceCount, u"数量 3 总价 45.5"_s);
        QCOMPARE(row.items.at(0).name, u"精洗"_s);
        QCOMPARE(row.items.at(0).count, u"X 2"_s);
        // An item with no count gets an empty count text rather than "X 0".
        QCOMPARE(row.items.at(1).count, QString());

        const VMServiceOrderRow &bare = *listRowAs<VMServiceOrderRow>(rows.at(1));
        QCOMPARE(bare.Id, u"89"_s);
        QCOMPARE(bare.distance, QString());
        QVERIFY(bare.items.isEmpty());
    }

    // The name splits at blanks: the first word is the part and the second is the type. Any
    // further words are dropped, and an empty or missing name leaves both empty.
    void sprayItemNames_data()
    {
        QTest::addColumn<QJsonValue>("name");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("type");
        QTest::newRow("part and type") << QJsonValue(u"前保险杠 喷漆"_s) << u"前保险杠"_s << u"喷漆"_s;
        QTest::newRow("further words not shown") << QJsonValue(u"车门 钣金 加急"_s) << u"车门"_s << u"钣金"_s;
        QTest::newRow("no blank") << QJsonValue(u"前保险杠"_s) << u"前保险杠"_s << QString();
        QTest::newRow("empty") << QJsonValue(u""_s) << QString() << QString();
        QTest::newRow("missing") << QJsonValue() << QString() << QString();
    }
    void sprayItemNames()
    {
        QFETCH(QJsonValue, name);
        QFETCH(QString, part);
        QFETCH(QString, type);
        // The price is given as text here, yet it still gets the "￥ " prefix.
        QJsonObject item{{u"price"_s, u"300"_s}, {u"image"_s, u"http://img/p.png"_s}};
        if (!name.isUndefined())
            item.insert(u"sprayOrderContentName"_s, name);
        const VMServiceOrderRow row = VMServiceOrderRow::fromRecord(
            Kind::Spray, QJsonObject{{u"id"_s, u"5"_s}, {u"sprayOrderContentList"_s, QJsonArray{item}}});
        QCOMPARE(row.items.size(), 1);
        QCOMPARE(row.items.at(0).name, part);
        QCOMPARE(row.items.at(0).type, type);
        QCOMPARE(row.items.at(0).price, u"￥ 300"_s);
        QCOMPARE(row.items.at(0).imageUrl, u"http://img/p.png"_s);
    }

    void qrTextNamesTheKindOfOrder()
    {
        // The digit after state: is 0 for a wash order and 1 for a spray order, whatever the
        // order's state.
        QCOMPARE(VMServiceOrderRow::qrCodeText(Kind::Wash, u"123"_s), u"{orderId:123,state:0}"_s);
        QCOMPARE(VMServiceOrderRow::qrCodeText(Kind::Spray, u"123"_s), u"{orderId:123,state:1}"_s);
        // A spray order in state 2 still says state:1: the digit is the kind.
        const VMServiceOrderRow spray =
            VMServiceOrderRow::fromRecord(Kind::Spray, QJsonObject{{u"id"_s, 123}, {u"sprayOrderType"_s, 2}});
        QCOMPARE(spray.qrText, u"{orderId:123,state:1}"_s);
    }

    // orderType follows the kind (0 wash, 1 spray) and goodState follows the button ("赞" 1, "一般"
    // 0).
    void appraisalUserInfo_data()
    {
        QTest::addColumn<bool>("wash");
        QTest::addColumn<bool>("good");
        QTest::addColumn<int>("orderType");
        QTest::addColumn<int>("goodState");
        QTest::newRow("wash 一般") << true << false << 0 << 0;
        QTest::newRow("wash 赞") << true << true << 0 << 1;
        QTest::newRow("spray 一般") << false << false << 1 << 0;
        QTest::newRow("spray 赞") << false << true << 1 << 1;
    }
    void appraisalUserInfo()
    {
        QFETCH(bool, wash);
        QFETCH(bool, good);
        QFETCH(int, orderType);
        QFETCH(int, goodState);
        const VMServiceOrderRow row =
            VMServiceOrderRow::fromRecord(wash ? Kind::Wash : Kind::Spray, QJsonObject{{u"id"_s, u"77"_s}});
        const QVariantMap info = row.appraisalUserInfo(good, u"13812345678"_s);
        // QVariantMap keeps its keys sorted, so this also checks that there are exactly these four
        // keys.
        QCOMPARE(info.keys(), (QStringList{u"goodState"_s, u"id"_s, u"mobileNo"_s, u"orderType"_s}));
        QCOMPARE(info.value(u"id"_s), QVariant(u"77"_s));
        QCOMPARE(info.value(u"orderType"_s), QVariant(orderType));
        QCOMPARE(info.value(u"goodState"_s), QVariant(goodState));
        QCOMPARE(info.value(u"mobileNo"_s), QVariant(u"13812345678"_s));
    }

    void noDataNoRows()
    {
        // An empty data array and a reply with no data key both give no rows.
        QVERIFY(VMWashOrderCellReformer().reformData(json(R"({"status": "0", "data": []})")).isEmpty());
        QVERIFY(VMSparyOrderCellReformer().reformData(json(R"({"status": "0"})")).isEmpty());
    }
};

VELMORA_LOGIC_TEST_MAIN(ServiceOrderRowsTest)
#include "tst_service_order_rows.moc"
