// The floors for start-up: a bare Qt window of the app's size, and with --chinese the same
// window showing one line of Chinese in the app's font. Each quits at the end of its first
// frame, once the frame is painted and handed to the screen.
//
// With --load LIBRARY... it shows no window: once the application is made it loads each
// library in turn (with everything it needs that is not loaded yet), prints how long each
// took, and quits; bench_startup measures so what the app loads beyond the floor.
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>
#include <time.h>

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
        // Runs once the update that painted this frame has been flushed.
        QTimer::singleShot(0, qApp, [this] {
            timespec cpu{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
            QTextStream(stdout) << "first frame after " << m_clock.nsecsElapsed() / 1000 << " us; main thread CPU "
                                << qint64(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000 << " us" << Qt::endl;
            QCoreApplication::quit();
        });
    }

private:
    QElapsedTimer m_clock;
    bool m_done = false;
};
// Loads the libraries named after --load, resolving every symbol at once as a start does,
// and prints each one's time in microseconds ("loaded NAME in N us"); 1 when one fails.
int loadLibraries(const QStringList &arguments)
{
    QTextStream out(stdout);
    for (const QString &library : arguments.mid(arguments.indexOf(QStringLiteral("--load")) + 1)) {
        QElapsedTimer timer;
        timer.start();
        if (!dlopen(library.toLocal8Bit().constData(), RTLD_NOW | RTLD_GLOBAL)) {
            out << "cannot load " << library << ": " << dlerror() << Qt::endl;
            return 1;
        }
        out << "loaded " << library << " in " << timer.nsecsElapsed() / 1000 << " us" << Qt::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    if (QApplication::arguments().contains(QStringLiteral("--load")))
        return loadLibraries(QApplication::arguments());
    BareWindow window(clock);
    if (QApplication::arguments().contains(QStringLiteral("--chinese"))) {
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(14);
        QApplication::setFont(font);
        auto *line = new QLabel(QStringLiteral("二手车 新车 洗车 首页"), &window);
        line->setGeometry(0, 300, 375, 24);
        line->setAlignment(Qt::AlignCenter);
    }
    window.show();
    return QApplication::exec();
}
