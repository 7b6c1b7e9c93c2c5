/*
 * Drives the real screens of a window through scripted walks, as a user's taps would, and checks
 * that every screen a walk opened is deleted once it is back home. Each public walk pushes or
 * opens its screens on the window's navigation stack, waits on visible state (rows loaded, images
 * decoded, uploads done) through waitFor(), and ends with backHome(). A step that does not come
 * within the wait records its reason through fail() and makes the walk return false.
 * pickFromAlbum() is the shared path through the photo sheet and the album for the sell form and
 * body repair.
 */
#include "bench/MemoryWalk.h"

#include "core/app/HomeEntries.h"
#include "core/lists/PagedListView.h"
#include "core/lists/userOperationBaseViewController.h"
#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "market/VMCarDetailViewController.h"
#include "market/VMCarListViewController.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/Carousel.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/ImagePickerController.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/TableView.h"
#include "platform/widgets/Window.h"
#include "selling/VMSaleCarViewController.h"
#include "selling/takeCarPhotoCell.h"
#include "services/SprayBodySideView.h"
#include "services/sparyServiceCell.h"
#include "services/sparyServicePickCell.h"
#include "services/sprayCarViewController.h"
#include "services/sprayPartTable.h"
#include "ui/CICarImagesCell.h"
#include "ui/LYPhotoBrowser.h"
#include "ui/LYZoomingImageView.h"
#include "usercentre/ProfileMenuEntry.h"
#include "usercentre/UserOrderListConfiguration.h"
#include "usercentre/UserOrderListEntries.h"
#include "usercentre/VMVirtualCoinViewController.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Each waitFor() condition gets up to 30 s before the step counts as failed.
constexpr int waitMs = 30000;

// A series of the stand-in's price table, and two parts to repair on it.
const QString repairSeries = u"65"_s;
constexpr VMSprayPartCode repairParts[] = {VMSprayPartCode::a, VMSprayPartCode::i};

} // namespace

// m_nav is null when the window's root is not a NavigationController; home() then returns null.
MemoryWalk::MemoryWalk(Window *window, Options options)
    : m_window(window)
    , m_nav(qobject_cast<NavigationController *>(window->rootViewController()))
    , m_options(std::move(options))
{
}

// Keeps only the latest reason, so a caller that calls fail() after a helper's false overwrites
// the helper's message.
bool MemoryWalk::fail(const QString &what)
{
    m_failure = what;
    return false;
}

// QTest::qWaitFor processes events between checks and returns the condition's last result when the
// time runs out.
bool MemoryWalk::waitFor(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, waitMs);
}

Screen *MemoryWalk::home() const
{
    // value(0) gives null on an empty stack instead of asserting.
    return m_nav ? m_nav->viewControllers().value(0) : nullptr;
}

// The screens above the root are held as QPointers before the pop, so their deletion can be seen
// without touching freed objects; with only the home screen on the stack, all_of over the empty
// list succeeds at once.
bool MemoryWalk::backHome()
{
    QList<QPointer<Screen>> opened;
    for (Screen *screen : m_nav->viewControllers().mid(1))
        opened.append(screen);
    m_nav->popToRootViewControllerAnimated(false);
    const bool gone = waitFor([&opened] {
        // Deferred deletions are not run by nested event loops such as qWaitFor's, so they are
        // sent by hand on each check; without this a deleteLater'd screen would look as if it
        // outlived the pop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return std::all_of(opened.cbegin(), opened.cend(),
                           [](const QPointer<Screen> &screen) { return screen.isNull(); });
    });
    return gone || fail(u"a screen outlived going back to the home screen"_s);
}

bool MemoryWalk::pickFromAlbum(Screen *presenter)
{
    AlertController *sheet = nullptr;
    // The sheet is assigned inside the condition, so on success it holds the presented
    // AlertController.
    if (!waitFor([&] { return (sheet = qobject_cast<AlertController *>(presenter->presentedViewController())); }))
        return fail(u"no photo sheet"_s);
    sheet->tapButton(u"从相册选择"_s);
    ImagePickerController *picker = nullptr;
    if (!waitFor(
            [&] { return (picker = qobject_cast<ImagePickerController *>(presenter->presentedViewController())); }))
        return fail(u"no album"_s);
    return picker->pickFile(m_options.photoPath) || fail(u"the album refused the photo"_s);
}

