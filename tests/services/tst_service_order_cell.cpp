/*
 * Checks the wash and spray order cards that the order list shows, one row at a time, and the
 * appraisal notifications that their buttons post. Each test builds a row with the local order()
 * helper and hands it to a cell through showRow. It then reads the cell's height, labels, item
 * lines and the visibility of its QR code, mark label and buttons. initTestCase registers one
 * observer for the two appraisal notifications for the whole run. Each posted notification is
 * collected in posted, which init empties before every test.
 */
#include "core/app/Utils.h"
#include "core/lists/ListRowCellRegistry.h"
#include "core/login/Config.h"
#include "platform/base/NotificationCenter.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/TableView.h"
#include "services/ServicesRegistration.h"
#include "services/VMServiceOrderRow.h"
#include "services/VMSparyOrderCell.h"
#include "services/VMWashOrderCell.h"
#include "services/singelPicedService.h"
#include "tests/support/TestSupport.h"
#include "ui/singelServiceDetail.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using Kind = VMServiceOrderRow::Kind;

namespace {

// Builds a row from a record whose id is "123" and whose state and item list sit under the kind's
// own keys. The first spray item's name has no blank and the others have one, so tests can check
// both ways a spray name splits.
VMServiceOrderRow order(Kind kind, int state, int items)
{
    const bool wash = kind == Kind::Wash;
    QJsonArray list;
    for (int i = 0; i < items; ++i) {
        list.append(wash ? QJsonObject{{u"washOrderContentName"_s, u"精洗"_s}, {u"washOrderContentNum"_s, 1}}
                         : QJsonObject{{u"sprayOrderContentName"_s, i == 0 ? u"前保险杠"_s : u"车门 喷漆"_s},
                                       {u"price"_s, 300}});
    }
    return VMServiceOrderRow::fromRecord(
        kind,
        QJsonObject{{u"id"_s, u"123"_s},
                    {wash ? u"washOrderType"_s : u"sprayOrderType"_s, state},
                    {wash ? u"washOrderContentList"_s : u"sprayOrderContentList"_s, list}});
}

// A copy of the fields that one received notification carried, kept so a test can check them after
// the click.
struct Posted
{
    QString name;
    QObject *object = nullptr;
    QVariantMap userInfo;
};

} // namespace

// The service-order cards as the order list shows them: their endings, and the appraisal
// their buttons announce.
class ServiceOrderCellTest : public QObject
{
    Q_OBJECT

private:
    // The identity the observers are registered under; it lives as long as the test object.
    QObject observer;
    QList<Posted> posted;

private slots:
    void initTestCase()
    {
        // Registered once rather than in init, so each notification is recorded a single time
        // however many tests run.
        for (const QString &name : {u"appraiseGood"_s, u"appraiseNormal"_s}) {
            NotificationCenter::defaultCenter().addObserver(&observer, name, [this](const Notification &note) {
                posted.append({note.name, note.object, note.userInfo});
            });
        }
    }
    void init()
    {
        // posted is cleared here, so each test's indexes start at 0.
        TestSupport::resetSharedState();
        posted.clear();
    }

    void anyListMakesTheCellsOfTheirKinds()
    {
        // Registration has to run before registerKindsWith, so the table knows the identifiers
        // that are dequeued below.
        registerServices();
        TableView table;
        ListRowCellRegistry::registerKindsWith(&table);
        QVERIFY(qobject_cast<VMWashOrderCell *>(table.dequeueReusableCell(u"VMWashOrderCell"_s)));
        QVERIFY(qobject_cast<VMSparyOrderCell *>(table.dequeueReusableCell(u"VMSparyOrderCell"_s)));
    }

    void qrCodeUntilCompleted()
    {
        VMWashOrderCell cell;
        cell.showRow(order(Kind::Wash, 0, 2));
        // Matches the heights in the row tests: 300 for a QR ending plus 38 for each of the two
        // wash items.
        QCOMPARE(cell.height(), 376);
        QCOMPARE(cell.payStateLabel()->text(), u"等待服务"_s);
        QCOMPARE(cell.itemLines().size(), 2);
        // The first line starts at y 140, so the second, 38 high, sits at 178; the mark label
        // below is expected at 178 + 38 = 216.
        QCOMPARE(cell.itemLines().at(1)->geometry(), QRect(8, 178, cell.width() - 16, 38));
        const auto *line = qobject_cast<singelServiceDetail *>(cell.itemLines().at(0));
        QVERIFY(line);
        QCOMPARE(line->countLabel()->text(), u"X 1"_s);
        QVERIFY(!cell.qrCodeImageView()->isHidden());
        // The expected code is converted to the view's image format, so only the pixels are
        // compared. The state digit in the text is the kind (0 for wash), not the order state.
        QCOMPARE(cell.qrCodeImageView()->image().toImage(),
                 Utils::createQRCodeFromString(u"{orderId:123,state:0}"_s)
                     .convertToFormat(cell.qrCodeImageView()->image().toImage().format()));
        QVERIFY(!cell.markLabel()->isHidden());
        QCOMPARE(cell.markLabel()->y(), 216);
        QVERIFY(cell.goodButton()->isHidden());
        QVERIFY(cell.normalButton()->isHidden());
    }

