/*
 * Tests the transient overlays shown on the window. Text messages let touches through and stay for
 * two seconds. They are neither queued nor drawn over each other, and they keep clear of visible
 * confirm buttons. Spinners hold touches until they are hidden. Each test gets a fresh window
 * whose root is a navigation controller, so a pushed screen can pop itself. The factory calls are
 * given no window; the tests find the overlays through ProgressOverlay's lookups on the test's
 * window.
 */
#include "platform/widgets/Animations.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/ProgressOverlay.h"
#include "platform/widgets/Window.h"
#include "tests/support/TestSupport.h"
#include "ui/VMControlsFactory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// A screen that reports and pops itself at once, as screens do after a success.
class ReportingScreen : public Screen
{
public:
    void finish()
    {
        // The message starts before the pop, so it must outlive this screen.
        VMControlsFactory::textOnlyHUD(u"提交成功"_s);
        navigationController()->popViewControllerAnimated(true);
    }
};

} // namespace

class TransientMessageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Window> window;

private slots:
    void init()
    {
        window = std::make_unique<Window>();
        window->setRootViewController(new NavigationController(new Screen));
        window->makeKeyAndVisible();
    }

    void cleanup() { window.reset(); }

    void messageShowsOverTheWindowAndGoesAfterTwoSeconds()
    {
        QElapsedTimer clock;
        clock.start();
        VMControlsFactory::textOnlyHUD(u"请输入手机号码"_s);
        QCOMPARE(ProgressOverlay::shownTexts(window.get()), QStringList{u"请输入手机号码"_s});
        const QList<ProgressOverlay *> overlays = ProgressOverlay::overlaysIn(window.get());
        QCOMPARE(overlays.size(), 1);
        QPointer<ProgressOverlay> overlay = overlays.first();
        // The overlay covers the whole window, with a 10-point margin around its box.
        QCOMPARE(overlay->geometry(), window->rect());
        QCOMPARE(overlay->margin(), 10);
        QCOMPARE(overlay->hideDelay(), VMControlsFactory::messageMilliseconds);
        QCOMPARE(VMControlsFactory::messageMilliseconds, 2000);
        // A text lets touches through to the screen beneath.
        QVERIFY(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Gone within five seconds but not before 1.9, which allows some timer slack on the
        // two-second delay.
        QTRY_VERIFY_WITH_TIMEOUT(overlay.isNull(), 5000);
        QVERIFY(clock.elapsed() >= 1900);
        QVERIFY(ProgressOverlay::shownTexts(window.get()).isEmpty());
    }

    // Not queued and not replacing one another: a message that comes while others show
    // is drawn at once, clear of them; once they are gone, the next takes the middle again.
    void messagesAreNotQueuedNorDrawnOverEachOther()
    {
        VMControlsFactory::textOnlyHUD(u"第一条"_s);
        VMControlsFactory::textOnlyHUD(u"第二条"_s);
        VMControlsFactory::textOnlyHUD(u"第三条"_s);
        // All three show together, in the order they were asked for.
        QCOMPARE(ProgressOverlay::shownTexts(window.get()), QStringList({u"第一条"_s, u"第二条"_s, u"第三条"_s}));
        const QList<ProgressOverlay *> overlays = ProgressOverlay::overlaysIn(window.get());
        // The first message takes the middle, within 2 points of Manhattan distance.
        QVERIFY((overlays.at(0)->bezelRect().center() - window->rect().center()).manhattanLength() <= 2);
        for (int i = 0; i < overlays.size(); ++i) {
            QVERIFY(window->rect().contains(overlays.at(i)->bezelRect()));
            QCOMPARE(overlays.at(i)->hideDelay(), VMControlsFactory::messageMilliseconds);
            for (int j = 0; j < i; ++j)
                QVERIFY(!overlays.at(i)->bezelRect().intersects(overlays.at(j)->bezelRect()));
        }
        // One still fading keeps its place.
        Animations::setEnabled(true);
        QPointer<ProgressOverlay> fading = overlays.at(0);
        // With animations on, an animated hide leaves the overlay alive while it fades, and the
        // fourth message must still keep clear of it.
        fading->hideAnimated(true);
        VMControlsFactory::textOnlyHUD(u"第四条"_s);
        const ProgressOverlay *fourth = ProgressOverlay::overlaysIn(window.get()).constLast();
        QVERIFY(fading);
        QVERIFY(!fourth->bezelRect().intersects(fading->bezelRect()));
        Animations::setEnabled(false);
        // Unanimated hides remove them all, so the next message again has the whole window.
        for (ProgressOverlay *overlay : ProgressOverlay::overlaysIn(window.get()))
            overlay->hideAnimated(false);
        QTRY_VERIFY(fading.isNull());
        VMControlsFactory::textOnlyHUD(u"第五条"_s);
        const QPoint fifth = ProgressOverlay::overlaysIn(window.get()).constLast()->bezelRect().center();
        QVERIFY((fifth - window->rect().center()).manhattanLength() <= 2);
    }

    // A confirm button in the middle of the screen stays readable under a message.
    void messagesKeepClearOfConfirmButtons()
    {
        QPushButton *button = VMControlsFactory::confirmButtonWithTitle(u"快速估价"_s);
        button->setParent(window->rootViewController());
        // A 48-high button across the window's middle, 8 points in from each side.
        button->setGeometry(8, window->height() / 2 - 24, window->width() - 16, 48);
        button->show();
        VMControlsFactory::textOnlyHUD(u"请选择车型"_s);
        // The button's rectangle in window coordinates, the ones in which bezels are compared.
        const QRect shown(button->mapTo(window.get(), QPoint()), button->size());
        const QRect box = ProgressOverlay::overlaysIn(window.get()).constLast()->bezelRect();
        QVERIFY(window->rect().contains(box));
        QVERIFY(!box.intersects(shown));
        // A button the user cannot see keeps nothing clear.
        button->hide();
        VMControlsFactory::textOnlyHUD(u"请输入行驶里程"_s);
        // The overlap with the spot where the button was shows that the middle is free again.
        QVERIFY(ProgressOverlay::overlaysIn(window.get()).constLast()->bezelRect().intersects(shown));
    }

    void messageOutlivesTheScreenThatPoppedItself()
    {
        auto *nav = qobject_cast<NavigationController *>(window->rootViewController());
        QPointer<ReportingScreen> screen = new ReportingScreen;
        nav->pushViewController(screen, false);
        screen->finish();
        // The screen is gone, yet its message still shows.
        QTRY_VERIFY(screen.isNull());
        QCOMPARE(ProgressOverlay::shownTexts(window.get()), QStringList{u"提交成功"_s});
    }

    void longTextsWrapInsideTheWindow()
    {
        const QString text = QString(u"很长的消息"_s).repeated(20);
        VMControlsFactory::textOnlyHUD(text);
        ProgressOverlay *overlay = ProgressOverlay::overlaysIn(window.get()).first();
        // The whole text is kept; the bezel still fits inside the window.
        QCOMPARE(overlay->labelText(), text);
        QVERIFY(window->rect().contains(overlay->bezelRect()));
    }

    void spinnerHoldsTouchesUntilHidden()
    {
        QWidget *view = window->rootViewController();
        ProgressOverlay *spinner = ProgressOverlay::showSpinnerAddedTo(view, true);
        QCOMPARE(spinner->mode(), ProgressOverlay::Mode::Spinner);
        QVERIFY(spinner->isVisible());
        // Unlike messages, a spinner takes touches.
        QVERIFY(!spinner->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(spinner->geometry(), view->rect());
        QPointer<ProgressOverlay> watched = spinner;
        QVERIFY(ProgressOverlay::hideSpinnerForView(view, true));
        QTRY_VERIFY(watched.isNull());
        // Returns true when it hid a spinner, and false once none is left on the view.
        QVERIFY(!ProgressOverlay::hideSpinnerForView(view, true));

        VMControlsFactory::loadingHud();
        const QList<ProgressOverlay *> shown = ProgressOverlay::overlaysIn(window.get());
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first()->mode(), ProgressOverlay::Mode::Spinner);
        // The loading spinner shows on the window and hides itself after 2000 ms.
        QCOMPARE(shown.first()->hideDelay(), 2000);
    }

    void noWindowShowsNothing()
    {
        window.reset();
        VMControlsFactory::textOnlyHUD(u"无处可显示"_s);
        // Passes when no top-level widget is left or none of them holds an overlay.
        QVERIFY(QApplication::topLevelWidgets().isEmpty()
                || std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                [](QWidget *w) { return !ProgressOverlay::overlaysIn(w).isEmpty(); }));
    }
};

VELMORA_TEST_MAIN(TransientMessageTest)
#include "tst_transient_message.moc"
