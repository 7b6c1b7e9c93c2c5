/*
 * Tests the page cursor that picks which page a list asks for. A refresh asks for page 1, a
 * load-more asks for the next page, and the cursor moves on only when the caller reports that a
 * requested page arrived. Each request is a value that the caller hands back on arrival, so the
 * cursor can tell a current request from one that a later refresh has overtaken.
 */
#include "core/lists/PageCursor.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

class PageCursorTest : public QObject
{
    Q_OBJECT

private slots:
    // Steps: r = refresh asked, m = load-more asked, + = the last asked arrived, x = it failed.
    // `asked` lists the pages asked for; `next` the page a load-more asks for at the end.
    void pagesAskedFor_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<qint64>>("asked");
        QTest::addColumn<qint64>("next");
        QTest::newRow("nothing yet") << u""_s << QList<qint64>{} << qint64(1);
        QTest::newRow("refresh") << u"r+"_s << QList<qint64>{1} << qint64(2);
        QTest::newRow("two more") << u"r+m+m+"_s << QList<qint64>{1, 2, 3} << qint64(4);
        // Trace: r asks for 1 and + moves next to 2; m asks for 2 and + moves it to 3; m asks for
        // 3 and x leaves it unchanged, so the next m asks for 3 again; + then moves next to 4.
        QTest::newRow("failed more asks the same page") << u"r+m+mxm+"_s << QList<qint64>{1, 2, 3, 3} << qint64(4);
        // The failed refresh never arrives, so next stays at 3, set by the page 2 that did arrive.
        QTest::newRow("failed refresh keeps the cursor") << u"r+m+rx"_s << QList<qint64>{1, 2, 1} << qint64(3);
        QTest::newRow("refresh starts over") << u"r+m+m+r+"_s << QList<qint64>{1, 2, 3, 1} << qint64(2);
    }

    void pagesAskedFor()
    {
        QFETCH(QString, steps);
        QFETCH(QList<qint64>, asked);
        QFETCH(qint64, next);
        PageCursor cursor;
        PageCursor::Request last;
        QList<qint64> pages;
        for (const QChar step : steps) {
            if (step == u'r')
                last = cursor.refresh();
            else if (step == u'm')
                last = cursor.loadMore();
            else if (step == u'+')
                cursor.pageArrived(last);
            // An x step does nothing here: a failure is simply a page that never arrives, so the
            // cursor is not told anything.
            if (step == u'r' || step == u'm')
                pages.append(last.page);
        }
        QCOMPARE(pages, asked);
        QCOMPARE(cursor.nextPage(), next);
    }

    void aLoadMoreOvertakenByARefreshChangesNothing()
    {
        PageCursor cursor;
        cursor.pageArrived(cursor.refresh());
        const PageCursor::Request more = cursor.loadMore();
        const PageCursor::Request refresh = cursor.refresh();
        QVERIFY(!cursor.isCurrent(more));
        QVERIFY(cursor.isCurrent(refresh));
        cursor.pageArrived(refresh);
        // The overtaken load-more arrives last and must not move the cursor past 2, the page after
        // the refresh's page 1.
        cursor.pageArrived(more);
        QCOMPARE(cursor.nextPage(), 2);
    }
};

VELMORA_TEST_MAIN(PageCursorTest)
#include "tst_page_cursor.moc"
