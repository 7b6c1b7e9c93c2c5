// The first open of each reference picker screen, from the push to the end of the picker's
// first painted frame, against one frame at 60 Hz: the brand picker, the province picker, the
// city picker (letter sections) and the city-and-district picker. A first open is the first in
// its process, so each is measured in a fresh process of its own (this program started again
// with --child), where only the window and its home screen exist before it; the city pickers'
// province is read before the clock starts, as the province picker before them has read it.
// Later opens, in the same process, are measured too.
//
//     bench_picker_first_open [--runs N]   (11 processes per picker by default)
#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"
#include "core/refdata/TNCitySelectOfCityDistrictViewController.h"
#include "core/refdata/TNCitySelectOfCityViewController.h"
#include "core/refdata/TNCitySelectOfProvinceViewController.h"
#include "core/refdata/TNProvinceCityDataManager.h"
#include "core/refdata/TNProvinceModel.h"
#include "platform/base/Paths.h"
#include "platform/widgets/Animations.h"
#include "platform/widgets/ApplicationMain.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/TableView.h"
#include "platform/widgets/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr double frameMs = 1000.0 / 60.0;
constexpr int laterOpens = 10;

const QStringList pickers{QStringLiteral("brand"), QStringLiteral("province"), QStringLiteral("city"),
                          QStringLiteral("city-district")};

// The province whose cities the city pickers show: the one with the most cities.
std::shared_ptr<TNProvinceModel> largestProvince()
{
    std::shared_ptr<TNProvinceModel> largest;
    for (const auto &province : TNProvinceCityDataManager::sharedDataManager().provinceList()) {
        if (!largest || province->cityList().size() > largest->cityList().size())
            largest = province;
    }
    return largest;
}

std::function<ReferencePickerScreen *()> makerOf(const QString &kind)
{
    if (kind == QLatin1String("brand"))
        return [] { return new TNCarBrandSelectOfBrandViewController; };
    if (kind == QLatin1String("province"))
        return [] { return new TNCitySelectOfProvinceViewController; };
    const auto province = largestProvince();
    if (kind == QLatin1String("city")) {
        return [province] {
            auto *picker = new TNCitySelectOfCityViewController;
            picker->setParentProvinceModel(province);
            return picker;
        };
    }
    return [province] {
        auto *picker = new TNCitySelectOfCityDistrictViewController;
        picker->setParentProvinceModel(province);
        return picker;
    };
}

// Notes the clock at the end of the first frame that paints the rows of the picker's table (a
// text of one of its cells, which the user waits for), once the frame has been handed on, and
// ends the event loop it runs in. It looks at every paint first (an application-wide filter), so
// its note comes before whatever the picker itself leaves until after that frame.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *table, const QElapsedTimer &clock, QEventLoop *loop)
        : m_table(table)
        , m_clock(clock)
        , m_loop(loop)
    {
        qApp->installEventFilter(this);
    }
    // Milliseconds from the clock's start to the end of the first frame; 0 until then.
    double ms = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() != QEvent::Paint || !widget || !(widget == m_table || m_table->isAncestorOf(widget)))
            return false;
        m_rowsPainted = m_rowsPainted || qobject_cast<QLabel *>(widget);
        if (!m_frameSeen) {
            // The first paint of a frame: its end comes once the event loop is back.
            m_frameSeen = true;
            QTimer::singleShot(0, this, [this] {
                m_frameSeen = false;
                if (!m_rowsPainted || ms > 0)
                    return;
                ms = double(m_clock.nsecsElapsed()) / 1e6;
                qApp->removeEventFilter(this);
                m_loop->quit();
            });
        }
        return false;
    }

private:
    QWidget *m_table;
    const QElapsedTimer &m_clock;
    QEventLoop *m_loop;
    bool m_frameSeen = false;
    bool m_rowsPainted = false;
};

// Milliseconds from pushing a new picker onto `nav` to the end of its first painted frame;
// the picker is popped and deleted again afterwards. 0 when it never painted.
double openOnce(NavigationController *nav, const std::function<ReferencePickerScreen *()> &make)
{
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    ReferencePickerScreen *picker = make();
    FirstPaint probe(picker->tableView(), clock, &loop);
    nav->pushViewController(picker, false);
    loop.exec();
    QPointer<ReferencePickerScreen> shown(picker);
    nav->popViewControllerAnimated(false);
    if (!QTest::qWaitFor([&shown] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return shown.isNull();
        }, 10000))
        return 0;
    return probe.ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// In a fresh process: the first open of `kind`, then the later ones; prints both.
int child(const QString &kind)
{
    Animations::setEnabled(false);
    Window window;
    auto *nav = new NavigationController(new Screen);
    window.setRootViewController(nav);
    window.makeKeyAndVisible();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const auto make = makerOf(kind);
    const double first = openOnce(nav, make);
    std::vector<double> later;
    for (int i = 0; i < laterOpens; ++i)
        later.push_back(openOnce(nav, make));
    if (first <= 0 || *std::min_element(later.cbegin(), later.cend()) <= 0)
        return 1;
    QTextStream(stdout) << "first " << first << " later " << median(later) << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplication();
    const QString resources = qEnvironmentVariable("VELMORA_RESOURCES");
    if (!resources.isEmpty())
        Paths::setResourcesDirectory(resources);
    const QStringList arguments = QApplication::arguments();
    if (arguments.contains(QStringLiteral("--child")))
        return child(arguments.value(arguments.indexOf(QStringLiteral("--child")) + 1));

    const qsizetype runsAt = arguments.indexOf(QStringLiteral("--runs"));
    const int runs = runsAt > 0 ? qMax(1, arguments.value(runsAt + 1).toInt()) : 11;
    QTextStream out(stdout);
    out << "push to the end of the first painted frame, ms (frames of 16.7 ms), median of " << runs
        << " processes; platform plugin " << qEnvironmentVariable("QT_QPA_PLATFORM") << Qt::endl;
    for (const QString &kind : pickers) {
        std::vector<double> first;
        std::vector<double> later;
        for (int i = 0; i < runs; ++i) {
            QProcess process;
            process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), kind});
            process.waitForFinished(60000);
            const QStringList words = QString::fromLocal8Bit(process.readAllStandardOutput()).simplified().split(u' ');
            if (process.exitCode() != 0 || words.size() != 4) {
                QTextStream(stderr) << "the " << kind << " picker did not paint" << Qt::endl;
                return 1;
            }
            first.push_back(words.at(1).toDouble());
            later.push_back(words.at(3).toDouble());
        }
        out << "  " << kind << ": first open " << median(first) << " ms (" << median(first) / frameMs
            << "), later opens " << median(later) << " ms (" << median(later) / frameMs << ")" << Qt::endl;
    }
    return 0;
}
