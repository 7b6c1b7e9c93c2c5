/*
 * Checks the published-car list cell built from a sold record, then reused for a waiting one. The
 * cell is obtained from a table through the registered cell kinds, as a list would obtain it. The
 * test verifies that heights, texts and the merchant panel follow the row that was shown last.
 */
#include "core/lists/ListRowCellRegistry.h"
#include "platform/widgets/TableView.h"
#include "selling/SellingRegistration.h"
#include "selling/VMUploadCarCell.h"
#include "selling/VMUploadCarRow.h"
#include "tests/support/TestSupport.h"
#include "ui/singelServiceDetail.h"

#include <QLabel>

using namespace Qt::StringLiterals;

// The published-car row as the order lists show it: a sold car adds its merchant.
class UploadCarCellTest : public QObject
{
    Q_OBJECT

private slots:
    void soldCarShowsTheMerchantAndReuseHidesIt()
    {
        // Selling registration has to run before the registry can give the table the
        // "VMUploadCarCell" kind.
        registerSelling();
        TableView table;
        ListRowCellRegistry::registerKindsWith(&table);
        auto *cell = qobject_cast<VMUploadCarCell *>(table.dequeueReusableCell(u"VMUploadCarCell"_s));
        QVERIFY(cell);

        cell->showRow(VMUploadCarRow::fromRecord(
            QJsonObject{{u"carid"_s, u"C1"_s},
                        {u"orderState"_s, 2},
                        {u"brandName"_s, u"宝马"_s},
                        {u"seriesName"_s, u"3系"_s},
                        {u"price"_s, 18.5},
                        {u"carStoreName"_s, u"城东店"_s},
                        {u"carStoreAddress"_s, u"北京市朝阳区东三环北路甲二号院十二号楼一层"_s},
                        {u"merchantPhoneNo"_s, u"010-1234"_s}}));
        // A sold row is 302 tall with the merchant panel; a plain row is 120.
        QCOMPARE(cell->height(), 302);
        QCOMPARE(cell->payStateLabel()->text(), u"订单完成"_s);
        QCOMPARE(cell->carBrandLabel()->text(), u"宝马 3系"_s);
        QCOMPARE(cell->priceLabel()->text(), u"￥ 18.5万"_s);
        QVERIFY(!cell->merchantPanel()->isHidden());
        const QList<singelServiceDetail *> &rows = cell->merchantRows();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0)->serviceNameLabel()->text(), u"店铺名称"_s);
        QCOMPARE(rows.at(0)->countLabel()->text(), u"城东店"_s);
        QVERIFY(rows.at(1)->countLabel()->wordWrap());
        // The record has no "merchantName", and the third merchant row shows empty text.
        QCOMPARE(rows.at(2)->countLabel()->text(), QString());
        QCOMPARE(rows.at(3)->countLabel()->text(), u"010-1234"_s);
        QVERIFY(!rows.at(3)->showLineView());
        // The last merchant row ends at y 292, ten pixels above the cell's 302-pixel bottom.
        QCOMPARE(rows.at(3)->geometry().bottom() + 1, 292);

        // The same cell is reused for a waiting record. Height, state text, panel and brand must
        // all reset, with no value left over from C1.
        cell->showRow(VMUploadCarRow::fromRecord(QJsonObject{{u"carid"_s, u"C2"_s}, {u"orderState"_s, 0}}));
        QCOMPARE(cell->height(), 120);
        QCOMPARE(cell->payStateLabel()->text(), u"等待报价"_s);
        QVERIFY(cell->merchantPanel()->isHidden());
        QCOMPARE(cell->carBrandLabel()->text(), QString());
        delete cell;
    }
};

VELMORA_TEST_MAIN(UploadCarCellTest)
#include "tst_upload_car_cell.moc"
