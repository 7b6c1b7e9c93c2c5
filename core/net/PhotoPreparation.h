#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

class PickedPhoto;
class QObject;

// A picked photo made ready for its slot: the picture the slot draws, no larger than it
// draws it, and the JPEG to upload. Plain data, made on a worker.
struct PreparedPhoto
{
    QImage preview;
    QByteArray jpeg;

    bool isNull() const { return jpeg.isEmpty(); }
};

namespace PhotoPreparation {

// What the worker does: reads the photo at a reduced size, encodes it for the upload and
// scales the preview to cover `previewPixels`. Null when the photo does not decode.
PreparedPhoto prepared(const PickedPhoto &photo, const QSize &previewPixels);

// Prepares `photo` on the photo worker, which takes one photo at a time so that memory
// holds one decoded photo at most; `done` runs on the main thread. The job returned is a
// child of `context`: deleting it, or the context, drops the result, and the work too
// when the worker has not begun it yet.
QObject *prepare(const PickedPhoto &photo, const QSize &previewPixels, QObject *context,
                 std::function<void(const PreparedPhoto &)> done);

} // namespace PhotoPreparation
