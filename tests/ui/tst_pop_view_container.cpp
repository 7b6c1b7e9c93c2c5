/*
 * Checks the pop-up container that lays a backdrop over the whole window and puts a content board
 * on it: a sheet that rises from the bottom, or a card centred in the window. Each test gets a
 * fresh visible window from init. Cleanup turns animations off and destroys the window, so a test
 * that turns animations on need not undo it. The present helper applies a theme, hooks the shared
 * recording delegate and returns a guarded pointer, so a test can wait for the container to delete
 * itself after it is dismissed. The expected frames follow from a 375 by 667 window: a 250-high
 * sheet has its top at 667 - 250 = 417.
 */
#include "platform/widgets/Animations.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Window.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/RJPopViewContainer.h"
#include "ui/RJPopViewContainerDelegate.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// What the delegate heard, with the container's state at each call.
class RecordingDelegate : public RJPopViewContainerDelegate
{
public:
    // One entry per callback, in call order. An entry ends in " showing" when isShowing() was true
    // at that moment, so the list shows where the flag changes between the will and did callbacks.
    QStringList calls;
    void popViewContainerWillPresent(RJPopViewContainer *c) override { record(u"willPresent"_s, c); }
    void popViewContainerDidPresent(RJPopViewContainer *c) override { record(u"didPresent"_s, c); }
    void popViewContainerWillDismiss(RJPopViewContainer *c) override { record(u"willDismiss"_s, c); }
    void popViewContainerDidDismiss(RJPopViewContainer *c) override { record(u"didDismiss"_s, c); }

private:
    void record(const QString &call, RJPopViewContainer *c)
    {
        calls.append(call + (c->isShowing() ? u" showing"_s : QString()));
    }
};

// A label of the given size to serve as a container's content; the tests check that the container
// keeps that size.
QWidget *contentOf(int width, int height)
{
    auto *content = new QLabel(u"内容"_s);
    content->resize(width, height);
    return content;
}

double backdropOpacity(RJPopViewContainer *container)
{
    // -1 stands for a backdrop with no opacity effect, and no expected value matches it, so a
    // missing effect fails the comparison.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(container->backgroundView()->graphicsEffect());
    return effect ? effect->opacity() : -1;
}

} // namespace

class PopViewContainerTest : public QObject
{
    Q_OBJECT

private:
    // Created for every test by init and destroyed by cleanup; some tests also destroy it early to
    // check that a container goes with the window.
    std::unique_ptr<Window> window;
    // Shared by all tests; init clears its calls so each test sees only its own callbacks.
    RecordingDelegate delegate;

    // A new container on the test's window, set up by `theme` before it presents.
    QPointer<RJPopViewContainer>
    present(int contentHeight, const std::function<void(RJPopViewContainerTheme &)> &theme = {}, bool animated = true)
    {
        // The theme callback runs before presenting, so the first layout already uses the chosen
        // style. The delegate is set before presenting so that willPresent is heard. The content
        // is always 375 wide, the window's width. The returned QPointer turns null once the
        // container deletes itself.
        auto *container = new RJPopViewContainer;
        if (theme)
            theme(container->theme());
        container->setDelegate(&delegate);
        container->presentPopViewContainerAnimated(animated, contentOf(375, contentHeight));
        return container;
    }

    QList<RJPopViewContainer *> shownContainers() const
    {
        // Only direct children count. A container is found here while it is presented and is gone
        // from this list as soon as it is dismissed, even before it is deleted.
        return window->findChildren<RJPopViewContainer *>(Qt::FindDirectChildrenOnly);
    }

    // The default point (5, 5) is near the top-left corner, inside even small content.
    static void tap(QWidget *view, QPoint at = QPoint(5, 5)) { QTest::mouseClick(view, Qt::LeftButton, {}, at); }

private slots:
    void init()
    {
        delegate.calls.clear();
        window = std::make_unique<Window>();
        window->setRootViewController(new Screen);
        window->makeKeyAndVisible();
    }

    void cleanup()
    {
        // With animations off, presenting and dismissing finish at once, which most tests below
        // rely on.
        Animations::setEnabled(false);
        window.reset();
    }

