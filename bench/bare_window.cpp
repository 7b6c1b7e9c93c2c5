// The yardstick for start-up: a bare Qt window of the same size that quits on its first frame.
#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {
class BareWindow : public QWidget
{
public:
    explicit BareWindow(const QElapsedTimer &clock)
        : m_clock(clock)
    {
        setFixedSize(375, 667);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_done)
            return;
        m_done = true;
        QTextStream(stdout) << "first frame after " << m_clock.nsecsElapsed() / 1000 << " us" << Qt::endl;
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    QElapsedTimer m_clock;
    bool m_done = false;
};
} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    BareWindow window(clock);
    window.show();
    return QApplication::exec();
}
