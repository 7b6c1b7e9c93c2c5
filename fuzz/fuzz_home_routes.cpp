// The home screen's advertisements and where each one leads.
#include "core/app/HomeRoute.h"
#include "fuzz/FuzzInput.h"

#include <QJsonArray>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Runs once, before any input is replayed.
    FuzzInput::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonObject reply = FuzzInput::reply(data, size);
    const QJsonValue ads = reply.value(QStringLiteral("data"));
    // When data is not an array, the whole reply is read as one advertisement.
    if (!ads.isArray()) {
        HomeRoute::sceneIdentifier(HomeRoute::forAdvertisement(reply).kind);
        return 0;
    }
    for (const QJsonValue &ad : ads.toArray())
        HomeRoute::sceneIdentifier(HomeRoute::forAdvertisement(ad.toObject()).kind);
    return 0;
}