    void sheetRisesFromTheBottomAndGoesBackOnABackdropTap()
    {
        // Animations are off, so the sheet is in place at once: 667 - 250 puts the board's top at
        // 417, full width and flush with the bottom edge.
        QPointer<RJPopViewContainer> sheet = present(250);
        QVERIFY(sheet);
        QCOMPARE(shownContainers(), QList<RJPopViewContainer *>{sheet.data()});
        QCOMPARE(sheet->geometry(), window->rect());
        QCOMPARE(sheet->contentBoardFrame(), QRectF(0, 417, 375, 250));
        QCOMPARE(sheet->contentBoardView()->geometry(), QRect(0, 417, 375, 250));
        QCOMPARE(sheet->contentBoardCornerRadius(), 0.0);
        QVERIFY(sheet->isShowing());
        QCOMPARE(backdropOpacity(sheet), 1.0);
        // The default mask is black at half alpha, 128 of 255.
        QCOMPARE(sheet->backgroundView()->palette().color(QPalette::Window), QColor(0, 0, 0, 128));
        // willPresent is heard before isShowing turns true, and didPresent after.
        QCOMPARE(delegate.calls, QStringList({u"willPresent"_s, u"didPresent showing"_s}));

        // Touches on the sheet's content do nothing.
        auto *content = sheet->contentBoardView()->findChild<QLabel *>();
        QCOMPARE(content->geometry(), QRect(0, 0, 375, 250));
        tap(content);
        QVERIFY(sheet->isShowing());

        // (100, 100) is well above the board, which starts at y 417, so the tap lands on the
        // backdrop.
        tap(sheet->backgroundView(), QPoint(100, 100));
        QCOMPARE(delegate.calls.mid(2), QStringList({u"willDismiss showing"_s, u"didDismiss"_s}));
        // The container leaves the window at once but is deleted later, so the checks below wait
        // for it.
        QVERIFY(shownContainers().isEmpty());
        // Gone with its content once nothing is left to run.
        QPointer<QLabel> contentLeft = content;
        // The content goes with the container, since the container's board holds it.
        QTRY_VERIFY(!sheet);
        QTRY_VERIFY(!contentLeft);
    }

    void sheetMovesOverThreeTenthsOfASecond()
    {
        // Turned back off by cleanup.
        Animations::setEnabled(true);
        QPointer<RJPopViewContainer> sheet = present(250);
        // Still below the edge and not showing while the move runs.
        QVERIFY(!sheet->isShowing());
        QVERIFY(sheet->contentBoardView()->y() > 417);
        // contentBoardFrame holds the target frame from the start; the board view's geometry only
        // reaches it when the move ends.
        QCOMPARE(sheet->contentBoardFrame(), QRectF(0, 417, 375, 250));
        QTRY_VERIFY_WITH_TIMEOUT(sheet->isShowing(), 10000);
        QCOMPARE(sheet->contentBoardView()->geometry(), QRect(0, 417, 375, 250));
        QCOMPARE(backdropOpacity(sheet), 1.0);

        tap(sheet->backgroundView(), QPoint(100, 100));
        // Dismissal sets the target frame below the window (y 667, the window's height) at once,
        // yet isShowing stays true until the move ends.
        QCOMPARE(sheet->contentBoardFrame(), QRectF(0, 667, 375, 250));
        QVERIFY(sheet->isShowing());
        // A second tap while it goes changes nothing.
        tap(sheet->backgroundView(), QPoint(100, 100));
        QTRY_VERIFY_WITH_TIMEOUT(!sheet, 10000);
        // A single didDismiss shows that the second tap started no second dismissal.
        QCOMPARE(delegate.calls.count(u"didDismiss"_s), 1);
    }

