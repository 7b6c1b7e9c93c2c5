#include "platform/widgets/TableView.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// Two sections of labelled rows; the rows are kept here and handed to the table.
class Rows : public TableViewDataSource, public TableViewDelegate
{
public:
    // A row of the screen's: it stays the keeper's until the table shows it, and the rows
    // never shown go with the keeper, whichever of the two goes first.
    QLabel *row(const QString &text) { return new QLabel(text, &keeper); }

    QWidget keeper;
    QList<QList<QLabel *>> sections;
    QStringList titles;
    QList<IndexPath> taps;

    int numberOfSectionsInTableView(TableView *) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView *, int section) override { return int(sections.at(section).size()); }
    QWidget *cellForRowAtIndexPath(TableView *, const IndexPath &p) override
    {
        return sections.at(p.section).at(p.row);
    }
    QString titleForHeaderInSection(TableView *, int section) override { return titles.value(section); }
    double heightForRowAtIndexPath(TableView *, const IndexPath &p) override { return 40 + 10 * p.row; }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &p) override { taps.append(p); }
};

// Rows whose index lists every other section and maps a title to its section.
class IndexedRows : public Rows
{
public:
    QStringList sectionIndexTitlesForTableView(TableView *) override { return {u"A"_s, u"C"_s, u"E"_s}; }
    int sectionForSectionIndexTitle(TableView *, const QString &title, int) override
    {
        return title.at(0).unicode() - u'A';
    }
};

// A long list whose cells the table makes and reuses: each shows "row N".
class LongList : public TableViewDataSource, public TableViewDelegate
{
public:
    int count = 1000;
    int heightsAsked = 0;
    int made = 0;
    QList<IndexPath> taps;

    explicit LongList(TableView &table)
    {
        table.registerCellFactory(u"row"_s, [this] {
            ++made;
            return new QLabel;
        });
    }
    int numberOfRowsInSection(TableView *, int) override { return count; }
    QWidget *cellForRowAtIndexPath(TableView *table, const IndexPath &p) override
    {
        auto *label = static_cast<QLabel *>(table->dequeueReusableCell(u"row"_s));
        label->setText(u"row %1"_s.arg(p.row));
        return label;
    }
    double heightForRowAtIndexPath(TableView *, const IndexPath &) override
    {
        ++heightsAsked;
        return 44;
    }
    void didSelectRowAtIndexPath(TableView *, const IndexPath &p) override { taps.append(p); }
};

// Every shown cell shows its own row.
bool cellsMatchTheirRows(const TableView &table)
{
    for (QWidget *cell : table.visibleCells()) {
        const auto path = table.indexPathForCell(cell);
        if (!path || static_cast<QLabel *>(cell)->text() != u"row %1"_s.arg(path->row) || cell->isHidden()
            || cell->geometry() != table.rectForRowAtIndexPath(*path))
            return false;
    }
    return true;
}

// A drag of the mouse over the table from `from` (in its viewport) by `by`, in small
// steps as a hand moves, each landing on whatever lies under it.
void drag(TableView &table, QPoint from, QPoint by)
{
    QWindow *window = table.window()->windowHandle();
    const QPoint start = table.viewport()->mapTo(table.window(), from);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    constexpr int steps = 10;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, start + by * i / steps);
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + by);
}

} // namespace

class TableViewTest : public QObject
{
    Q_OBJECT

private slots:
    void layoutHeadersTapsAndReload()
    {
        Rows rows;
        rows.sections = {{rows.row(u"a0"_s), rows.row(u"a1"_s)}, {rows.row(u"b0"_s)}};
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

        // A reload that no longer returns a cell the screen keeps hides it; it stays the screen's.
        QPointer<QLabel> dropped = rows.sections[0][1];
        rows.sections[0].removeLast();
        table.reloadData();
        QCOMPARE(table.numberOfRowsInSection(0), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dropped && dropped->isHidden());
        QVERIFY(!table.indexPathForCell(dropped));
        QCOMPARE(table.indexPathForCell(rows.sections[1][0])->section, 1);
        delete dropped;
    }

