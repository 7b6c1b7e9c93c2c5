/*
 * Asks where a photo should come from with an action sheet, then opens an image picker for the
 * chosen source. ask builds the sheet with a cancel action and two source actions, and each source
 * action later calls presentPicker. presentPicker sets the picker's source, colours and delegate
 * and presents it over the screen.
 */
#include "ui/PhotoSourceSheet.h"

#include "platform/widgets/AlertController.h"
#include "platform/widgets/ViewStyle.h"
#include "ui/UIColor+Velmora.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace PhotoSourceSheet {

void ask(Screen *presenter, QObject *receiver, ImagePickerController::FinishHandler picked)
{
    // A null presenter returns before any sheet is built.
    if (!presenter)
        return;
    auto *sheet = AlertController::alertControllerWithTitle(QString(), QString(), AlertControllerStyle::ActionSheet);
    sheet->addAction({u"取消"_s, AlertActionStyle::Cancel, {}});
    const QPointer<Screen> shownOver(presenter);
    const QPointer<QObject> alive(receiver);
    // The presenter and the receiver are both held through QPointer. A source tapped after either
    // one is destroyed therefore presents nothing.
    const auto choose = [shownOver, alive, picked](ImagePickerController::SourceType source) {
        return [shownOver, alive, picked, source] {
            if (shownOver && alive)
                presentPicker(shownOver, alive, source, picked);
        };
    };
    sheet->addAction(
        {u"从相册选择"_s, AlertActionStyle::Default, choose(ImagePickerController::SourceType::SavedPhotosAlbum)});
    sheet->addAction({u"拍照"_s, AlertActionStyle::Default, choose(ImagePickerController::SourceType::Camera)});
    // The album takes longer than a frame to build: built while the sheet waits for a tap,
    // once no input has come for a while, so that the album opens at once.
    presenter->presentViewController(sheet, true);
    ImagePickerController::prepareAlbumWhenIdle();
}

void presentPicker(Screen *presenter, QObject *receiver, ImagePickerController::SourceType source,
                   ImagePickerController::FinishHandler picked)
{
    if (!presenter)
        return;
    auto *picker = new ImagePickerController;
    picker->setSourceType(source);
    ViewStyle::setBackgroundColor(picker, UIColor::backgroundColor());
    picker->setTintColor(UIColor::confirmButtonColor());
    // The third handler runs when the picker is cancelled and dismisses it. The picked handler
    // deals with a picker that returns a photo.
    picker->setDelegate(receiver, std::move(picked),
                        [](ImagePickerController *shown) { shown->dismissViewControllerAnimated(true); });
    presenter->presentViewController(picker, true);
}

} // namespace PhotoSourceSheet
