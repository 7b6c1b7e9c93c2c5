#include "services/VMCarStorePageCounter.h"
#include "services/VMCarStoreRow.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

class CarStoreRowTest : public QObject
{
    Q_OBJECT

private slots:
    void rowsAsTheyCome()
    {
        const QList<VMCarStoreRow> rows = VMCarStoreRow::rowsFromReply(json(R"({"status": "0", "data": [
            {"id": "S1", "carStoreImage": "images/s1.png", "carStoreName": "卓驿汽车服务中心",
             "carStoreAddress": "海淀区中关村大街1号", "highPraiseRate": "98%", "distance": "1.2km"},
            {"id": 17, "carStoreName": "城东店", "highPraiseRate": 95, "distance": 3.5},
            {"id": ["x"], "carStoreName": {"a": 1}, "carStoreAddress": null, "distance": false}]})"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).storeID, u"S1"_s);
        QCOMPARE(rows.at(0).carStoreImage, u"images/s1.png"_s);
        QCOMPARE(rows.at(0).storeName, u"卓驿汽车服务中心"_s);
        QCOMPARE(rows.at(0).storeAdress, u"海淀区中关村大街1号"_s);
        QCOMPARE(rows.at(0).highPraiseRate, u"98%"_s);
        QCOMPARE(rows.at(0).distance, u"1.2km"_s);
        QCOMPARE(rows.at(1).storeID, u"17"_s);
        QCOMPARE(rows.at(1).highPraiseRate, u"95"_s);
        QCOMPARE(rows.at(1).distance, u"3.5"_s);
        QCOMPARE(rows.at(1).carStoreImage, QString());
        // Wrong kinds show nothing rather than stray formats.
        QCOMPARE(rows.at(2).storeID, QString());
        QCOMPARE(rows.at(2).storeName, QString());
        QCOMPARE(rows.at(2).storeAdress, QString());
        QCOMPARE(rows.at(2).distance, QString());
    }

    void replyWithoutAListGivesNoRows()
    {
        QVERIFY(VMCarStoreRow::rowsFromReply(json(R"({"status": "0", "data": []})")).isEmpty());
        QVERIFY(VMCarStoreRow::rowsFromReply(json(R"({"status": "0", "data": "none"})")).isEmpty());
        QVERIFY(VMCarStoreRow::rowsFromReply(json(R"({"status": "1"})")).isEmpty());
    }

    void pageCounterMovesOnBeforeEachRequest()
    {
        VMCarStorePageCounter counter;
        // The first page failed: the first pull for more still asks for page 1.
        QCOMPARE(counter.pageForRequest(true), 1);
        QCOMPARE(counter.currentPage(), 0);
        QCOMPARE(counter.pageForRequest(false), 1);

        // A refresh that arrives starts the count at 1.
        QCOMPARE(counter.pageForRequest(true), 1);
        counter.pageArrived(true);
        QCOMPARE(counter.currentPage(), 1);
        // An empty page changes nothing: the next pull asks for the following page.
        QCOMPARE(counter.pageForRequest(false), 2);
        counter.pageArrived(false);
        // A failed page stays counted: the next pull asks for the page after it.
        QCOMPARE(counter.pageForRequest(false), 3);
        QCOMPARE(counter.pageForRequest(false), 4);
        QCOMPARE(counter.currentPage(), 4);

        // Going back to the store step keeps the rows but counts on from the first page.
        counter.restartAfterFirstPage();
        QCOMPARE(counter.pageForRequest(false), 2);
    }
};

VELMORA_TEST_MAIN(CarStoreRowTest)
#include "tst_car_store_row.moc"