// The list needs firstRow + cars rows before the walk starts: with firstRow 10 and cars 10 it
// waits for 20 rows and visits rows 10 to 19.
bool MemoryWalk::carMarket(int firstRow)
{
    auto *list = qobject_cast<VMCarListViewController *>(
        Storyboard::instantiateViewControllerWithIdentifier(u"Main"_s, u"carListVc"_s));
    if (!m_nav || !list)
        return fail(u"no car list"_s);
    m_nav->pushViewController(list, false);
    if (!waitFor([&] { return list->tableView()->numberOfRowsInSection(0) >= firstRow + m_options.cars; }))
        return fail(u"the car list did not load"_s);
    // Failure messages number cars from one, so row 0 is reported as car 1.
    for (int row = firstRow; row < firstRow + m_options.cars; ++row) {
        if (!visitCar(list, row))
            return fail(u"car %1 did not open with its photos"_s.arg(row + 1));
    }
    return backHome();
}

// Opens the car of `row`, waits for its photos, opens the photo browser on the first one,
// waits for the large image, closes the browser and goes back to the list.
bool MemoryWalk::visitCar(VMCarListViewController *list, int row)
{
    // Selecting the row is what pushes the detail screen; it counts as open only once it is on top
    // and its dataDic() has arrived.
    list->tableView()->selectRowAtIndexPath({0, row});
    QPointer<VMCarDetailViewController> detail;
    if (!waitFor([&] {
            detail = qobject_cast<VMCarDetailViewController *>(m_nav->topViewController());
            return detail && detail->dataDic().has_value();
        }))
        return false;
    auto *cell = qobject_cast<CICarImagesCell *>(detail->tableView()->cellForRowAtIndexPath({0, 0}));
    if (!cell || cell->carousel()->count() == 0)
        return false;
    Carousel *carousel = cell->carousel();
    // The tap waits until the carousel's first image view holds a decoded image.
    if (!waitFor([carousel] { return !carousel->imageViewAt(0)->image().isNull(); }))
        return false;
    // The click goes to the window at the carousel's centre, mapped into window coordinates, and
    // the browser it opens is then looked up among the window's children.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                      carousel->mapTo(m_window, carousel->rect().center()));
    QPointer<LYPhotoBrowser> browser = m_window->findChild<LYPhotoBrowser *>();
    if (!browser)
        return false;
    LYZoomingImageView *page = browser->pages().at(1);
    if (!waitFor([page] { return page->image().width() >= 640; }))
        return false;
    // A click on the page closes the browser; the walk goes on only once its QPointer is null,
    // that is, once it is deleted.
    QTest::mouseClick(page, Qt::LeftButton, {}, page->rect().center());
    if (!waitFor([&browser] { return browser.isNull(); }))
        return false;
    // Only the detail is popped, so the list stays on the stack for the next row.
    m_nav->popViewControllerAnimated(false);
    return waitFor([&detail] { return detail.isNull(); });
}

bool MemoryWalk::orderLists()
{
    for (const UserOrderListConfiguration &configuration : ProfileMenuEntry::orderLists()) {
        if (!UserOrderListEntries::orderList().open(home(), configuration))
            return fail(u"no order list"_s);
        // When the configuration has history endpoints the do-while runs twice: std::exchange
        // returns true and clears the flag, so the second pass walks the screen showHistory() left
        // on top and does not call it again.
        bool history = !configuration.historyEndpoints.isEmpty();
        do {
            auto *list = qobject_cast<userOperationBaseViewController *>(m_nav->topViewController());
            if (!list)
                return fail(u"%1 did not open"_s.arg(configuration.title));
            // Tabs are walked from 0 until pagedList() returns null; each is switched to before
            // its rows are waited on.
            for (int tab = 0; list->pagedList(tab); ++tab) {
                list->switchType(tab);
                PagedListView *rows = list->pagedList(tab);
                // Any state other than Loading ends the wait, so a tab that finished loading with
                // no rows also passes.
                if (!waitFor([rows] { return rows->state() != PagedListView::State::Loading; }))
                    return fail(u"a tab of %1 did not load"_s.arg(configuration.title));
            }
            if (history)
                list->showHistory();
        } while (std::exchange(history, false));
        if (!backHome())
            return false;
    }
    return true;
}

