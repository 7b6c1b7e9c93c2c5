#pragma once

#include "platform/widgets/ImagePickerController.h"

class QObject;
class Screen;

// Where a photo comes from, asked as the app always asks it: a sheet with 取消, 从相册选择
// and 拍照 over `presenter`, then the album or the camera. `picked` gets the photo and the
// picker, which it dismisses; a cancelled picker dismisses itself. Nothing reaches
// `receiver` once it is gone.
namespace PhotoSourceSheet {

void ask(Screen *presenter, QObject *receiver, ImagePickerController::FinishHandler picked);
// The picker of `source` alone, over `presenter`.
void presentPicker(Screen *presenter, QObject *receiver, ImagePickerController::SourceType source,
                   ImagePickerController::FinishHandler picked);

} // namespace PhotoSourceSheet
