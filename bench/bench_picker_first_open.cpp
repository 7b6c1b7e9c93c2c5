// The first open of each reference picker screen, from the push to the end of the picker's
// first painted frame, against one frame at 60 Hz: the brand picker, the province picker, the
// city picker (letter sections) and the city-and-district picker. A first open is the first in
// its process, so each is measured in a fresh process of its own (this program started again
// with --child), where only the window and its home screen exist before it; the city pickers'
// province is read before the clock starts, as the province picker before them has read it, and the
// pickers' shared warm-up is paid first, as the app pays it once it is idle after its first frame.
// Later opens, in the same process, are measured too. The album (the image picker's file
// dialog) is measured the same way, on an album folder of 20 pictures: "album" built ahead as a
// screen with photo slots has it built once idle (reading none of the pictures), "album-unprepared"
// built at its first open; and "album-many" built ahead, on a folder of many pictures, where the
// figures go on to the list filled with all of them: how long that took, and the longest the event
// loop did not turn meanwhile (a tap waits as long).
// Each figure is the wall-clock time and beside it the main thread's CPU time, which a busy
// machine does not inflate: a wall time far above its CPU time is time spent waiting for a core.
//
//     bench_picker_first_open [--runs N] [--pictures N]   (11 processes per picker, 20000 pictures)
#include "core/refdata/Pickers.h"
#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"
#include "core/refdata/TNCitySelectOfCityDistrictViewController.h"
#include "core/refdata/TNCitySelectOfCityViewController.h"
#include "core/refdata/TNCitySelectOfProvinceViewController.h"
#include "core/refdata/TNProvinceCityDataManager.h"
#include "core/refdata/TNProvinceModel.h"
#include "platform/base/ApplicationTeardown.h"
#include "platform/base/Paths.h"
#include "platform/widgets/AlbumDialog.h"
#include "platform/widgets/AlbumListModel.h"
#include "platform/widgets/Animations.h"
#include "platform/widgets/ApplicationMain.h"
#include "platform/widgets/ImagePickerController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/TableView.h"
#include "platform/widgets/Window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

#include <time.h>

namespace {

constexpr double frameMs = 1000.0 / 60.0;
constexpr int laterOpens = 10;

const QStringList pickers{QStringLiteral("brand"),     QStringLiteral("province"),
                          QStringLiteral("city"),      QStringLiteral("city-district"),
                          QStringLiteral("album"),     QStringLiteral("album-unprepared"),
                          QStringLiteral("album-many")};

// Nanoseconds of CPU time the calling thread has run.
qint64 threadCpuNs()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// One open: the screen made, where its first frame shows what the user waits for, and how
// it is shown and taken away again.
struct Opening
{
    Screen *screen = nullptr;
    // The widget whose paint is the one waited for, and what counts as its content painted.
    QWidget *watched = nullptr;
    std::function<bool(QWidget *)> isContent;
};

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
    if (kind.startsWith(QLatin1String("album")))
        return {};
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

// Notes the clocks at the end of the first frame that paints the content of the screen being
// opened (the text of one of a picker's cells, the album's file list), once the frame has been
// handed on, and ends the event loop it runs in. It looks at every paint first (an
// application-wide filter), so its note comes before whatever the screen leaves until after
// that frame.
class FirstPaint : public QObject
{
public:
    FirstPaint(const Opening &opening, const QElapsedTimer &clock, qint64 cpuStart, QEventLoop *loop)
        : m_opening(opening)
        , m_clock(clock)
        , m_cpuStart(cpuStart)
        , m_loop(loop)
    {
        qApp->installEventFilter(this);
    }
    // Milliseconds from the clock's start to the end of the first frame, and of the main
    // thread's CPU time over the same span; 0 until then.
    double ms = 0;
    double cpuMs = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        QWidget *target = m_opening.watched;
        if (event->type() != QEvent::Paint || !widget || !(widget == target || target->isAncestorOf(widget)))
            return false;
        m_contentPainted = m_contentPainted || m_opening.isContent(widget);
        if (!m_frameSeen) {
            // The first paint of a frame: its end comes once the event loop is back.
            m_frameSeen = true;
            QTimer::singleShot(0, this, [this] {
                m_frameSeen = false;
                if (!m_contentPainted || ms > 0)
                    return;
                ms = double(m_clock.nsecsElapsed()) / 1e6;
                cpuMs = double(threadCpuNs() - m_cpuStart) / 1e6;
                qApp->removeEventFilter(this);
                m_loop->quit();
            });
        }
        return false;
    }

private:
    Opening m_opening;
    const QElapsedTimer &m_clock;
    qint64 m_cpuStart;
    QEventLoop *m_loop;
    bool m_frameSeen = false;
    bool m_contentPainted = false;
};

