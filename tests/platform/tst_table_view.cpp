#include "platform/widgets/TableView.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

// Two sections of labelled rows; the rows are kept here and handed to the table.
class Rows : public TableViewDataSource, public TableViewDelegate
{
public:
    QList<QList<QLabel *>> sections;
    QStringList titles;
    QList<IndexPath> taps;

    int numberOfSectionsInTableView(TableView *) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView *, int section) override { return int(sections.at(section).size()); }
    QWidget *cellForRowAtIndexPath(TableView *, const IndexPath &p) override { return sections.at(p.section).at(p.row); }
    QString titleForHeaderInSection(TableView *, int section) override { return titles.value(section); }
    double heightForRowAtIndexPath(TableView *, const IndexPath &p) override { return 40 + 10 * p.row; }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &p) override { taps.append(p); }
};

// Rows whose index lists every other section and maps a title to its section.
class IndexedRows : public Rows
{
public:
    QStringList sectionIndexTitlesForTableView(TableView *) override { return {u"A"_s, u"C"_s, u"E"_s}; }
    int sectionForSectionIndexTitle(TableView *, const QString &title, int) override { return title.at(0).unicode() - u'A'; }
};

} // namespace

class TableViewTest : public QObject
{
    Q_OBJECT

private slots:
    void layoutHeadersTapsAndReload()
    {
        Rows rows;
        rows.sections = {{new QLabel(u"a0"_s), new QLabel(u"a1"_s)}, {new QLabel(u"b0"_s)}};
        rows.titles = {u"A"_s, u"B"_s};
        TableView table;
        table.resize(375, 600);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.show();
        table.reloadData();

        QCOMPARE(table.numberOfSections(), 2);
        QCOMPARE(table.numberOfRowsInSection(0), 2);
        QCOMPARE(table.headerTitleForSection(1), u"B"_s);
        // Plain headers with a title are 22 high; rows keep their own heights.
        QCOMPARE(table.rectForRowAtIndexPath({0, 0}), QRect(0, 22, table.viewport()->width(), 40));
        QCOMPARE(table.rectForRowAtIndexPath({0, 1}).height(), 50);
        QCOMPARE(table.rectForRowAtIndexPath({1, 0}).top(), 22 + 40 + 50 + 22);

        QTest::mouseClick(table.cellForRowAtIndexPath({1, 0}), Qt::LeftButton);
        QCOMPARE(rows.taps, QList<IndexPath>({{1, 0}}));
        table.selectRowAtIndexPath({5, 0}); // no such row
        QCOMPARE(rows.taps.size(), 1);

        // A reload that no longer returns a cell lets it go.
        QPointer<QLabel> dropped = rows.sections[0][1];
        rows.sections[0].removeLast();
        table.reloadData();
        QCOMPARE(table.numberOfRowsInSection(0), 1);
        QTRY_VERIFY(dropped.isNull());
        QCOMPARE(table.indexPathForCell(rows.sections[1][0])->section, 1);
    }

    void sectionIndexBarScrollsToItsSection()
    {
        IndexedRows indexed;
        for (int s = 0; s < 6; ++s) {
            indexed.sections.append({new QLabel(u"x"_s), new QLabel(u"y"_s), new QLabel(u"z"_s)});
            indexed.titles.append(QString(QChar(u'A' + s)));
        }
        TableView table;
        table.resize(375, 200);
        table.setDataSource(&indexed);
        table.setDelegate(&indexed);
        table.show();
        table.reloadData();

        QWidget *bar = table.sectionIndexBar();
        QVERIFY(bar->isVisible());
        QCOMPARE(table.sectionIndexTitles(), QStringList({u"A"_s, u"C"_s, u"E"_s}));
        QCOMPARE(bar->geometry().right(), table.viewport()->geometry().right());

        // A press on the middle title brings section C ("C" is the index's second title) to the top.
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
        QCOMPARE(table.verticalScrollBar()->value(), table.rectForHeaderInSection(2).top());
        QVERIFY(table.verticalScrollBar()->value() > 0);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));

        table.scrollToSectionIndexTitle(0);
        QCOMPARE(table.verticalScrollBar()->value(), 0);
        table.scrollToSectionIndexTitle(7); // no such title
        QCOMPARE(table.verticalScrollBar()->value(), 0);
    }

    void emptyTable()
    {
        TableView table;
        table.reloadData();
        QCOMPARE(table.numberOfSections(), 0);
        QCOMPARE(table.cellForRowAtIndexPath({0, 0}), nullptr);
        QVERIFY(!table.sectionIndexBar()->isVisibleTo(&table));
    }
};

VELMORA_TEST_MAIN(TableViewTest)
#include "tst_table_view.moc"