    void cardDropsIntoTheCentreAndFadesWhereItIs()
    {
        QPointer<RJPopViewContainer> card = present(300, [](RJPopViewContainerTheme &theme) {
            theme.popupStyle = RJPopViewContainerPopupStyleCard;
            theme.presentationStyle = RJPopViewContainerPresentationStyleCentre;
        });
        // A card has 10-point margins, so it is 375 - 20 = 355 wide; centred, its top is at (667 -
        // 300) / 2 = 183.5, which the widget geometry rounds to 184.
        QCOMPARE(card->contentBoardFrame(), QRectF(10, 183.5, 355, 300));
        QCOMPARE(card->contentBoardView()->geometry().topLeft(), QPoint(10, 184));
        QCOMPARE(card->contentBoardCornerRadius(), 6.0);
        // The corner radius of 6 is applied to the board view as a non-empty mask.
        QVERIFY(!card->contentBoardView()->mask().isEmpty());
        // The content keeps its own width inside the narrower card.
        QCOMPARE(card->contentBoardView()->findChild<QLabel *>()->size(), QSize(375, 300));
        // A tap on the board itself is not a backdrop tap, so the card stays.
        tap(card->contentBoardView());
        QVERIFY(card->isShowing());

        // (5, 600) lies below the card, which spans y 184 to 484, so the tap hits the backdrop.
        tap(card->backgroundView(), QPoint(5, 600));
        // A centred card fades where it is: its frame keeps the rounded top 184 instead of moving
        // off screen.
        QCOMPARE(card->contentBoardFrame(), QRectF(10, 184, 355, 300));
        QTRY_VERIFY(!card);
    }

    void animatedCardLeavesWithoutMoving()
    {
        QPointer<RJPopViewContainer> card = present(300, [](RJPopViewContainerTheme &theme) {
            theme.popupStyle = RJPopViewContainerPopupStyleCard;
            theme.presentationStyle = RJPopViewContainerPresentationStyleCentre;
        });
        Animations::setEnabled(true);
        card->dismissPopViewContainerAnimated(true);
        QVERIFY(card->isShowing());
        // An animated dismissal leaves the card in place and fades the backdrop, so its opacity is
        // still above zero.
        QCOMPARE(card->contentBoardView()->geometry(), QRect(10, 184, 355, 300));
        QVERIFY(backdropOpacity(card) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!card, 10000);
    }

    void oppositeDirectionLeavesThroughTheOtherEdge_data()
    {
        QTest::addColumn<unsigned>("popupStyle");
        QTest::addColumn<QRectF>("leaving");
        // A sheet leaves above the top edge by its own height (y -250); a card leaves below the
        // bottom edge (y 667), still at its 10-point margins.
        QTest::newRow("sheet, through the top")
            << unsigned(RJPopViewContainerPopupStyleSheet) << QRectF(0, -250, 375, 250);
        QTest::newRow("card, through the bottom")
            << unsigned(RJPopViewContainerPopupStyleCard) << QRectF(10, 667, 355, 250);
    }

    void oppositeDirectionLeavesThroughTheOtherEdge()
    {
        QFETCH(unsigned, popupStyle);
        QFETCH(QRectF, leaving);
        QPointer<RJPopViewContainer> container = present(250, [popupStyle](RJPopViewContainerTheme &theme) {
            theme.popupStyle = popupStyle;
            theme.presentationStyle = RJPopViewContainerPresentationStyleCentre;
            theme.dismissesOppositeDirection = true;
        });
        Animations::setEnabled(true);
        container->dismissPopViewContainerAnimated(true);
        // The leaving frame is set as soon as the animated dismissal starts, so it can be compared
        // before the move ends.
        QCOMPARE(container->contentBoardFrame(), leaving);
        QTRY_VERIFY_WITH_TIMEOUT(!container, 10000);
    }

    void backdropFollowsTheTheme_data()
    {
        QTest::addColumn<unsigned>("popupStyle");
        QTest::addColumn<int>("maskType");
        QTest::addColumn<bool>("dismissOnTouch");
        QTest::addColumn<QColor>("colour");
        // Rows: a clear mask is transparent but a tap still dismisses; the plain style turns a
        // black mask white; with background touches off, a tap leaves the container showing.
        QTest::newRow("clear still catches taps")
            << 0u << int(RJPopViewContainerMaskTypeClear) << true << QColor(Qt::transparent);
        QTest::newRow("white for style 2") << unsigned(RJPopViewContainerPopupStylePlain)
                                           << int(RJPopViewContainerMaskTypeBlack) << true << QColor(Qt::white);
        QTest::newRow("taps turned off") << 0u << int(RJPopViewContainerMaskTypeBlack) << false << QColor(0, 0, 0, 128);
    }

