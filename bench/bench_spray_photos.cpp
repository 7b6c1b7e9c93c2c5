// Body repair with a damage photo for each of six parts, each picked through the album on the
// real screen's rows and uploaded to the stand-in server (in its own process): the memory the
// screen takes over its state before the photos at the peak and once the uploads are done,
// and the longest the main thread stalls. Run with --tiny for the run that only shows it
// still works.
#include "bench/PhotoBench.h"
#include "core/refdata/TNCarBrandSelectOfBrandViewController.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/ImageButton.h"
#include "platform/widgets/NavigationController.h"
#include "services/SprayBodySideView.h"
#include "services/sparyServiceCell.h"
#include "services/sparyServicePickCell.h"
#include "services/sprayCarViewController.h"
#include "services/sprayPartTable.h"

#include <QLabel>
#include <QPushButton>
#include <QTextStream>

#include <algorithm>

using namespace PhotoBench;

namespace {

// The series picker the screen opens at once, answered with 朗逸 ("65").
bool chooseSeries(NavigationController *stack, sprayCarViewController *spray)
{
    TNCarBrandSelectOfBrandViewController *picker = nullptr;
    if (!waitUntil(
            [&] {
                return (picker = qobject_cast<TNCarBrandSelectOfBrandViewController *>(stack->topViewController()));
            },
            15000))
        return false;
    auto series = std::make_shared<TNCarSeriesModel>();
    series->name = QStringLiteral("朗逸");
    series->code = QStringLiteral("65");
    picker->completeBlock()(nullptr, series, nullptr);
    return waitUntil([&] { return spray->isGetComponentPrice() && stack->topViewController() == spray; }, 15000);
}

// Parts of the left side, then the roof: a paint service each, as its alert offers it.
bool choosePart(sprayCarViewController *spray, VMSprayPartCode code)
{
    const VMSprayPartPage page = sprayPartTable::part(code).page;
    spray->pickCell()->bodySideView(page)->button(code)->click();
    auto *alert = qobject_cast<AlertController *>(spray->presentedViewController());
    if (!alert)
        return false;
    for (const AlertAction &action : alert->actions()) {
        if (action.title.startsWith(QStringLiteral("喷漆(")))
            return alert->tapButton(action.title) && waitUntil([spray] { return !spray->presentedViewController(); });
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    Session session(argc, argv);
    if (!session.ready())
        return 1;
    const QStringList &photos = session.photos();
    NavigationController *stack = session.stack();
    auto *spray = new sprayCarViewController;
    stack->pushViewController(spray, false);
    QTextStream out(stdout);
    if (!chooseSeries(stack, spray)) {
        out << "the series and its prices did not come" << Qt::endl;
        return 1;
    }
    QList<VMSprayPartCode> parts = sprayPartTable::partsOfPage(VMSprayPartPage::LeftSide);
    parts.append(VMSprayPartCode::i);
    for (int i = 0; i < photos.size(); ++i) {
        if (!choosePart(spray, parts.at(i))) {
            out << "part " << i << " was not chosen" << Qt::endl;
            return 1;
        }
    }
    Figures figures = startFigures();

    MainThreadWatch opening("tap to album shown");
    MainThreadWatch picking("photo chosen to uploads done");
    picking.resume();
    const QList<sparyServiceCell *> rows = spray->selectedServiceAarray();
    for (int i = 0; i < photos.size(); ++i) {
        if (!pickFromAlbum(
                spray, [&] { rows.at(i)->addPicButton()->click(); }, photos.at(i), opening, picking)) {
            out << "the photo of row " << i << " was not picked" << Qt::endl;
            return 1;
        }
    }
    const auto count = [&](sparyServiceCell::PhotoState state) {
        const QList<sparyServiceCell *> rows = spray->selectedServiceAarray();
        return std::count_if(rows.cbegin(), rows.cend(),
                             [state](const sparyServiceCell *row) { return row->photoState() == state; });
    };
    // An upload that failed stays failed (the user would tap it again): the wait ends there.
    const bool uploaded =
        waitUntil(
            [&] {
                return count(sparyServiceCell::PhotoState::Failed) > 0
                    || count(sparyServiceCell::PhotoState::Uploaded) == spray->selectedServiceAarray().size();
            },
            300000)
        && count(sparyServiceCell::PhotoState::Failed) == 0;
    picking.pause();
    if (!uploaded)
        return session.uploadsFailed();
    finishFigures(figures, opening, picking);
    report(QStringLiteral("body repair"), int(photos.size()), session.workload(), figures);
    return 0;
}
