/*
 * Tests small view helpers: cutting or trimming a navigation stack, a bar's drop shadow, moving a
 * widget's y origin, a title-and-image button, a padded text field, a detail row's separator line,
 * a table that reports ended touches, and a cascade that slides table rows in from an index. Each
 * slot builds its widgets locally, calls one helper and checks the resulting geometry, stack or
 * callbacks. QPointer copies of screens show that screens leaving a stack are destroyed, and QTRY
 * waits cover work that finishes later on the event loop. The cascade slots share showFiveRows, so
 * they all start from five laid-out rows in a 400-high table.
 */
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/LayerShadow.h"
#include "platform/widgets/NavigationBar.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Window.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/RJTextImageButton.h"
#include "ui/UINavigationBar+VMDropShadow.h"
#include "ui/UINavigationController+popToSpecificController.h"
#include "ui/UITableView+animation.h"
#include "ui/UIView+changeOrigin.h"
#include "ui/VMTextField.h"
#include "ui/VMTouchTableView.h"
#include "ui/singelServiceDetail.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Serves the widgets in `cells` as the rows of a single section; the row count is the list size,
// and p.row must lie inside the list because at() is unchecked.
class Rows : public TableViewDataSource
{
public:
    QList<QWidget *> cells;
    int numberOfRowsInSection(TableView *, int) override { return int(cells.size()); }
    QWidget *cellForRowAtIndexPath(TableView *, const IndexPath &p) override { return cells.at(p.row); }
};

// Five label rows in a table of 375 × 400, shown and loaded.
void showFiveRows(Rows &rows, TableView &table)
{
    for (int i = 0; i < 5; ++i)
        rows.cells.append(new QLabel(QString::number(i)));
    table.resize(375, 400);
    // The data source and size are set before reloadData, so the load sees all five cells at the
    // final table size.
    table.setDataSource(&rows);
    table.show();
    table.reloadData();
}

} // namespace

class ViewHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void popToSpecificControllerCutsTheStack_data()
    {
        QTest::addColumn<int>("target"); // index into the stack of four, -1 for a screen not on it
        // Expected stack length after the pop: the target index plus one, so "middle" (index 1)
        // keeps 2 screens, and a screen not on the stack keeps all 4.
        QTest::addColumn<int>("remaining");
        QTest::newRow("bottom") << 0 << 1;
        QTest::newRow("middle") << 1 << 2;
        QTest::newRow("top") << 3 << 4;
        QTest::newRow("not on the stack") << -1 << 4;
    }

    void popToSpecificControllerCutsTheStack()
    {
        QFETCH(int, target);
        QFETCH(int, remaining);
        Window window;
        // The root screen plus three pushes gives a stack of four, which matches the data rows'
        // indexes 0 to 3.
        auto *nav = new NavigationController(new Screen);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        for (int i = 0; i < 3; ++i)
            nav->pushViewController(new Screen, false);
        const QList<Screen *> before = nav->viewControllers();
        // Guarded copies let the test see whether the screens above the target are destroyed; the
        // raw pointers in `before` are only compared, never dereferenced after the pop.
        QList<QPointer<Screen>> watched(before.cbegin(), before.cend());
        // Lives on this frame and is never pushed, so popping to it must leave the stack
        // unchanged.
        Screen stranger;
        popToSpecificController(nav, target < 0 ? &stranger : before.at(target));
        QCOMPARE(nav->viewControllers(), before.mid(0, remaining));
        // The new top is the last screen kept; for example, target 1 gives remaining 2 and a top
        // of before.at(1).
        QCOMPARE(nav->topViewController(), before.at(remaining - 1));
        // The screens above are let go.
        for (int i = remaining; i < before.size(); ++i)
            QTRY_VERIFY(watched.at(i).isNull());
    }

    // A screen leaves the stack from wherever it stands; one not on it changes nothing.
    void removeFromStackTakesOutOneScreen()
    {
        Window window;
        auto *nav = new NavigationController(new Screen);
        window.setRootViewController(nav);
        window.makeKeyAndVisible();
        for (int i = 0; i < 2; ++i)
            nav->pushViewController(new Screen, false);
        const QList<Screen *> before = nav->viewControllers();
        // Watched so that, once removed, the screen is expected to be destroyed, possibly only
        // after the event loop runs, hence the QTRY wait below.
        QPointer<Screen> middle = before.at(1);
        Screen stranger;
        // A screen that is not on the stack is tried first; the list must match `before` exactly.
        removeFromStack(nav, &stranger);
        QCOMPARE(nav->viewControllers(), before);
        removeFromStack(nav, middle);
        // The extra parentheses keep the comma in the braced list from splitting the macro's
        // arguments.
        QCOMPARE(nav->viewControllers(), (QList<Screen *>{before.at(0), before.at(2)}));
        QCOMPARE(nav->topViewController(), before.at(2));
        QTRY_VERIFY(middle.isNull());
    }

    // No screen uses the bar's drop shadow; it stays a toolkit piece: the bar's own shape,
    // offset and blurred, falling outside the bar.
    void dropShadowFallsOutsideTheBar()
    {
        NavigationBar bar;
        bar.resize(375, 64);
        // Offset (0, 2), blur radius 3, black, opacity 0.4; each value is read back from the
        // installed effect below.
        dropShadowWithOffset(&bar, QSizeF(0, 2), 3, Qt::black, 0.4);
        auto *shadow = qobject_cast<LayerShadow *>(bar.graphicsEffect());
        QVERIFY(shadow);
        // The shadow path takes the bar's whole 375 × 64 rect, not a line under it.
        QCOMPARE(shadow->shadowPath().boundingRect(), QRectF(0, 0, 375, 64));
        QCOMPARE(shadow->offset(), QPointF(0, 2));
        QCOMPARE(shadow->radius(), 3.0);
        QCOMPARE(shadow->opacity(), 0.4);
        QCOMPARE(shadow->color(), QColor(Qt::black));
        // With the path shifted down 2 and blurred by 3, the effect's bounds must reach past the
        // bar's bottom edge at 64.
        QVERIFY(shadow->boundingRectFor(QRectF(bar.rect())).bottom() > 64);
    }

    void changeOriginYKeepsSizeAndMovesToTheInset()
    {
        QWidget view;
        view.setGeometry(100, 100, 50, 20);
        // From (100, 100) the widget is expected at (8, 5) while keeping its 50 × 20 size.
        changeOriginY(&view, 5);
        QCOMPARE(view.geometry(), QRect(8, 5, 50, 20));
    }

    void textImageButtonPutsTheImageAfterTheTitle()
    {
        RJTextImageButton button;
        button.setTitle(u"睢宁"_s);
        button.setImage(Images::imageNamed(u"home_down"_s));
        button.resize(80, 50);
        button.show();
        // Read from the label's size hint, so the expected geometry follows the font instead of a
        // fixed width.
        const int titleWidth = button.titleLabel()->sizeHint().width();
        QCOMPARE(button.titleLabel()->font().pixelSize(), 17);
        QCOMPARE(button.titleLabel()->geometry(), QRect(0, 0, titleWidth, 44));
        // The image area starts 3 past the title and takes the rest of the 80 width; a title 34
        // wide would put it at x 37, 43 wide.
        QCOMPARE(button.imageView()->geometry(), QRect(titleWidth + 3, 0, 80 - titleWidth - 3, 44));
        QCOMPARE(button.imageView()->contentMode(), ImageView::ContentMode::Left);
        // The image is drawn unscaled at the left of its area, centred vertically.
        const QRectF image = button.imageView()->imageRect();
        QCOMPARE(image.left(), 0.0);
        // 22 is half of the 44-high area, so the image is centred vertically.
        QCOMPARE(image.center().y(), 22.0);
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        // A press on the image area must still count as one click of the button itself.
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.imageView()->geometry().center());
        QCOMPARE(clicked.size(), 1);
    }

    void textFieldKeepsTenPointsFromEitherEdge()
    {
        VMTextField field(QRect(20, 100, 300, 40));
        QCOMPARE(field.geometry(), QRect(20, 100, 300, 40));
        // Both side views are 10 wide and as tall as the field, matching the 10-point text margins
        // on each side.
        QCOMPARE(field.leftView()->size(), QSize(10, 40));
        QCOMPARE(field.rightView()->size(), QSize(10, 40));
        QCOMPARE(field.textMargins(), QMargins(10, 0, 10, 0));
    }

    void serviceDetailLineFollowsShowLineView()
    {
        singelServiceDetail detail;
        detail.resize(300, 30);
        detail.show();
        // Before any setter call the flag reads false while the line is shown; only
        // setShowLineView drives the line's visibility after that.
        QVERIFY(!detail.showLineView());
        QVERIFY(detail.lineView()->isVisible());
        detail.serviceNameLabel()->setText(u"车辆颜色"_s);
        detail.countLabel()->setText(u"白色"_s);
        detail.setShowLineView(false);
        QVERIFY(!detail.lineView()->isVisible());
        detail.setShowLineView(true);
        QVERIFY(detail.lineView()->isVisible());
        // QRect::bottom is top plus height minus one, so 29 puts the line on the last pixel row of
        // the 30-high row.
        QCOMPARE(detail.lineView()->geometry().bottom(), 29);
    }

    void touchTableReportsEndedTouchesAfterItsOwnHandling()
    {
        Rows rows;
        rows.cells = {new QLabel(u"行一"_s), new QLabel(u"行二"_s)};
        // An editable child placed inside the second row, used later to check that a touch on it
        // is not reported as ended.
        auto *field = new QLineEdit(rows.cells.at(1));
        field->setGeometry(200, 5, 100, 30);
        VMTouchTableView table;
        table.resize(375, 400);
        table.setDataSource(&rows);
        table.show();
        table.reloadData();
        QList<IndexPath> taps;
        connect(&table, &TableView::rowSelected, this, [&](const IndexPath &p) { taps.append(p); });
        int ended = 0;
        QList<int> tapsWhenEnded;
        table.setTouchesEndedBlock([&] {
            ++ended;
            // Records how many row taps had been seen at each ended report, which proves the order
            // of the two callbacks.
            tapsWhenEnded.append(int(taps.size()));
        });

        QTest::mouseClick(rows.cells.at(0), Qt::LeftButton);
        QCOMPARE(taps.size(), 1);
        QCOMPARE(ended, 1);
        QCOMPARE(tapsWhenEnded, QList<int>{1}); // the row's tap ran first
        // Below the rows.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(100, 300));
        QCOMPARE(ended, 2);
        // A field of a row keeps its touch.
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(ended, 2);

        // With the block cleared, row taps still select (taps reaches 2) and nothing more is
        // counted.
        table.setTouchesEndedBlock({});
        QTest::mouseClick(rows.cells.at(1), Qt::LeftButton);
        QCOMPARE(taps.size(), 2);
        QCOMPARE(ended, 2);
    }

    void cascadeSlidesTheRowsFromAnIndexOn()
    {
        // Kept alive for the whole slot so the cascade is actually animating while the positions
        // are sampled.
        TestSupport::AnimationsOn animations;
        Rows rows;
        TableView table;
        showFiveRows(rows, table);
        QList<QPoint> places;
        for (QWidget *cell : rows.cells)
            places.append(cell->pos());

        QList<bool> finished;
        performAnimationFromIndex(&table, 2, [&](bool done) { finished.append(done); });
        // The table ignores the mouse while rows slide; the attribute must be cleared again once
        // the cascade finishes.
        QVERIFY(table.testAttribute(Qt::WA_TransparentForMouseEvents));
        // The rows before the index stay; the others start one table height below.
        QCOMPARE(rows.cells.at(0)->pos(), places.at(0));
        QCOMPARE(rows.cells.at(1)->pos(), places.at(1));
        for (int i = 2; i < 5; ++i)
            QCOMPARE(rows.cells.at(i)->pos(), places.at(i) + QPoint(0, 400));
        // The completion must run exactly once, with true, and only then are all rows back at
        // their places.
        QTRY_COMPARE(finished, QList<bool>{true});
        for (int i = 0; i < 5; ++i)
            QCOMPARE(rows.cells.at(i)->pos(), places.at(i));
        QVERIFY(!table.testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // Rows the caller hid come back from the index on, whether or not anything slides.
    void cascadeUnhidesTheRowsFromTheIndexOn_data()
    {
        QTest::addColumn<bool>("animated");
        QTest::newRow("sliding") << true;
        QTest::newRow("animations off") << false;
    }

    void cascadeUnhidesTheRowsFromTheIndexOn()
    {
        QFETCH(bool, animated);
        // Built only for the "sliding" row, so the same checks run both with and without the
        // object that turns animations on.
        std::optional<TestSupport::AnimationsOn> animations;
        if (animated)
            animations.emplace();
        Rows rows;
        TableView table;
        showFiveRows(rows, table);
        QList<QPoint> places;
        for (QWidget *cell : rows.cells) {
            places.append(cell->pos());
            // All five rows are hidden first; afterwards rows 0 and 1 must stay hidden and rows 2
            // to 4 must be shown, at unchanged positions.
            cell->hide();
        }
        QList<bool> finished;
        performAnimationFromIndex(&table, 2, [&](bool done) { finished.append(done); });
        QTRY_COMPARE(finished, QList<bool>{true});
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(rows.cells.at(i)->isHidden(), i < 2);
            QCOMPARE(rows.cells.at(i)->pos(), places.at(i));
        }
    }

    void cascadeReportsEvenWhenTheTableIsGone()
    {
        TestSupport::AnimationsOn animations;
        Rows rows;
        // Held by unique_ptr so the table can be destroyed while its cascade is still running.
        auto table = std::make_unique<TableView>();
        showFiveRows(rows, *table);
        QList<bool> finished;
        performAnimationFromIndex(table.get(), 0, [&](bool done) { finished.append(done); });
        // The completion must still arrive with true after its table is gone.
        table.reset();
        QTRY_COMPARE(finished, QList<bool>{true});
    }

    void cascadeOverNothingStillFinishesLater()
    {
        // No cells at all, so there is nothing to slide.
        Rows rows;
        TableView table;
        table.setDataSource(&rows);
        table.reloadData();
        QList<bool> finished;
        performAnimationFromIndex(&table, 0, [&](bool done) { finished.append(done); });
        QVERIFY(finished.isEmpty()); // through the main queue, not at once
        QTRY_COMPARE(finished, QList<bool>{true});
        // Mouse input must not be left blocked when nothing animated.
        QVERIFY(!table.testAttribute(Qt::WA_TransparentForMouseEvents));
    }
};

VELMORA_TEST_MAIN(ViewHelpersTest)
#include "tst_view_helpers.moc"
