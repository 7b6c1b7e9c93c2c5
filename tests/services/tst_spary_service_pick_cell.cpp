/*
 * Drives the spray part picker, sparyServicePickCell, in a phone-sized window. It has five
 * body-side pages of part buttons and a sixth page of mirror, door handle and whole-car areas, all
 * in a horizontal scroll view with a page control. Taps go to the window at mapped points, so they
 * are hit-tested through the scroll view like real touches. Each tap reports its part, chosen flag
 * and sender through the selectService callback, which the test records in taps. The owner can
 * refuse a tap with undoTap. The car-model button pushes a series picker, and its completion block
 * updates the row and returns to the owner.
 */
#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/Window.h"
#include "services/SprayBodySideView.h"
#include "services/otherSparyAreaView.h"
#include "services/sparyServicePickCell.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

// Lets the page enum be used as a data-table column.
Q_DECLARE_METATYPE(VMSprayPartPage)

namespace {

// One call of the selection callback, with its part, whether it chose or released it, and the
// widget it came from.
struct Tap
{
    VMSprayPartCode code;
    bool chosen;
    QWidget *sender;
};

} // namespace

// The part picker shown in a phone window, tapped where the user taps.
class SparyServicePickCellTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Window> window;
    Screen *root = nullptr;
    NavigationController *nav = nullptr;
    // The cell is owned by root, and one test deletes it, so a guarded pointer is used rather than
    // an owning one.
    QPointer<sparyServicePickCell> cell;
    QList<Tap> taps;

    // A tap at `point` of the page at `position`, as the window delivers it.
    void tapPage(int position, QPoint point)
    {
        // Jumps to the page without animation, so the page's position is final before the point is
        // mapped.
        cell->scrollToPage(position, false);
        QWidget *page = cell->pages().at(position);
        // Clicking through the window handle sends the event to whatever widget is under the
        // point, as a user's tap would be.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, page->mapTo(window.get(), point));
    }

    bool showsImage(ImageButton *button, const QString &name) const
    {
        // The images are compared pixel for pixel, not by name.
        return button->backgroundImage().toImage() == Images::imageNamed(name).toImage();
    }

