#include "platform/widgets/IdleWork.h"

#include "platform/base/ApplicationTeardown.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace IdleWork {

namespace {

// How long without input counts as idle.
constexpr int idleMilliseconds = 250;

// Whether `window` is shown on the screen (not only made, nor drawn off it for a grab).
bool isOnScreen(const QWidget *window)
{
    return window->isVisible() && !window->testAttribute(Qt::WA_DontShowOnScreen) && window->windowHandle()
        && window->windowHandle()->isExposed();
}

// A window is painted as it is exposed: one on the screen has had its first frame.
bool aWindowIsOnScreen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), isOnScreen);
}

class IdleRunner : public QObject
{
public:
    IdleRunner()
        : m_frameShown(aWindowIsOnScreen())
    {
        qApp->installEventFilter(this);
        m_quietSince.start();
        m_check.setSingleShot(true);
        connect(&m_check, &QTimer::timeout, this, [this] { check(); });
    }

    void add(std::function<void()> work)
    {
        m_waiting.enqueue(std::move(work));
        if (m_frameShown && !m_check.isActive())
            m_check.start(idleMilliseconds);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
            if (!m_frameShown && !m_frameEnding) {
                auto *widget = qobject_cast<QWidget *>(watched);
                if (widget && isOnScreen(widget->window())) {
                    // The frame being painted is handed on once the event loop is back.
                    m_frameEnding = true;
                    QTimer::singleShot(0, this, [this] { firstFrameShown(); });
                }
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            m_quietSince.start();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Nothing runs before the first frame: it would hold the frame back, and the first taps.
    void firstFrameShown()
    {
        m_frameShown = true;
        m_quietSince.start();
        if (!m_waiting.isEmpty())
            m_check.start(idleMilliseconds);
    }

    void check()
    {
        const qint64 quiet = m_quietSince.elapsed();
        if (quiet < idleMilliseconds) {
            m_check.start(int(idleMilliseconds - quiet));
            return;
        }
        if (m_waiting.isEmpty())
            return;
        const std::function<void()> work = m_waiting.dequeue();
        work();
        // The next piece waits for a quiet stretch of its own: a tap may have come meanwhile.
        m_quietSince.start();
        if (!m_waiting.isEmpty())
            m_check.start(idleMilliseconds);
    }

    bool m_frameShown;
    bool m_frameEnding = false;
    QElapsedTimer m_quietSince;
    QTimer m_check;
    QQueue<std::function<void()>> m_waiting;
};

} // namespace

void whenIdle(std::function<void()> work)
{
    static QPointer<IdleRunner> runner;
    if (!runner) {
        runner = new IdleRunner;
        ApplicationTeardown::own(runner);
    }
    runner->add(std::move(work));
}

} // namespace IdleWork
