#include "platform/widgets/TableView.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>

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

    void emptyTable()
    {
        TableView table;
        table.reloadData();
        QCOMPARE(table.numberOfSections(), 0);
        QCOMPARE(table.cellForRowAtIndexPath({0, 0}), nullptr);
    }
};

VELMORA_TEST_MAIN(TableViewTest)
#include "tst_table_view.moc"