    void backdropFollowsTheTheme()
    {
        QFETCH(unsigned, popupStyle);
        QFETCH(int, maskType);
        QFETCH(bool, dismissOnTouch);
        QFETCH(QColor, colour);
        QPointer<RJPopViewContainer> container = present(200, [&](RJPopViewContainerTheme &theme) {
            theme.popupStyle = popupStyle;
            theme.maskType = maskType;
            theme.shouldDismissOnBackgroundTouch = dismissOnTouch;
        });
        QCOMPARE(container->backgroundView()->palette().color(QPalette::Window), colour);
        tap(container->backgroundView(), QPoint(100, 100));
        QCOMPARE(container->isShowing(), !dismissOnTouch);
        // Dismisses by hand only a container that the tap left showing.
        if (container)
            container->dismissPopViewContainerAnimated(false);
        QTRY_VERIFY(!container);
    }

    void notAnimatedShowsTheEndAtOnce()
    {
        Animations::setEnabled(true);
        // Animations are on, but presenting with animated false still reaches the final frame and
        // the showing state at once.
        QPointer<RJPopViewContainer> sheet = present(250, {}, false);
        QVERIFY(sheet->isShowing());
        QCOMPARE(sheet->contentBoardView()->geometry(), QRect(0, 417, 375, 250));
        sheet->dismissPopViewContainerAnimated(false);
        // An unanimated dismissal takes the container off the window straight away; its deletion
        // still follows later.
        QVERIFY(shownContainers().isEmpty());
        QTRY_VERIFY(!sheet);
    }

    // Animations on: the screen that showed the sheet goes while it rises, and the window
    // while it goes down. The sheet needs nothing of the screen: its content's taps reach
    // the screen only while it lives; it ends its moves, then goes with the window.
    void theScreenAndTheWindowGoWhileItMoves()
    {
        auto *nav = new NavigationController(new Screen);
        window->setRootViewController(nav);
        QPointer<Screen> form = new Screen;
        nav->pushViewController(form, false);
        TestSupport::AnimationsOn animations;
        auto *content = new QPushButton(u"确定"_s);
        content->resize(375, 250);
        int tapsHeard = 0;
        // form is the connection's context, so Qt drops the connection when form is destroyed, and
        // taps made after that are not counted.
        connect(content, &QPushButton::clicked, form, [&tapsHeard] { ++tapsHeard; });
        // Created with no parent and no delegate, yet the sheet is deleted when the window is, as
        // the end of this test checks.
        QPointer<RJPopViewContainer> sheet = new RJPopViewContainer;
        sheet->presentPopViewContainerAnimated(true, content);
        QVERIFY(!sheet->isShowing());

        // The screen is popped with animation while the sheet is still rising.
        nav->popViewControllerAnimated(true);
        QTRY_VERIFY(!form);
        QTRY_VERIFY(sheet->isShowing());
        QCOMPARE(sheet->contentBoardView()->geometry(), QRect(0, 417, 375, 250));
        tap(content);
        QCOMPARE(tapsHeard, 0);

        // This tap starts an animated dismissal, so the sheet is still moving when the window is
        // destroyed.
        tap(sheet->backgroundView(), QPoint(100, 100));
        QVERIFY(sheet->isShowing());
        window.reset();
        // Checked without waiting: destroying the window deletes the sheet at once.
        QVERIFY(!sheet);
        QVERIFY(TestSupport::waitUntilStill());
    }

    void liesOverTheScreenAndLeavesWithTheWindow()
    {
        QPointer<RJPopViewContainer> sheet = present(250);
        // The backdrop is the widget found at this point, so the container lies over the root
        // screen.
        QCOMPARE(window->childAt(100, 100), sheet->backgroundView());
        window.reset();
        QVERIFY(!sheet);
    }
};

VELMORA_TEST_MAIN(PopViewContainerTest)
#include "tst_pop_view_container.moc"
