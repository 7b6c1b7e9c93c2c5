// Replies of the selling side: the valuation service's prices, an upload's stored paths and
// a published car as `myCarInfo` gives it (the reply or its `data`).
#include "core/net/ServerReply.h"
#include "fuzz/FuzzInput.h"
#include "market/UsedCarPriceReply.h"
#include "selling/PublishedCarInfo.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonObject reply = FuzzInput::reply(data, size);

    const UsedCarPriceReply prices = UsedCarPriceReply::fromReply(reply);
    prices.sellerBuyPriceText();
    prices.personalBuyPriceText();
    prices.guidePriceText();

    // An upload is either both of its paths or none.
    if (const auto upload = ServerReply::uploadedImage(reply);
        upload && (upload->imagePath.isEmpty() || upload->thumbPath.isEmpty()))
        std::abort();

    const PublishedCarInfo car =
        PublishedCarInfo::fromData(ServerReply::dataObject(reply).isEmpty() ? reply : ServerReply::dataObject(reply));
    if (car.thumbnailUrls.size() != car.imageUrls.size() || car.configureFlags.size() > 9 || car.sexIndex < 0
        || car.sexIndex > 1)
        std::abort();
    for (qsizetype i = 0; i < car.imageUrls.size(); ++i) {
        if (!PublishedCarInfo::isShownPhoto(car.imageUrls.at(i), car.thumbnailUrls.at(i)))
            std::abort();
    }
    return 0;
}