private slots:
    void init()
    {
        taps.clear();
        window = std::make_unique<Window>();
        root = new Screen;
        nav = new NavigationController(root);
        window->setRootViewController(nav);
        cell = new sparyServicePickCell(root);
        cell->move(0, 0);
        cell->setNav(nav);
        cell->setTabVc(root);
        cell->setSelectService([this](VMSprayPartCode code, bool chosen, QWidget *sender) {
            taps.append({code, chosen, sender});
        });
        window->makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() { window.reset(); }

    void eachBodyPartTogglesRedAndBlack_data()
    {
        QTest::addColumn<VMSprayPartPage>("page");
        QTest::addColumn<int>("part");
        for (const VMSprayPartPage page :
             {VMSprayPartPage::LeftSide, VMSprayPartPage::RightSide, VMSprayPartPage::FrontSide,
              VMSprayPartPage::BackSide, VMSprayPartPage::TopSide}) {
            const QList<VMSprayPartCode> codes = sprayPartTable::partsOfPage(page);
            // One row per part, named by the part's code text; i is the part's index within its
            // page.
            for (int i = 0; i < codes.size(); ++i)
                QTest::newRow(qPrintable(sprayPartCodeText(codes.at(i)))) << page << i;
        }
    }

    void eachBodyPartTogglesRedAndBlack()
    {
        QFETCH(VMSprayPartPage, page);
        QFETCH(int, part);
        SprayBodySideView *view = cell->bodySideView(page);
        ImageButton *button = view->buttons().at(part);
        const VMSprayPartCode code = sprayPartTable::partsOfPage(page).at(part);
        // Each button is named by its part's code text.
        QCOMPARE(button->objectName(), sprayPartCodeText(code));
        QVERIFY(showsImage(button, sprayPartCodeText(code) + u"_black"_s));
        // Checks the red image exists, so an image that silently failed to load cannot pass the
        // tap check below.
        QVERIFY(!Images::imageNamed(sprayPartCodeText(code) + u"_red"_s).isNull());

        tapPage(int(page), button->geometry().center());
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.at(0).code, code);
        QVERIFY(taps.at(0).chosen);
        QCOMPARE(taps.at(0).sender, button);
        // The first tap chooses the part and turns its image red; the second below releases it
        // back to black.
        QVERIFY(button->isSelected());
        QVERIFY(showsImage(button, sprayPartCodeText(code) + u"_red"_s));

        tapPage(int(page), button->geometry().center());
        QCOMPARE(taps.size(), 2);
        QCOMPARE(taps.at(1).code, code);
        QVERIFY(!taps.at(1).chosen);
        QVERIFY(showsImage(button, sprayPartCodeText(code) + u"_black"_s));
    }

    void tapsOutsideAnyPartReportNothing_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QPoint>("point");
        for (int position = 0; position < sparyServicePickCell::pageCount; ++position) {
            // Two points per page, near opposite corners, that are expected to lie outside every
            // part.
            QTest::addRow("page %d corner", position) << position << QPoint(3, 3);
            QTest::addRow("page %d bottom right", position) << position << QPoint(372, 197);
        }
        // Gaps inside a page's drawing: a wheel, a windscreen, and spaces between parts or areas.
        QTest::newRow("left side wheel") << 0 << QPoint(75, 150);
        QTest::newRow("front windscreen") << 2 << QPoint(187, 60);
        QTest::newRow("top between roof and bonnet") << 4 << QPoint(245, 100);
        QTest::newRow("between the areas") << 5 << QPoint(187, 100);
    }

    void tapsOutsideAnyPartReportNothing()
    {
        QFETCH(int, position);
        QFETCH(QPoint, point);
        tapPage(position, point);
        QVERIFY(taps.isEmpty());
        // Any stray selection would show up as a selected button on any page or a count other than
        // "0".
        for (QWidget *page : cell->pages()) {
            if (auto *side = qobject_cast<SprayBodySideView *>(page)) {
                for (ImageButton *button : side->buttons())
                    QVERIFY(!button->isSelected());
            }
        }
        otherSparyAreaView *other = cell->otherAreaView();
        for (QLabel *label : {other->leftMirrorCountLabel(), other->rightMirrorCountLabel(),
                              other->doorKnobCountLabel(), other->wholeCarCountLabel()})
            QCOMPARE(label->text(), u"0"_s);
    }

    void doorHandlesCountToFourThenNone()
    {
        otherSparyAreaView *other = cell->otherAreaView();
        const QPoint handle = other->doorKnobButton()->geometry().center();
        QStringList counts;
        QList<bool> chosen;
        // Six taps take the door handle count through 1, 2, 3 and 4, back to 0 and then to 1.
        for (int i = 0; i < 6; ++i) {
            tapPage(5, handle);
            counts.append(other->doorKnobCountLabel()->text());
            chosen.append(taps.last().chosen);
            QCOMPARE(taps.last().code, VMSprayPartCode::doorKnob);
            // Door handle taps report the count label as their sender, not the button.
            QCOMPARE(taps.last().sender, other->doorKnobCountLabel());
        }
        QCOMPARE(counts, QStringList({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"0"_s, u"1"_s}));
        // Only the tap that takes the count back to 0 reports false.
        QCOMPARE(chosen, QList<bool>({true, true, true, true, false, true}));
    }

    void mirrorsAndWholeCarAreOnOrOff_data()
    {
        QTest::addColumn<int>("area");
        // Index 2, the door handle, is left out because it counts up to four instead of toggling.
        QTest::newRow("left mirror") << 0;
        QTest::newRow("right mirror") << 1;
        QTest::newRow("whole car") << 3;
    }

    void mirrorsAndWholeCarAreOnOrOff()
    {
        QFETCH(int, area);
        otherSparyAreaView *other = cell->otherAreaView();
        const QList<QPushButton *> buttons = {other->leftMirrorButton(), other->rightMirrorButton(),
                                              other->doorKnobButton(), other->wholeCarButton()};
        const QList<QLabel *> labels = {other->leftMirrorCountLabel(), other->rightMirrorCountLabel(),
                                        other->doorKnobCountLabel(), other->wholeCarCountLabel()};
        const QList<VMSprayPartCode> codes = {VMSprayPartCode::leftMirror, VMSprayPartCode::rightMirror,
                                              VMSprayPartCode::doorKnob, VMSprayPartCode::wholeCar};
        tapPage(5, buttons.at(area)->geometry().center());
        QCOMPARE(labels.at(area)->text(), u"1"_s);
        tapPage(5, buttons.at(area)->geometry().center());
        QCOMPARE(labels.at(area)->text(), u"0"_s);
        tapPage(5, buttons.at(area)->geometry().center());
        QCOMPARE(labels.at(area)->text(), u"1"_s);
        QCOMPARE(taps.size(), 3);
        QCOMPARE(taps.at(0).chosen, true);
        QCOMPARE(taps.at(1).chosen, false);
        QCOMPARE(taps.at(2).chosen, true);
        for (const Tap &tap : std::as_const(taps))
            QCOMPARE(tap.code, codes.at(area));
    }

    void tapsWorkWithoutAnOwner()
    {
        // With no callback set, taps still select parts and count.
        cell->setSelectService({});
        ImageButton *roof = cell->bodySideView(VMSprayPartPage::TopSide)->button(VMSprayPartCode::i);
        tapPage(4, roof->geometry().center());
        QVERIFY(roof->isSelected());
        tapPage(5, cell->otherAreaView()->doorKnobButton()->geometry().center());
        QCOMPARE(cell->otherAreaView()->doorKnobCountLabel()->text(), u"1"_s);
    }

    void refusedTapsAreTakenBack()
    {
        // The owner refuses every tap that asks for a part.
        cell->setSelectService([this](VMSprayPartCode code, bool chosen, QWidget *) {
            if (chosen)
                cell->undoTap(code);
        });
        ImageButton *bonnet = cell->bodySideView(VMSprayPartPage::TopSide)->button(VMSprayPartCode::g);
        tapPage(4, bonnet->geometry().center());
        // The refused part ends up unselected and black again.
        QVERIFY(!bonnet->isSelected());
        QVERIFY(showsImage(bonnet, u"g_black"_s));
        tapPage(5, cell->otherAreaView()->doorKnobButton()->geometry().center());
        // A refused door handle tap takes the count back from 1 to 0.
        QCOMPARE(cell->otherAreaView()->doorKnobCountLabel()->text(), u"0"_s);
        tapPage(5, cell->otherAreaView()->leftMirrorButton()->geometry().center());
        QCOMPARE(cell->otherAreaView()->leftMirrorCountLabel()->text(), u"0"_s);
    }

    void pageControlFollowsTheScroll()
    {
        for (int page = 0; page < sparyServicePickCell::pageCount; ++page) {
            cell->scrollToPage(page, false);
            // Each page is 375 wide, so page n sits at scroll value n × 375.
            QCOMPARE(cell->pickServiceScrollView()->horizontalScrollBar()->value(), page * 375);
            QCOMPARE(cell->servicePageControl()->currentPage(), page);
        }
        QCOMPARE(cell->servicePageControl()->numberOfPages(), 6);
    }

    void dragAcrossAPartTurnsThePageWithoutATap()
    {
        cell->scrollToPage(0, false);
        ImageButton *door = cell->bodySideView(VMSprayPartPage::LeftSide)->button(VMSprayPartCode::e1);
        const QPoint start = door->mapTo(window.get(), door->rect().center());
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, start);
        // Ten 25-pixel steps, 250 in all, drag leftward, starting on a door button.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window->windowHandle(), start - QPoint(step * 25, 0));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, start - QPoint(250, 0));
        // A 250-pixel drag ends on page 1 at scroll value 375, and the press on the door is
        // neither reported nor selected.
        QCOMPARE(cell->servicePageControl()->currentPage(), 1);
        QCOMPARE(cell->pickServiceScrollView()->horizontalScrollBar()->value(), 375);
        QVERIFY(taps.isEmpty());
        QVERIFY(!door->isSelected());
    }

    void totalShowsTwoDecimals()
    {
        QCOMPARE(cell->serviceTotalCostLabel()->text(), u"总计：0.00"_s);
        // The price is held in hundredths: 123450 shows as "1234.50", and 0 as "0.00".
        cell->setTotalSelectedPrice(123450);
        QCOMPARE(cell->totalSelectedPrice(), 123450);
        QCOMPARE(cell->serviceTotalCostLabel()->text(), u"总计：1234.50"_s);
    }

    void seriesChoiceNamesTheButtonAndReturnsToTheOwner()
    {
        QStringList reported;
        // Records each series code the row hands back to its owner.
        cell->setChoosedCarSeriesBlock([&](const QString &code) { reported.append(code); });
        QTest::mouseClick(cell->selectCarModelButton(), Qt::LeftButton);
        auto *picker = qobject_cast<TNCarBrandSelectOfBrandViewController *>(nav->topViewController());
        QVERIFY(picker);
        // The pushed picker is set to TNSelectLeverSecond with the normal source type.
        QCOMPARE(picker->selectLever(), TNSelectLeverSecond);
        QCOMPARE(picker->sourceType(), TNSourceTypeNormal);

        auto series = std::make_shared<TNCarSeriesModel>();
        series->name = u"卓驿 S5"_s;
        series->code = u"5012"_s;
        // Calls the picker's completion directly with only a series. The other two arguments are
        // null.
        picker->completeBlock()(nullptr, series, nullptr);
        QCOMPARE(cell->selectCarModelButton()->text(), u"卓驿 S5"_s);
        QCOMPARE(reported, QStringList({u"5012"_s}));
        // Returning to the owner is animated, so the check polls until only root is left on the
        // stack.
        QTRY_COMPARE(nav->viewControllers(), QList<Screen *>({root}));
    }

    void seriesChoiceAfterTheOwnerWentDoesNothing()
    {
        QTest::mouseClick(cell->selectCarModelButton(), Qt::LeftButton);
        auto *picker = qobject_cast<TNCarBrandSelectOfBrandViewController *>(nav->topViewController());
        QVERIFY(picker);
        // The block is copied before the cell goes, so it can be called after the cell is deleted.
        const TNCarBrandSelectCompleteBlock complete = picker->completeBlock();
        delete cell.data();
        auto series = std::make_shared<TNCarSeriesModel>();
        series->code = u"1"_s;
        complete(nullptr, series, nullptr);
        // Once the cell is gone, completing does nothing: the picker stays on top and nothing is
        // popped.
        QCOMPARE(nav->topViewController(), picker);
    }
};

VELMORA_TEST_MAIN(SparyServicePickCellTest)
#include "tst_spary_service_pick_cell.moc"