    void appraisalOnceCompleted()
    {
        // The appraisal payload below carries this saved number, so it must be saved before the
        // click.
        Config::saveUserNo(u"13812345678"_s);
        VMSparyOrderCell cell;
        cell.showRow(order(Kind::Spray, 3, 3));
        // 238 for an appraisal ending plus 3 spray items of 60 each gives 418.
        QCOMPARE(cell.height(), 418);
        QVERIFY(cell.qrCodeImageView()->isHidden());
        QCOMPARE(cell.markLabel()->text(), u"服务评价"_s);
        QVERIFY(!cell.goodButton()->isHidden());
        QCOMPARE(cell.normalButton()->geometry(), QRect(20, 350, 100, 48));
        QCOMPARE(cell.goodButton()->geometry(), QRect(130, 350, 100, 48));
        // A part without a service type shows an empty type.
        const auto *first = qobject_cast<singelPicedService *>(cell.itemLines().at(0));
        QCOMPARE(first->name()->text(), u"前保险杠"_s);
        QCOMPARE(first->type()->text(), QString());
        const auto *second = qobject_cast<singelPicedService *>(cell.itemLines().at(1));
        QCOMPARE(second->type()->text(), u"喷漆"_s);
        QCOMPARE(second->price()->text(), u"￥ 300"_s);

        // A single click posts exactly one notification, whose object is the cell that was
        // clicked.
        QTest::mouseClick(cell.goodButton(), Qt::LeftButton);
        QCOMPARE(posted.size(), 1);
        QCOMPARE(posted.at(0).name, u"appraiseGood"_s);
        QCOMPARE(posted.at(0).object, &cell);
        QCOMPARE(
            posted.at(0).userInfo,
            (QVariantMap{
                {u"id"_s, u"123"_s}, {u"orderType"_s, 1}, {u"goodState"_s, 1}, {u"mobileNo"_s, u"13812345678"_s}}));

        VMWashOrderCell wash;
        wash.showRow(order(Kind::Wash, 3, 1));
        QTest::mouseClick(wash.normalButton(), Qt::LeftButton);
        QCOMPARE(posted.size(), 2);
        QCOMPARE(posted.at(1).name, u"appraiseNormal"_s);
        QCOMPARE(posted.at(1).object, &wash);
        // A wash order sends orderType 0 and the "一般" button sends goodState 0, while the spray
        // "赞" above sent 1 and 1.
        QCOMPARE(posted.at(1).userInfo.value(u"orderType"_s), QVariant(0));
        QCOMPARE(posted.at(1).userInfo.value(u"goodState"_s), QVariant(0));
    }

    void nothingAfterTheAppraisalAndReuse()
    {
        VMWashOrderCell cell;
        // The same cell is reused with a second row. The later checks show that nothing from the
        // earlier row stays behind.
        cell.showRow(order(Kind::Wash, 3, 1));
        cell.showRow(order(Kind::Wash, 4, 3));
        // 150 for the no-ending case plus 3 × 38 gives 264.
        QCOMPARE(cell.height(), 264);
        QVERIFY(cell.qrCodeImageView()->isHidden());
        QVERIFY(cell.markLabel()->isHidden());
        QVERIFY(cell.goodButton()->isHidden());
        QCOMPARE(cell.itemLines().size(), 3);
        QVERIFY(qobject_cast<singelServiceDetail *>(cell.itemLines().at(1))->showLineView());
        // Only the last line of a row with no ending drops its separator.
        QVERIFY(!qobject_cast<singelServiceDetail *>(cell.itemLines().at(2))->showLineView());
        // Three children after rows of 1 and then 3 items show that old item lines are removed,
        // not added to.
        QCOMPARE(cell.findChildren<singelServiceDetail *>().size(), 3);

        // A row with no items under a QR ending is 300 high with no item lines at all.
        cell.showRow(order(Kind::Wash, -1, 0));
        QCOMPARE(cell.height(), 300);
        QCOMPARE(cell.payStateLabel()->text(), u"未付款"_s);
        QVERIFY(!cell.qrCodeImageView()->isHidden());
        QVERIFY(cell.itemLines().isEmpty());
    }
};

VELMORA_TEST_MAIN(ServiceOrderCellTest)
#include "tst_service_order_cell.moc"
