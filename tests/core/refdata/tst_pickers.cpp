/*
 * Exercises the Pickers entry points as calls made from a screen. Each call pushes picker screens
 * over a caller, hands the choice to a callback and, unless told otherwise, returns to the caller.
 * init builds a stack holding the root and a titled caller screen, so two view controllers is the
 * resting count the tests check against. caller is a QPointer so a test can see it go null once it
 * is removed from the stack. The first data-driven test also checks that warming the pickers up
 * ahead of time, either at once or in idle pieces, leaves no screens behind.
 */
#include "core/refdata/Pickers.h"
#include "core/refdata/ReferencePickerScreen.h"
#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/TNCarColorModel.h"
#include "core/refdata/TNCarModelModel.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "core/refdata/TNCityModel.h"
#include "core/refdata/TNDistrictModel.h"
#include "core/refdata/TNProvinceModel.h"
#include "platform/widgets/IdleWork.h"
#include "platform/widgets/NavigationController.h"
#include "tests/core/refdata/PickerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>

using namespace Qt::StringLiterals;
using PickerTestSupport::describe;
using PickerTestSupport::tapRow;

// The pickers as calls: push over the caller, answer it, and come back to it.
class PickersTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PickerStack> stack;
    // A QPointer, so aCallerThatWentHearsNothing can see the caller destroyed after it leaves the
    // stack.
    QPointer<Screen> caller;
    QStringList answers;

private slots:
    // Answers come after this delay, so each test waits for them with the QTRY macros.
    void initTestCase() { ReferencePickerScreen::setAnswerDelay(10); }

    void init()
    {
        answers.clear();
        stack = std::make_unique<PickerStack>();
        caller = new Screen;
        caller->setTitle(u"caller"_s);
        stack->nav()->pushViewController(caller, false);
    }

    void cleanup() { stack.reset(); }

    // Paid ahead, off the screen, at once or a piece at a time once idle, the pickers' warm-up
    // leaves no screen behind, and the pickers answer as before (the tests below run after it).
    void preparedAheadLeavesNothingBehind_data()
    {
        QTest::addColumn<bool>("whenIdle");
        QTest::newRow("at once") << false;
        QTest::newRow("when idle") << true;
    }

    void preparedAheadLeavesNothingBehind()
    {
        QFETCH(bool, whenIdle);
        // Top-level widgets before the warm-up; any screen the warm-up left open would raise this
        // count.
        const QWidgetList before = QApplication::topLevelWidgets();
        if (whenIdle) {
            Pickers::prepareAheadWhenIdle();
            // Queued after the warm-up's pieces, it runs once they all have.
            bool done = false;
            IdleWork::whenIdle([&done] { done = true; });
            // The timeout is generous because the warm-up runs as many separate idle pieces.
            QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        } else {
            Pickers::prepareAhead();
        }
        // Flushes deleteLater requests so screens the warm-up scheduled for deletion are gone
        // before counting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::topLevelWidgets().size(), before.size());
    }

    void brandAnswersAndComesBack()
    {
        Pickers::BrandOptions options;
        // The second lever stops after the series, so the model part of the answer is "-".
        options.selectLever = TNSelectLeverSecond;
        Pickers::pickBrand(caller, options, [this](const Pickers::BrandChoice &choice) {
            answers.append(describe(choice.brand) + u' ' + describe(choice.series) + u' ' + describe(choice.model));
            // The caller is on top again when it hears the answer.
            answers.append(stack->top()->title());
        });
        QVERIFY(tapRow(stack->table(), u"宝马"_s));
        QTRY_COMPARE(stack->top()->title(), u"宝马"_s);
        QVERIFY(tapRow(stack->table(), u"宝马3系"_s));
        // Both entries come from one callback call: the brand and series, then the title that was
        // on top at that moment.
        QTRY_COMPARE(answers, (QStringList{u"宝马:4 宝马3系:12 -"_s, u"caller"_s}));
        // Only the root and the caller remain once the brand and series pickers have been popped.
        QTRY_COMPARE(stack->nav()->viewControllers().size(), 2);
    }

    void brandCanLeaveThePickersForTheNextScreen()
    {
        Pickers::BrandOptions options;
        options.selectLever = TNSelectLeverFirst;
        // With popBack false the brand picker stays pushed, which leaves three controllers: root,
        // caller and picker.
        options.popBack = false;
        Pickers::pickBrand(caller, options,
                           [this](const Pickers::BrandChoice &choice) { answers.append(describe(choice.brand)); });
        QVERIFY(tapRow(stack->table(), u"宝马"_s));
        QTRY_COMPARE(answers, QStringList{u"宝马:4"_s});
        QCOMPARE(stack->nav()->viewControllers().size(), 3);
    }

    void regionAndColourAnswer()
    {
        // Default options reach down to districts, so one answer names the province, city and
        // district codes.
        Pickers::pickRegion(caller, {}, [this](const Pickers::RegionChoice &choice) {
            answers.append(describe(choice.province) + u' ' + describe(choice.city) + u' ' + describe(choice.district));
        });
        QVERIFY(tapRow(stack->table(), u"江苏省"_s));
        QTRY_COMPARE(stack->top()->title(), u"江苏省"_s);
        QVERIFY(tapRow(stack->table(), u"睢宁县"_s));
        QTRY_COMPARE(answers, QStringList{u"江苏省:32 徐州市:3203 睢宁县:320324"_s});
        QTRY_COMPARE(stack->top(), caller.data());

        Pickers::ColourOptions colour;
        colour.allowUnlimited = true;
        // allowUnlimited adds a "不限" row that answers a null colour, described as "-".
        Pickers::pickColour(caller, colour, [this](const std::shared_ptr<TNCarColorModel> &chosen) {
            answers.append(describe(chosen));
        });
        QVERIFY(tapRow(stack->table(), u"不限"_s));
        QTRY_COMPARE(answers, (QStringList{u"江苏省:32 徐州市:3203 睢宁县:320324"_s, u"-"_s}));
        QTRY_COMPARE(stack->top(), caller.data());
    }

    void aCallerThatWentHearsNothing()
    {
        Pickers::BrandOptions options;
        options.selectLever = TNSelectLeverFirst;
        Pickers::pickBrand(caller, options, [this](const Pickers::BrandChoice &) { answers.append(u"answered"_s); });
        Screen *picker = stack->top();
        // Rebuilding the stack without the caller destroys it, and the QPointer then reads null.
        stack->nav()->setViewControllers({stack->root(), picker}, false);
        QTRY_VERIFY(caller.isNull());
        QVERIFY(tapRow(stack->table(), u"宝马"_s));
        // Once the picker has finished answering, nothing has been delivered and nothing popped,
        // because the caller is gone.
        QTRY_VERIFY(!qobject_cast<ReferencePickerScreen *>(stack->top())->isAnswering());
        QVERIFY(answers.isEmpty());
        QCOMPARE(stack->top(), picker);
    }

    void withoutAStackNothingOpens()
    {
        // A screen outside any navigation controller gives the picker nowhere to be pushed, so the
        // stack keeps its two controllers.
        Screen loose;
        Pickers::pickColour(&loose, {}, [](const std::shared_ptr<TNCarColorModel> &) {});
        QCOMPARE(stack->nav()->viewControllers().size(), 2);
    }
};

VELMORA_TEST_MAIN(PickersTest)
#include "tst_pickers.moc"
