#include "standin/DemoRecords.h"
#include "standin/StateStore.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const QString kind = u"washOrder"_s;
const QString listIndex = u"list"_s;

QStringList idsOf(const QList<QJsonObject> &rows)
{
    QStringList ids;
    for (const QJsonObject &row : rows)
        ids.append(row.value(u"id"_s).toString());
    return ids;
}

// A member's open or done orders, as the service lists index them.
void indexLists(DemoRecords &records)
{
    records.addIndex(kind, listIndex, [](const QJsonObject &row) {
        return row.value(u"mobileNo"_s).toString() + (row.value(u"done"_s).toBool() ? u"/done"_s : u"/open"_s);
    });
}

// Rows 1..n, odd ones for member A, even ones for member B.
void fill(DemoRecords &records, int n)
{
    for (int i = 1; i <= n; ++i)
        records.add(kind, {{u"mobileNo"_s, i % 2 ? u"A"_s : u"B"_s}});
}

} // namespace

// The records' pages and derived indexes, and their keeping in a state store.
class DemoRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void pagesComeNewestFirst_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("first page") << qint64(0) << qint64(3) << QStringList{u"9"_s, u"7"_s, u"5"_s};
        QTest::newRow("last, short page") << qint64(3) << qint64(3) << QStringList{u"3"_s, u"1"_s};
        QTest::newRow("past the end") << qint64(6) << qint64(3) << QStringList();
        QTest::newRow("no rows asked") << qint64(0) << qint64(0) << QStringList();
    }

    void pagesComeNewestFirst()
    {
        QFETCH(qint64, offset);
        QFETCH(qint64, count);
        QFETCH(QStringList, ids);
        DemoRecords records;
        fill(records, 10);
        QCOMPARE(idsOf(records.newestWhere(kind, u"mobileNo"_s, u"A"_s, offset, count)), ids);
        QCOMPARE(records.countWhere(kind, u"mobileNo"_s, u"A"_s), 5);
    }

    void aDerivedIndexFollowsChangesInPlaceOrder()
    {
        DemoRecords records;
        indexLists(records);
        fill(records, 6);
        QVERIFY(records.update(kind, u"3"_s, [](QJsonObject &row) { row.insert(u"done"_s, true); }));
        QVERIFY(records.update(kind, u"1"_s, [](QJsonObject &row) { row.insert(u"done"_s, true); }));
        QCOMPARE(idsOf(records.newestWhere(kind, listIndex, u"A/open"_s, 0, 20)), QStringList{u"5"_s});
        // Kept in the order they were added, not the order they were done.
        QCOMPARE(idsOf(records.newestWhere(kind, listIndex, u"A/done"_s, 0, 20)), (QStringList{u"3"_s, u"1"_s}));
        QVERIFY(records.remove(kind, u"3"_s));
        QCOMPARE(idsOf(records.newestWhere(kind, listIndex, u"A/done"_s, 0, 20)), QStringList{u"1"_s});
        QCOMPARE(records.countWhere(kind, listIndex, u"B/open"_s), 3);
    }

    // What is written through to the store comes back in a new process as it was.
    void aStoreGivesBackWhatWasWrittenThrough()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(u"state.db"_s);
        const auto complain = [](const QString &problem) { QFAIL(qPrintable(problem)); };
        {
            StateStore store(file, complain);
            QVERIFY(store.isOpen());
            DemoRecords records;
            fill(records, 2); // seeded before the store is attached, then saved whole
            records.save(store);
            records.attach(&store);
            fill(records, 3);
            records.update(kind, u"1"_s, [](QJsonObject &row) { row.insert(u"done"_s, true); });
            records.remove(kind, u"2"_s);
            QCOMPARE(records.nextNumber(u"orderNumber"_s), 1);
        }
        StateStore store(file, complain);
        DemoRecords records;
        indexLists(records);
        QCOMPARE(records.load(store), QString());
        QCOMPARE(idsOf(records.rows(kind)), (QStringList{u"1"_s, u"3"_s, u"4"_s, u"5"_s}));
        QCOMPARE(records.find(kind, u"1"_s)->value(u"done"_s).toBool(), true);
        QCOMPARE(idsOf(records.newestWhere(kind, listIndex, u"A/open"_s, 0, 20)), (QStringList{u"5"_s, u"3"_s}));
        // Numbers go on where they were: none comes back.
        QCOMPARE(records.nextNumber(u"orderNumber"_s), 2);
        QCOMPARE(records.add(kind, {{u"mobileNo"_s, u"B"_s}}), u"6"_s);
        QCOMPARE(idsOf(records.rows(kind)).last(), u"6"_s);
    }
};

VELMORA_LOGIC_TEST_MAIN(DemoRecordsTest)
#include "tst_demo_records.moc"
