// Six large photos picked through the album into the real sell form's slots and uploaded to
// the stand-in server (in its own process), as a user fills the form: the memory the form
// takes over its empty state at the peak and once the uploads are done, and the longest the
// main thread stalls. Run with --tiny for the run that only shows it still works.
#include "bench/PhotoBench.h"
#include "platform/widgets/NavigationController.h"
#include "selling/VMSaleCarViewController.h"
#include "selling/takeCarPhotoCell.h"

#include <QTextStream>

using namespace PhotoBench;

int main(int argc, char *argv[])
{
    Session session(argc, argv);
    if (!session.ready())
        return 1;
    const QStringList &photos = session.photos();
    auto *form = new VMSaleCarViewController;
    session.stack()->pushViewController(form, false);
    takeCarPhotoCell *cell = form->takePhotoCell();
    Figures figures = startFigures();

    MainThreadWatch opening("tap to album shown");
    MainThreadWatch picking("photo chosen to uploads done");
    picking.resume();
    const QSizeF board = cell->contentBoardView()->size();
    for (int slot = 0; slot < photos.size(); ++slot) {
        const QPointF centre(board.width() / 3 * (slot % 3 + 0.5), board.height() / 2 * (slot / 3 + 0.5));
        if (!pickFromAlbum(
                form, [&] { cell->takePhoto(centre); }, photos.at(slot), opening, picking)) {
            QTextStream(stdout) << "slot " << slot << " was not picked" << Qt::endl;
            return 1;
        }
    }
    const auto anyIs = [&](takeCarPhotoCell::PhotoState state) {
        for (int slot = 0; slot < photos.size(); ++slot) {
            if (cell->photoState(slot) == state)
                return true;
        }
        return false;
    };
    // An upload that failed stays failed (the user would tap it again): the wait ends there.
    const auto done = [&] {
        return anyIs(takeCarPhotoCell::PhotoState::Failed)
            || (!anyIs(takeCarPhotoCell::PhotoState::Uploading) && !anyIs(takeCarPhotoCell::PhotoState::Empty));
    };
    const bool uploaded = waitUntil(done, 300000) && !anyIs(takeCarPhotoCell::PhotoState::Failed);
    picking.pause();
    if (!uploaded)
        return session.uploadsFailed();
    finishFigures(figures, opening, picking);
    report(QStringLiteral("sell form"), int(photos.size()), session.workload(), figures);
    return 0;
}
