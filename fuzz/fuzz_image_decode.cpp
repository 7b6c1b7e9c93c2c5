// Pictures from an image host decoded for the size they are shown at (ImageDownloader::decode).
// Aborts when a picture comes back larger than it is shown at, whatever its header claims
// (a GIF whose frame is 0 pixels wide on a logical screen of 2048 x 10760 once did). What a
// decode costs on its way is bounded from outside: run with a memory and time limit (scripts/fuzz;
// the test build's replay refuses any allocation past the decoding budget), which a progressive
// JPEG claiming 20000 x 20000 (1.2 GB of coefficients) once broke.
#include "fuzz/FuzzInput.h"
#include "platform/widgets/ImageDownloader.h"

#include <QGuiApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The image format plugins (JPEG, GIF, WebP) are found as an application finds them.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = FuzzInput::bytes(data, size);
    // A thumbnail cell, a banner and no size at all (a whole screen).
    for (const QSize &shown : {QSize(100, 100), QSize(750, 300), QSize()}) {
        const QImage image = ImageDownloader::decode(bytes, shown);
        const QSize largest = ImageDownloader::largestDecodedSize(shown);
        if (image.width() > largest.width() || image.height() > largest.height())
            std::abort();
    }
    return 0;
}
