// Resident memory along a scripted walk through the app, against the stand-in server in
// this process: the home screen, the car list, then car after car, each car's detail
// with its photos and its photo browser opened and closed again. Prints the resident
// set after each stage, and how much it grows per car once ten cars have been seen.
#include "core/app/AppDelegate.h"
#include "market/VMCarDetailViewController.h"
#include "market/VMCarListViewController.h"
#include "platform/base/Application.h"
#include "platform/widgets/Animations.h"
#include "platform/widgets/ApplicationMain.h"
#include "platform/widgets/Carousel.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/TableView.h"
#include "platform/widgets/Window.h"
#include "standin/StandinServer.h"
#include "ui/CICarImagesCell.h"
#include "ui/LYPhotoBrowser.h"
#include "ui/LYZoomingImageView.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>

namespace {

constexpr int WaitMs = 15000;

// The resident set of this process in MB, from the kernel's own count.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

class Walk
{
public:
    explicit Walk(Window *window) : m_window(window), m_nav(qobject_cast<NavigationController *>(window->rootViewController())) {}

    bool openCarList()
    {
        m_list = qobject_cast<VMCarListViewController *>(
            Storyboard::instantiateViewControllerWithIdentifier(QStringLiteral("Main"), QStringLiteral("carListVc")));
        if (!m_nav || !m_list)
            return false;
        m_nav->pushViewController(m_list, false);
        return QTest::qWaitFor([this] { return m_list->tableView()->numberOfRowsInSection(0) >= 20; }, WaitMs);
    }

    // Opens the car of `row`, waits for its photos, opens the photo browser on the first
    // one, waits for the large image, closes the browser and goes back to the list.
    bool visitCar(int row)
    {
        m_list->tableView()->selectRowAtIndexPath({0, row});
        QPointer<VMCarDetailViewController> detail;
        if (!QTest::qWaitFor([&] {
                detail = qobject_cast<VMCarDetailViewController *>(m_nav->topViewController());
                return detail && detail->dataDic().has_value();
            }, WaitMs))
            return false;
        auto *cell = qobject_cast<CICarImagesCell *>(detail->tableView()->cellForRowAtIndexPath({0, 0}));
        if (!cell || cell->carousel()->count() == 0)
            return false;
        Carousel *carousel = cell->carousel();
        if (!QTest::qWaitFor([carousel] { return !carousel->imageViewAt(0)->image().isNull(); }, WaitMs))
            return false;
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                          carousel->mapTo(m_window, carousel->rect().center()));
        QPointer<LYPhotoBrowser> browser = m_window->findChild<LYPhotoBrowser *>();
        if (!browser)
            return false;
        LYZoomingImageView *page = browser->pages().at(1);
        if (!QTest::qWaitFor([page] { return page->image().width() >= 640; }, WaitMs))
            return false;
        QTest::mouseClick(page, Qt::LeftButton, {}, page->rect().center());
        if (!QTest::qWaitFor([&browser] { return browser.isNull(); }, WaitMs))
            return false;
        m_nav->popViewControllerAnimated(false);
        return QTest::qWaitFor([&detail] { return detail.isNull(); }, WaitMs);
    }

private:
    Window *m_window;
    NavigationController *m_nav;
    QPointer<VMCarListViewController> m_list;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    qputenv("VELMORA_DATA_DIR", data.path().toUtf8());
    QApplication app(argc, argv);
    setUpApplication();
    Animations::setEnabled(false);

    QTextStream out(stdout);
    out << "resident memory (MB) after:" << Qt::endl;
    out << "  start of the Qt application      " << residentMegabytes() << Qt::endl;
    StandinServer standin(QStringLiteral(VELMORA_STANDIN_DATA));
    if (standin.start() == 0)
        return 1;
    qputenv("VELMORA_SERVER", standin.baseUrl().toUtf8());
    out << "  stand-in serving                 " << residentMegabytes() << Qt::endl;

    AppDelegate delegate;
    Application::sharedApplication()->setDelegate(&delegate);
    Window window;
    window.setRootViewController(Storyboard::instantiateInitialViewController(QStringLiteral("Main")));
    delegate.setWindow(&window);
    Application::sharedApplication()->finishLaunching({});
    window.makeKeyAndVisible();
    QTest::qWait(200);
    out << "  home screen                      " << residentMegabytes() << Qt::endl;

    Walk walk(&window);
    if (!walk.openCarList()) {
        out << "the car list did not load" << Qt::endl;
        return 1;
    }
    out << "  car list                         " << residentMegabytes() << Qt::endl;

    constexpr int firstCars = 10;
    constexpr int furtherCars = 10;
    double afterFirst = 0;
    for (int row = 0; row < firstCars + furtherCars; ++row) {
        if (!walk.visitCar(row)) {
            out << "car " << row + 1 << " did not open with its photos" << Qt::endl;
            return 1;
        }
        if (row + 1 == firstCars) {
            afterFirst = residentMegabytes();
            out << "  10 cars with their photo browsers " << afterFirst << Qt::endl;
        }
    }
    const double afterAll = residentMegabytes();
    out << "  20 cars with their photo browsers " << afterAll << Qt::endl;
    out << "growth per further car: " << (afterAll - afterFirst) / furtherCars << " MB" << Qt::endl;
    Application::sharedApplication()->setDelegate(nullptr);
    return 0;
}