struct Figure
{
    double ms = 0;
    double cpuMs = 0;
    // For a list that goes on filling: from the open until it holds every file, and the longest
    // the event loop did not turn meanwhile.
    double filledMs = 0;
    double longestTurnMs = 0;
};

// Runs the event loop until `picker`'s album list holds `files` rows, noting the longest the
// loop did not turn; into `figure`, measured from `clock`'s start. False after a minute.
bool waitUntilFilled(ImagePickerController *picker, int files, const QElapsedTimer &clock, Figure &figure)
{
    const AlbumListModel *model = picker->fileDialog()->model();
    QEventLoop loop;
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    qint64 longestNs = 0;
    QTimer turns;
    turns.setInterval(1);
    QObject::connect(&turns, &QTimer::timeout, &loop, [&] {
        longestNs = qMax(longestNs, sinceTurn.nsecsElapsed());
        sinceTurn.start();
        if (model->rowCount() >= files)
            loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    turns.start();
    loop.exec();
    if (model->rowCount() < files)
        return false;
    figure.filledMs = double(clock.nsecsElapsed()) / 1e6;
    figure.longestTurnMs = double(longestNs) / 1e6;
    return true;
}

// Wall-clock and CPU milliseconds from opening a new screen over `nav` to the end of its first
// painted frame; the screen is taken away and deleted again afterwards. 0 when it never painted.
// With `fillTo`, the album's list is waited for until it holds that many files.
Figure openOnce(NavigationController *nav, const QString &kind, const std::function<ReferencePickerScreen *()> &make,
                int fillTo = 0)
{
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    const bool album = kind.startsWith(QLatin1String("album"));
    if (kind == QLatin1String("album") || kind == QLatin1String("album-many"))
        ImagePickerController::prepareAlbum(); // done once idle where a screen has photo slots
    QElapsedTimer clock;
    clock.start();
    const qint64 cpuStart = threadCpuNs();
    Opening opening;
    if (album) {
        auto *picker = new ImagePickerController;
        picker->setSourceType(ImagePickerController::SourceType::SavedPhotosAlbum);
        opening = {picker, picker, [](QWidget *widget) {
                       return qobject_cast<QAbstractItemView *>(widget)
                           || qobject_cast<QAbstractItemView *>(widget->parentWidget());
                   }};
    } else {
        ReferencePickerScreen *picker = make();
        opening = {picker, picker->tableView(), [](QWidget *widget) { return qobject_cast<QLabel *>(widget); }};
    }
    FirstPaint probe(opening, clock, cpuStart, &loop);
    if (album)
        nav->topViewController()->presentViewController(opening.screen, false);
    else
        nav->pushViewController(opening.screen, false);
    loop.exec();
    Figure figure{probe.ms, probe.cpuMs};
    if (fillTo > 0 && !waitUntilFilled(static_cast<ImagePickerController *>(opening.screen), fillTo, clock, figure))
        return {};
    QPointer<Screen> shown(opening.screen);
    if (album)
        opening.screen->dismissViewControllerAnimated(false);
    else
        nav->popViewControllerAnimated(false);
    if (!QTest::qWaitFor(
            [&shown] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return shown.isNull();
            },
            10000))
        return {};
    return figure;
}

// `count` empty files named as a camera names its photos, in a new folder.
bool writePictures(const QString &folder, int count)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < count; ++i) {
        QFile picture(QDir(folder).filePath(QStringLiteral("IMG_%1.jpg").arg(i)));
        if (!picture.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// In a fresh process: the first open of `kind`, then the later ones; prints both, and for a
// list filled with `pictures`, when it was and the longest turn of the event loop meanwhile.
int child(const QString &kind, int pictures)
{
    Animations::setEnabled(false);
    Window window;
    auto *nav = new NavigationController(new Screen);
    window.setRootViewController(nav);
    window.makeKeyAndVisible();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const auto make = makerOf(kind);
    // As the app does once it is idle after its first frame.
    if (!kind.startsWith(QLatin1String("album")))
        Pickers::prepareAhead();
    const bool many = kind == QLatin1String("album-many");
    const Figure first = openOnce(nav, kind, make, many ? pictures : 0);
    std::vector<double> later;
    std::vector<double> laterCpu;
    for (int i = 0; i < laterOpens; ++i) {
        const Figure figure = openOnce(nav, kind, make);
        later.push_back(figure.ms);
        laterCpu.push_back(figure.cpuMs);
    }
    if (first.ms <= 0 || *std::min_element(later.cbegin(), later.cend()) <= 0)
        return 1;
    QTextStream out(stdout);
    out << "first " << first.ms << ' ' << first.cpuMs << " later " << median(later) << ' ' << median(laterCpu);
    if (many)
        out << " filled " << first.filledMs << ' ' << first.longestTurnMs;
    out << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The app-wide objects (the image cache, the album's dialog) go while the application is whole.
    const ApplicationTeardown teardown;
    setUpApplication();
    const QString resources = qEnvironmentVariable("VELMORA_RESOURCES");
    if (!resources.isEmpty())
        Paths::setResourcesDirectory(resources);
    const QStringList arguments = QApplication::arguments();
    const qsizetype picturesAt = arguments.indexOf(QStringLiteral("--pictures"));
    const int pictures = picturesAt > 0 ? qMax(1, arguments.value(picturesAt + 1).toInt()) : 20000;
    if (arguments.contains(QStringLiteral("--child"))) {
        const QString data = qEnvironmentVariable("VELMORA_DATA_DIR");
        if (!data.isEmpty())
            Paths::setDataDirectory(data);
        return child(arguments.value(arguments.indexOf(QStringLiteral("--child")) + 1), pictures);
    }

    const qsizetype runsAt = arguments.indexOf(QStringLiteral("--runs"));
    const int runs = runsAt > 0 ? qMax(1, arguments.value(runsAt + 1).toInt()) : 11;
    // The album folders: a few pictures, and many.
    QTemporaryDir few;
    QTemporaryDir many;
    if (!writePictures(few.filePath(QStringLiteral("Pictures")), 20)
        || !writePictures(many.filePath(QStringLiteral("Pictures")), pictures)) {
        QTextStream(stderr) << "the album folders could not be made" << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    out << "open to the end of the first painted frame, ms (frames of 16.7 ms) and the main thread's CPU ms, median of "
        << runs << " processes; platform plugin " << qEnvironmentVariable("QT_QPA_PLATFORM") << Qt::endl;
    for (const QString &kind : pickers) {
        std::vector<double> first;
        std::vector<double> firstCpu;
        std::vector<double> later;
        std::vector<double> laterCpu;
        std::vector<double> filled;
        std::vector<double> longestTurn;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_DATA_DIR"), kind == QLatin1String("album-many") ? many.path() : few.path());
        for (int i = 0; i < runs; ++i) {
            QProcess process;
            process.setProcessEnvironment(env);
            process.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--child"), kind, QStringLiteral("--pictures"), QString::number(pictures)});
            process.waitForFinished(120000);
            const QStringList words = QString::fromLocal8Bit(process.readAllStandardOutput()).simplified().split(u' ');
            if (process.exitCode() != 0 || (words.size() != 6 && words.size() != 9)) {
                QTextStream(stderr) << "the " << kind << " picker did not paint" << Qt::endl;
                return 1;
            }
            first.push_back(words.at(1).toDouble());
            firstCpu.push_back(words.at(2).toDouble());
            later.push_back(words.at(4).toDouble());
            laterCpu.push_back(words.at(5).toDouble());
            if (words.size() == 9) {
                filled.push_back(words.at(7).toDouble());
                longestTurn.push_back(words.at(8).toDouble());
            }
        }
        out << "  " << kind << ": first open " << median(first) << " ms (" << median(first) / frameMs << "; CPU "
            << median(firstCpu) << " ms), later opens " << median(later) << " ms (" << median(later) / frameMs
            << "; CPU " << median(laterCpu) << " ms)" << Qt::endl;
        if (!filled.empty())
            out << "    its list filled with " << pictures << " pictures after " << median(filled)
                << " ms, the event loop held up to " << median(longestTurn) << " ms meanwhile" << Qt::endl;
    }
    return 0;
}