    void sectionIndexBarScrollsToItsSection()
    {
        IndexedRows indexed;
        for (int s = 0; s < 6; ++s) {
            indexed.sections.append({indexed.row(u"x"_s), indexed.row(u"y"_s), indexed.row(u"z"_s)});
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

    void cellsOnlyForTheRowsOnScreenReusedAsTheyScroll()
    {
        TableView table;
        LongList list(table);
        table.resize(375, 440);
        table.setDataSource(&list);
        table.setDelegate(&list);
        table.show();
        table.reloadData();

        // Heights of every row, cells for a screenful and a little more.
        QCOMPARE(list.heightsAsked, 1000);
        QCOMPARE(table.contentView()->height(), 44000);
        QVERIFY2(list.made >= 10 && list.made <= 16, qPrintable(QString::number(list.made)));
        QVERIFY(table.cellForRowAtIndexPath({0, 0}));
        QVERIFY(!table.cellForRowAtIndexPath({0, 100}));
        QVERIFY(cellsMatchTheirRows(table));

        // Far down and back: the same few cells show the rows they pass.
        table.scrollToRowAtIndexPath({0, 990});
        QVERIFY(table.cellForRowAtIndexPath({0, 999}));
        QVERIFY(!table.cellForRowAtIndexPath({0, 0}));
        QVERIFY(cellsMatchTheirRows(table));
        for (int y = 0; y <= 20000; y += 300) {
            table.verticalScrollBar()->setValue(y);
            QVERIFY(cellsMatchTheirRows(table));
        }
        // A screenful and the margins above and below it.
        const int made = list.made;
        QVERIFY2(made <= 18, qPrintable(QString::number(made)));
        for (int y = 40000; y >= 0; y -= 700)
            table.verticalScrollBar()->setValue(y);
        QCOMPARE(list.made, made);
        QCOMPARE(table.madeCellCount(), made);

        // A tap lands on the row under it after all that reuse.
        table.verticalScrollBar()->setValue(44 * 500);
        QTest::mouseClick(table.cellForRowAtIndexPath({0, 501}), Qt::LeftButton);
        QCOMPARE(list.taps, QList<IndexPath>({{0, 501}}));

        // Fewer rows: idle cells beyond a few are released.
        list.count = 2;
        table.reloadData();
        QCOMPARE(table.visibleCells().size(), 2);
        QVERIFY(cellsMatchTheirRows(table));
        QVERIFY(table.madeCellCount() <= 2 + 8);
        QCOMPARE(table.verticalScrollBar()->value(), 0);
    }

    // A form's rows hold the screen's own fields: scrolled away and back, and reloaded,
    // they are the same widgets with what was typed.
    void keptCellsAreHiddenNeverDeleted()
    {
        // The form's fields: the table borrows those it shows, the rest stay the form's.
        QWidget keeper;
        QList<QLineEdit *> fields;
        for (int i = 0; i < 30; ++i)
            fields.append(new QLineEdit(&keeper));
        struct Form : TableViewDataSource
        {
            QList<QLineEdit *> *fields = nullptr;
            int numberOfRowsInSection(TableView *, int) override { return int(fields->size()); }
            QWidget *cellForRowAtIndexPath(TableView *, const IndexPath &p) override { return fields->at(p.row); }
        } form;
        form.fields = &fields;
        TableView table;
        table.resize(375, 300);
        table.setDataSource(&form);
        table.show();
        table.reloadData();
        QTest::keyClicks(fields.at(0), u"13812345678"_s);
        QPointer<QLineEdit> first = fields.at(0);

        table.scrollToRowAtIndexPath({0, 29});
        QVERIFY(first && first->isHidden());
        QVERIFY(!table.cellForRowAtIndexPath({0, 0}));
        QCOMPARE(table.cellForRowAtIndexPath({0, 29}), fields.at(29));
        table.reloadData();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        table.scrollToRowAtIndexPath({0, 0});
        QVERIFY(first && first->isVisible());
        QCOMPARE(table.cellForRowAtIndexPath({0, 0}), first.data());
        QCOMPARE(first->text(), u"13812345678"_s);
        QCOMPARE(table.madeCellCount(), 0);
    }

    void separatorsArePaintedUnderEachRow()
    {
        TableView table;
        LongList list(table);
        list.count = 5;
        table.resize(375, 300);
        table.setDataSource(&list);
        table.setDelegate(&list);
        table.setSeparatorColor(Qt::red);
        table.show();
        table.reloadData();
        // No widget per line: the content holds the cells and one painted layer.
        QCOMPARE(table.contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 5 + 1);
        const QImage shot = table.viewport()->grab().toImage();
        QCOMPARE(QColor(shot.pixel(100, 43)), QColor(Qt::red));
        QCOMPARE(QColor(shot.pixel(100, 87)), QColor(Qt::red));
        QVERIFY(QColor(shot.pixel(5, 43)) != QColor(Qt::red)); // inset from the left edge
        QVERIFY(QColor(shot.pixel(100, 20)) != QColor(Qt::red));
        table.setSeparatorsVisible(false);
        QVERIFY(QColor(table.viewport()->grab().toImage().pixel(100, 43)) != QColor(Qt::red));
    }

    // As a finger would: a drag moves the list and taps nothing; a thin indicator shows
    // while it moves, in place of the desktop scroll bar, and goes again.
    void dragScrollsWithAnIndicator()
    {
        TableView table;
        LongList list(table);
        list.count = 50;
        table.resize(375, 400);
        table.setDataSource(&list);
        table.setDelegate(&list);
        table.show();
        table.reloadData();
        QVERIFY(!table.verticalScrollBar()->isVisible());
        QWidget *indicator = table.findChild<QWidget *>(u"scrollIndicator"_s);
        QVERIFY(indicator && !indicator->isVisible());

        drag(table, {100, 150}, {0, -200});
        QCOMPARE(table.verticalScrollBar()->value(), 200);
        QVERIFY(list.taps.isEmpty());
        QVERIFY(cellsMatchTheirRows(table));
        QVERIFY(indicator->isVisible());
        QVERIFY(indicator->width() <= 3);
        QCOMPARE(indicator->geometry().right(), table.viewport()->geometry().right() - 2);
        QTRY_VERIFY(!indicator->isVisible());

        // Back down with the finger; a sideways move is not a scroll.
        drag(table, {100, 100}, {0, 150});
        QCOMPARE(table.verticalScrollBar()->value(), 50);
        drag(table, {100, 100}, {150, 20});
        QCOMPARE(table.verticalScrollBar()->value(), 50);
        QVERIFY(list.taps.isEmpty());
        // A tap still taps.
        QTest::mouseClick(table.cellForRowAtIndexPath({0, 6}), Qt::LeftButton);
        QCOMPARE(list.taps, QList<IndexPath>({{0, 6}}));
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