bool MemoryWalk::coinPage()
{
    auto *coins = qobject_cast<VMVirtualCoinViewController *>(
        Storyboard::instantiateViewControllerWithIdentifier(u"Main"_s, u"virtualCoinVc"_s));
    if (!coins)
        return fail(u"no coin page"_s);
    m_nav->pushViewController(coins, false);
    if (!waitFor([coins] { return !coins->increaseRows().isEmpty(); }))
        return fail(u"the coin page's earnings did not load"_s);
    // Pressing the consume button switches the page to spending records, which then must arrive as
    // well.
    coins->buttonPressed(coins->consumeButton());
    if (!waitFor([coins] { return !coins->consumeRows().isEmpty(); }))
        return fail(u"the coin page's spendings did not load"_s);
    return backHome();
}

bool MemoryWalk::sellForm()
{
    if (!HomeEntries::sellCar().open(home()))
        return fail(u"no sell form"_s);
    auto *form = qobject_cast<VMSaleCarViewController *>(m_nav->topViewController());
    takeCarPhotoCell *cell = form ? form->takePhotoCell() : nullptr;
    // Slot positions are derived from the board's size, so the walk waits until the board has been
    // laid out.
    if (!cell || !waitFor([cell] { return !cell->contentBoardView()->size().isEmpty(); }))
        return fail(u"the sell form showed no photo slots"_s);
    for (int slot = 0; slot < m_options.sellFormPhotos; ++slot) {
        const QSizeF board = cell->contentBoardView()->size();
        // Slots are tapped at the centres of a three-column, two-row grid: slot 4 is column 1, row
        // 1, at (width / 3 × 1.5, height / 2 × 1.5).
        cell->takePhoto(QPointF(board.width() / 3 * (slot % 3 + 0.5), board.height() / 2 * (slot / 3 + 0.5)));
        if (!pickFromAlbum(form))
            return false;
        if (!waitFor([cell, slot] { return cell->photoState(slot) == takeCarPhotoCell::PhotoState::Uploaded; }))
            return fail(u"photo %1 of the sell form was not uploaded"_s.arg(slot + 1));
    }
    return backHome();
}

bool MemoryWalk::bodyRepair()
{
    if (!HomeEntries::bodyRepair().open(home()))
        return fail(u"no body repair"_s);
    auto *repair = qobject_cast<sprayCarViewController *>(m_nav->topViewController());
    TNCarBrandSelectOfBrandViewController *picker = nullptr;
    // Opening body repair pushes a series picker over it; the walk waits until that picker is on
    // top.
    if (!repair || !waitFor([&] {
            return (picker = qobject_cast<TNCarBrandSelectOfBrandViewController *>(m_nav->topViewController()));
        }))
        return fail(u"body repair asked for no series"_s);
    auto series = std::make_shared<TNCarSeriesModel>();
    series->code = repairSeries;
    // The picker's completion block is called directly with a series that only has its code set,
    // as a pick of that series would.
    picker->completeBlock()(nullptr, series, nullptr);
    // Prices count as arrived only once the repair screen reports them and is on top again, that
    // is, once the picker has gone.
    if (!waitFor([&] { return repair->isGetComponentPrice() && m_nav->topViewController() == repair; }))
        return fail(u"the series' prices did not come"_s);
    for (const VMSprayPartCode part : repairParts) {
        repair->pickCell()->bodySideView(sprayPartTable::part(part).page)->button(part)->click();
        // The part's offer sheet is read right after the click, without a wait, and the offer
        // whose title starts with the paint prefix is tapped.
        auto *alert = qobject_cast<AlertController *>(repair->presentedViewController());
        const QList<AlertAction> offers = alert ? alert->actions() : QList<AlertAction>();
        const auto paint = std::find_if(offers.cbegin(), offers.cend(),
                                        [](const AlertAction &action) { return action.title.startsWith(u"喷漆("_s); });
        if (paint == offers.cend() || !alert->tapButton(paint->title))
            return fail(u"no paint offer for a part"_s);
    }
    // Every selected service cell gets one damage photo from the album, which must be uploaded
    // before the next one.
    for (sparyServiceCell *cell : repair->selectedServiceAarray()) {
        cell->addPicture();
        if (!pickFromAlbum(repair))
            return false;
        if (!waitFor([cell] { return cell->photoState() == sparyServiceCell::PhotoState::Uploaded; }))
            return fail(u"a damage photo was not uploaded"_s);
    }
    return backHome();
}
