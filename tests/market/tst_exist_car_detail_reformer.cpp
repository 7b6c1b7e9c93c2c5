/*
 * Checks that the stock-car reformer turns a `checkCarState` reply into one row per entry of
 * `data.checkCarBeans`, and that the purchase-order helpers format deposits and clamp range
 * segments. The row test is data-driven: each made row's six visible fields are joined with `|`
 * and the list is compared with the expected strings. Every row must also carry the fixed height
 * and cell kind.
 */
#include "market/ExistCarDetailRow.h"
#include "market/PurchaseOrderParameters.h"
#include "market/VMExistCarDetailCellReoformer.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

// Stock-car rows from a `checkCarState` reply, and the numbers the purchase-order forms send.
class ExistCarDetailReformerTest : public QObject
{
    Q_OBJECT

private slots:
    void rowsFromTheStockReply_data()
    {
        QTest::addColumn<QString>("reply");    // JSON
        QTest::addColumn<QStringList>("rows"); // carId|dealer|fee|price|colour id|colour
        // Commission and price may come as numbers or as strings, and both show the same way. Rows
        // keep the order of the array.
        QTest::newRow("two cars, in reply order")
            << uR"({"status":"0","data":{"checkCarBeans":[
                   {"carId":"6","merchantName":"恒通","commission":5000,"minPrice":12.5,"carColorId":"3","carColorname":"白"},
                   {"carId":"36","merchantName":"诚信","commission":"1000","minPrice":"35.13","carColorId":"4","carColorname":"黑"}]}})"_s
            << QStringList{u"6|恒通|5000元|优惠价 12.5|3|白"_s, u"36|诚信|1000元|优惠价 35.13|4|黑"_s};
        // Entries with null or array values, or that are not objects at all, still make a row
        // each. Every field is then empty, with no `元` suffix and no `优惠价` prefix.
        QTest::newRow("values missing or of a wrong kind")
            << uR"({"data":{"checkCarBeans":[{"commission":null,"minPrice":[1]}, 7]}})"_s
            << QStringList{u"|||||"_s, u"|||||"_s};
        // A reply without the array, or with `data` not an object, yields no rows rather than
        // failing.
        QTest::newRow("no checkCarBeans") << uR"({"status":"0","data":{"guidPrice":34.44}})"_s << QStringList();
        QTest::newRow("data not an object") << uR"({"status":"0","data":[1,2]})"_s << QStringList();
    }

    void rowsFromTheStockReply()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, rows);
        const ListRows made =
            VMExistCarDetailCellReoformer().reformData(QJsonDocument::fromJson(reply.toUtf8()).object());
        QStringList shown;
        for (const auto &row : made) {
            // This cast relies on every row from `reformData` being an `ExistCarDetailRow`.
            const auto &car = static_cast<const ExistCarDetailRow &>(*row);
            QCOMPARE(car.cellHeight(), 80.0);
            QCOMPARE(car.cellKind(), u"ExistCarDetailCell"_s);
            shown.append(QStringList{car.carId, car.merchantName, car.feeText, car.priceInfoText, car.carColorId,
                                     car.carColorname}
                             .join(u'|'));
        }
        QCOMPARE(shown, rows);
    }

    void depositAndRanges()
    {
        // The expected text shows the count multiplied by 1000 and printed with two decimals, so 3
        // gives 3000.00.
        QCOMPARE(PurchaseOrderParameters::depositAmount(3), u"3000.00"_s);
        QCOMPARE(PurchaseOrderParameters::depositAmount(0), u"0.00"_s);
        // Out-of-range segments read as the nearest one.
        const QJsonObject ranges = PurchaseOrderParameters::rangesBySegment(2, -1, 9);
        // Here -1 and 9 lie outside the segment range, so the expected minimums and maximums are
        // those of the first and last segments.
        QCOMPARE(ranges,
                 (QJsonObject{{u"minCarAge"_s, 5},
                              {u"maxCarAge"_s, 999},
                              {u"minMiles"_s, 0},
                              {u"maxMiles"_s, 5},
                              {u"minPrice"_s, 20},
                              {u"maxPrice"_s, 999}}));
    }
};

VELMORA_LOGIC_TEST_MAIN(ExistCarDetailReformerTest)
#include "tst_exist_car_detail_reformer.moc"
