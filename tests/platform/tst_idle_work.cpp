#include "platform/widgets/IdleWork.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {

// A window that notes its first paint and the last press it was given.
class Probe : public QWidget
{
public:
    bool painted = false;
    QElapsedTimer sincePress;

protected:
    void paintEvent(QPaintEvent *) override { painted = true; }
    void mousePressEvent(QMouseEvent *) override { sincePress.start(); }
};

// What the runner counts as idle: this long without input.
constexpr int quietMs = 250;

} // namespace

// Idle work runs after the first frame, and a piece of it waits while input comes.
class IdleWorkTest : public QObject
{
    Q_OBJECT

private slots:
    // Queued before any window exists, as the app's start queues its warm-ups: the window is
    // shown only once the quiet stretch has long passed, and the work still waits for its frame.
    void waitsForTheFirstFrame()
    {
        Probe window;
        window.resize(100, 100);
        bool ran = false;
        bool paintedFirst = false;
        IdleWork::whenIdle([&] {
            ran = true;
            paintedFirst = window.painted;
        });
        // A timer due after the runner's first look, which comes first however late the loop wakes.
        QTimer::singleShot(3 * quietMs, &window, [&window] { window.show(); });
        QTRY_VERIFY_WITH_TIMEOUT(ran, 20000);
        QVERIFY(paintedFirst);
    }

    // A press that comes while one piece runs puts the next off by a quiet stretch of its own.
    void aTapPutsTheNextPieceOff()
    {
        Probe window;
        window.resize(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        qint64 quietBeforeSecond = -1;
        IdleWork::whenIdle([&window] {
            QCoreApplication::postEvent(&window,
                                        new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        });
        IdleWork::whenIdle([&] { quietBeforeSecond = window.sincePress.isValid() ? window.sincePress.elapsed() : 0; });
        QTRY_VERIFY_WITH_TIMEOUT(quietBeforeSecond >= 0, 20000);
        QVERIFY2(quietBeforeSecond >= quietMs, qPrintable(QString::number(quietBeforeSecond)));
    }
};

VELMORA_TEST_MAIN(IdleWorkTest)
#include "tst_idle_work.moc"
