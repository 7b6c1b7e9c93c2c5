// Resident memory along a scripted walk through the app, against the stand-in server in
// this process, logged in as the stand-in's demo member: the car market (the car list, then
// car after car with its photos and photo browser), every order list of the profile with
// each tab and its history, the coin page, the sell form with a large photo picked into each
// of its six slots and uploaded, and body repair with a damage photo for each of two parts.
// The walk runs three times: a warm-up, the walk measured part by part (resident set after
// each part and its peak during it), and one more, which should add nothing.
//
//     bench_memory_walk [--photo WIDTHxHEIGHT]   (6000x4000 by default)
//     bench_memory_walk --smoke                  (one car, small photos, one pass)
#include "bench/MemoryWalk.h"
#include "core/CoreRegistration.h"
#include "core/app/AppDelegate.h"
#include "core/login/Config.h"
#include "market/MarketRegistration.h"
#include "platform/base/Application.h"
#include "platform/base/ApplicationTeardown.h"
#include "platform/base/Paths.h"
#include "platform/widgets/Animations.h"
#include "platform/widgets/ApplicationMain.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/Window.h"
#include "selling/SellingRegistration.h"
#include "services/ServicesRegistration.h"
#include "standin/StandinServer.h"
#include "usercentre/UsercentreRegistration.h"

#include <QApplication>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

const QString demoMember = QStringLiteral("13800138000");

// A line of /proc/self/status in MB: VmRSS (resident now) or VmHWM (the peak since the last reset).
double statusMegabytes(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

double resident()
{
    return statusMegabytes("VmRSS");
}
double peak()
{
    return statusMegabytes("VmHWM");
}

// Starts the peak over at the resident set of now.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A camera-like JPEG of `size`: a gradient with a grid, so that it neither compresses to
// nothing nor decodes faster than a photo would.
bool writePhoto(const QString &path, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(40, 90, 160));
    gradient.setColorAt(1, QColor(200, 120, 40));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(255, 255, 255, 90));
    for (int x = 0; x < size.width(); x += 37)
        painter.drawLine(x, 0, size.width() - x, size.height());
    painter.end();
    return image.save(path, "JPEG", 85);
}

struct Part
{
    const char *name;
    std::function<bool(MemoryWalk &)> run;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    qputenv("VELMORA_DATA_DIR", data.path().toUtf8());
    QApplication app(argc, argv);
    Paths::setDataDirectory(data.path());
    // The app-wide objects (the image cache, the album's dialog) go while the application is whole.
    const ApplicationTeardown teardown;
    setUpApplication();
    Animations::setEnabled(false);
    const QStringList arguments = QApplication::arguments();
    const bool smoke = arguments.contains(QStringLiteral("--smoke"));
    const QStringList photoSize = arguments.value(arguments.indexOf(QStringLiteral("--photo")) + 1).split(u'x');
    QSize size = smoke ? QSize(320, 240) : QSize(6000, 4000);
    if (arguments.contains(QStringLiteral("--photo")) && photoSize.size() == 2)
        size = QSize(photoSize.at(0).toInt(), photoSize.at(1).toInt());

    QTextStream out(stdout);
    MemoryWalk::Options options;
    options.cars = smoke ? 1 : 10;
    options.photoPath = data.filePath(QStringLiteral("photo.jpg"));
    if (!writePhoto(options.photoPath, size)) {
        out << "the photo could not be written" << Qt::endl;
        return 1;
    }
    out << "photos " << size.width() << "x" << size.height() << " JPEG, " << QFile(options.photoPath).size() / 1024
        << " KB; resident memory (MB) after:" << Qt::endl;
    out << "  start of the Qt application   " << resident() << Qt::endl;
    StandinServer standin(QStringLiteral(VELMORA_STANDIN_DATA));
    if (standin.start() == 0)
        return 1;
    qputenv("VELMORA_SERVER", standin.baseUrl().toUtf8());
    out << "  stand-in serving              " << resident() << Qt::endl;

    registerCore();
    registerMarket();
    registerSelling();
    registerServices();
    registerUsercentre();
    Config::saveUserNo(demoMember);
    Config::saveUserLoinState(true);
    AppDelegate delegate;
    Application::sharedApplication()->setDelegate(&delegate);
    Window window;
    window.setRootViewController(Storyboard::instantiateInitialViewController(QStringLiteral("Main")));
    delegate.setWindow(&window);
    Application::sharedApplication()->finishLaunching({});
    window.makeKeyAndVisible();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    out << "  home screen                   " << resident() << Qt::endl;

    MemoryWalk walk(&window, options);
    const QList<Part> parts{
        {"car market", [](MemoryWalk &w) { return w.carMarket(); }},
        {"order lists", [](MemoryWalk &w) { return w.orderLists(); }},
        {"coin page", [](MemoryWalk &w) { return w.coinPage(); }},
        {"sell form, six photos", [](MemoryWalk &w) { return w.sellForm(); }},
        {"body repair, two photos", [](MemoryWalk &w) { return w.bodyRepair(); }},
    };
    const int passes = smoke ? 1 : 3;
    double afterPass = 0;
    for (int pass = 1; pass <= passes; ++pass) {
        out << (pass == 1       ? "pass 1 (warm-up)"
                    : pass == 2 ? "pass 2"
                                : "pass 3")
            << ": resident after, peak during" << Qt::endl;
        for (const Part &part : parts) {
            resetPeak();
            if (!part.run(walk)) {
                out << part.name << ": " << walk.failure() << Qt::endl;
                return 1;
            }
            out << "  " << part.name << "  " << resident() << "  " << peak() << Qt::endl;
        }
        if (pass == passes && pass > 1)
            out << "one more pass adds " << resident() - afterPass << " MB (goal: under 2 MB)" << Qt::endl;
        afterPass = resident();
    }
    Application::sharedApplication()->setDelegate(nullptr);
    return 0;
}
