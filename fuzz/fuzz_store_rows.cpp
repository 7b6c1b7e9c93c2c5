// A `washStoreList` or `sprayStoreList` page read into store rows, each as high as its
// address wraps in the system font.
#include "fuzz/FuzzInput.h"
#include "services/VMCarStoreListReformer.h"
#include "services/VMCarStoreRow.h"

#include <QGuiApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The rows measure their addresses, which takes the system font of a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (const VMCarStoreRow &row : VMCarStoreListReformer().storeRows(FuzzInput::reply(data, size))) {
        if (row.addressHeight <= 0 || row.height < row.detailTop())
            std::abort();
    }
    return 0;
}
