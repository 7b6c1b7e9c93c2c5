#include "platform/widgets/ApplicationMain.h"

#include "platform/base/ApplicationTeardown.h"
#include "platform/base/PaymentNoticeHandover.h"
#include "platform/widgets/IdleWork.h"
#include "platform/widgets/NavigationBar.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/PaymentSheet.h"
#include "platform/widgets/ShareSheet.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <time.h>

namespace {

// The main thread's CPU time since the process began, in microseconds: a busy machine does not
// inflate it as it does the wall time a benchmark measures.
qint64 mainThreadCpuUs()
{
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return qint64(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000;
}

// A figure of /proc/self/status, in its own unit (kB for memory); 0 where there is none.
qint64 processStatus(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).simplified().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Reports the end of the first frame the window paints (painted and flushed), then ends
// the event loop; or, told to wait for the idle work, goes on until the work queued by then
// is done, and reports what it cost: the longest the event loop did not turn meanwhile (a tap
// waits as long), the main thread's CPU time, resident memory and threads.
class FirstFrameProbe : public QObject
{
public:
    FirstFrameProbe(Window *window, const QElapsedTimer &clock, bool untilIdleWorkDone)
        : QObject(window)
        , m_window(window)
        , m_clock(clock)
        , m_untilIdleWorkDone(untilIdleWorkDone)
    {
        qApp->installEventFilter(this);
        m_turns.setInterval(1);
        connect(&m_turns, &QTimer::timeout, this, [this] {
            m_longestTurnUs = qMax(m_longestTurnUs, m_sinceTurn.nsecsElapsed() / 1000);
            m_sinceTurn.start();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!m_done && event->type() == QEvent::Paint && widget && widget->window() == m_window) {
            m_done = true;
            qApp->removeEventFilter(this);
            // Runs once the update being painted has been flushed to the screen.
            QTimer::singleShot(0, this, [this] { report(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report()
    {
        const qint64 us = m_clock.nsecsElapsed() / 1000;
        QString bar = QStringLiteral("none");
        if (auto *nav = qobject_cast<NavigationController *>(m_window->rootViewController()))
            bar = nav->navigationBar()->currentAppearance().barTintColor.name();
        QTextStream(stdout) << "first frame after " << us << " us; window " << m_window->width() << "x"
                            << m_window->height() << "; navigation bar " << bar << "; main thread CPU "
                            << mainThreadCpuUs() << " us" << Qt::endl;
        if (!m_untilIdleWorkDone) {
            QCoreApplication::quit();
            return;
        }
        m_sinceTurn.start();
        m_turns.start();
        // Queued last, it runs once everything queued before it has.
        IdleWork::whenIdle([this] { reportIdleWorkDone(); });
    }

    void reportIdleWorkDone()
    {
        QTextStream(stdout) << "idle work done after " << m_clock.nsecsElapsed() / 1000
                            << " us; longest event loop turn " << m_longestTurnUs << " us; main thread CPU "
                            << mainThreadCpuUs() << " us; resident " << processStatus("VmRSS") << " kB; threads "
                            << processStatus("Threads") << Qt::endl;
        QCoreApplication::quit();
    }

    Window *m_window;
    QElapsedTimer m_clock;
    bool m_untilIdleWorkDone;
    bool m_done = false;
    QTimer m_turns;
    QElapsedTimer m_sinceTurn;
    qint64 m_longestTurnUs = 0;
};

// Qt's own dialogs and controls speak the app's language: the album's file dialog, the
// menus of text fields, standard buttons. Texts the app sets itself stay as they are.
void installQtTranslations()
{
    auto *translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void setUpApplication()
{
#ifdef __GLIBC__
    // Decoded images are large and come and go with the screens: blocks this size are
    // mapped apart and given back to the system when freed, instead of the threshold
    // rising until they stay in the heap for good.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(14);
    QApplication::setFont(font);
    installQtTranslations();
}

int applicationMain(int argc, char *argv[], const std::function<WindowApplicationDelegate *()> &makeDelegate,
                    const QString &mainStoryboard)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    const ApplicationTeardown teardown;
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    setUpApplication();

    std::unique_ptr<WindowApplicationDelegate> delegate(makeDelegate());
    Application *application = Application::sharedApplication();
    application->setDelegate(delegate.get());
    PaymentSheet::install();
    ShareSheet::install();

    auto window = std::make_unique<Window>();
    window->setRootViewController(Storyboard::instantiateInitialViewController(mainStoryboard));
    delegate->setWindow(window.get());
    const QStringList arguments = QApplication::arguments();
    const bool untilIdle = arguments.contains(QStringLiteral("--exit-after-idle-work"));
    if (untilIdle || arguments.contains(QStringLiteral("--exit-after-first-frame")))
        new FirstFrameProbe(window.get(), clock, untilIdle);

    application->finishLaunching({});
    window->makeKeyAndVisible();
    // Notices an earlier version kept on the phone go to the payment services, which owe them.
    IdleWork::whenIdle([] { PaymentNoticeHandover::handOverKept(); });
    const int result = QApplication::exec();
    delegate->applicationWillTerminate(application);
    window.reset();
    application->setDelegate(nullptr);
    return result;
}
