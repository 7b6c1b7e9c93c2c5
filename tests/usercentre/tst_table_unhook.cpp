/*
 * Checks that when a user-centre screen is popped and destroyed, the tables it drove no longer
 * point back to it through a data source or delegate. Each data row gives a factory for the screen
 * and a function that picks out its tables. The test pushes the screen and, in a handler on its
 * destroyed signal, resizes, scrolls and reloads every table that is already unhooked, counting
 * any table that is still hooked. init opens the fixture and stores a logged-in user before each
 * row; cleanup closes it again.
 */
#include "core/login/Config.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/TableView.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "usercentre/VMVirtualCoinViewController.h"
#include "usercentre/userProfileViewController.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

using MakeScreen = std::function<Screen *()>;
using TablesOf = std::function<QList<TableView *>(Screen *)>;
// Declared so the std::function types can serve as QTest data columns.
Q_DECLARE_METATYPE(MakeScreen)
Q_DECLARE_METATYPE(TablesOf)

// The user centre's screens whose tables call back into them go while their tables still
// move: the tables outlive the screens' own part, and ask them nothing from then on.
class TableUnhookTest : public QObject
{
    Q_OBJECT

private:
    ScreenFixture screen;

private slots:
    void init()
    {
        screen.open();
        // Each row starts from a stored user number and a logged-in state.
        Config::saveUserNo(u"13800138000"_s);
        Config::saveUserLoinState(true);
    }

    void cleanup() { screen.close(); }

    void screenGoesWhileItsTableMoves_data()
    {
        QTest::addColumn<MakeScreen>("make");
        QTest::addColumn<TablesOf>("tablesOf");
        QTest::newRow("coin page") << MakeScreen([] {
            return new VMVirtualCoinViewController;
        }) << TablesOf([](Screen *page) {
            // The static_cast relies on this row's factory building a coin page.
            auto *coins = static_cast<VMVirtualCoinViewController *>(page);
            return QList<TableView *>{coins->increaseTableView(), coins->consumeTableView()};
        });
        QTest::newRow("profile") << MakeScreen([] {
            return new userProfileViewController;
        }) << TablesOf([](Screen *profile) {
            return QList<TableView *>{static_cast<userProfileViewController *>(profile)->tableView()};
        });
    }

    void screenGoesWhileItsTableMoves()
    {
        QFETCH(MakeScreen, make);
        QFETCH(TablesOf, tablesOf);
        // Guarded so the pointer becomes null once the pop has destroyed the screen.
        QPointer<Screen> shown = make();
        screen.nav()->pushViewController(shown, false);
        const QList<TableView *> tables = tablesOf(shown);
        for (const TableView *table : tables)
            QVERIFY(table);

        // As the screen's own part goes, a layout pass and a scroll step still reach its
        // tables: they find no data source or delegate to ask.
        int stillHooked = 0;
        int laidOut = 0;
        // destroyed is emitted from the QObject destructor, after the screen's own destructor has
        // run, so each table is checked at the point where the screen's part is already gone.
        connect(shown, &QObject::destroyed, this, [&tables, &stillHooked, &laidOut] {
            for (TableView *table : tables) {
                if (table->dataSource() || table->delegate()) {
                    ++stillHooked;
                    continue;
                }
                // Growing the table by 40, scrolling to the end and reloading force a layout pass,
                // a scroll step and a data request on a table whose screen is going.
                table->resize(table->width(), table->height() + 40);
                table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
                table->reloadData();
                ++laidOut;
            }
        });
        // The pop may destroy the screen only later on the event loop, so the spy is waited on
        // with QTRY.
        QSignalSpy gone(shown, &QObject::destroyed);
        screen.nav()->popViewControllerAnimated(false);
        QTRY_COMPARE(gone.size(), 1);
        QVERIFY2(stillHooked == 0, "a table still calls back into its destroyed screen");
        // Every table must have been unhooked and have gone through the layout steps.
        QCOMPARE(laidOut, int(tables.size()));
    }
};

VELMORA_TEST_MAIN(TableUnhookTest)
#include "tst_table_unhook.moc"
