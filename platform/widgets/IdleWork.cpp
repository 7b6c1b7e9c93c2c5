#include "platform/widgets/IdleWork.h"

#include "platform/base/ApplicationTeardown.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QQueue>
#include <QTimer>

namespace IdleWork {

namespace {

// How long without input counts as idle.
constexpr int idleMilliseconds = 250;

class IdleRunner : public QObject
{
public:
    IdleRunner()
    {
        qApp->installEventFilter(this);
        m_sinceInput.start();
        m_check.setSingleShot(true);
        connect(&m_check, &QTimer::timeout, this, [this] { check(); });
    }

    void add(std::function<void()> work)
    {
        m_waiting.enqueue(std::move(work));
        if (!m_check.isActive())
            m_check.start(idleMilliseconds);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            m_sinceInput.start();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void check()
    {
        const qint64 quiet = m_sinceInput.elapsed();
        if (quiet < idleMilliseconds) {
            m_check.start(int(idleMilliseconds - quiet));
            return;
        }
        if (m_waiting.isEmpty())
            return;
        const std::function<void()> work = m_waiting.dequeue();
        work();
        // The next piece waits for a quiet stretch of its own: a tap may have come meanwhile.
        m_sinceInput.start();
        if (!m_waiting.isEmpty())
            m_check.start(idleMilliseconds);
    }

    QElapsedTimer m_sinceInput;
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
