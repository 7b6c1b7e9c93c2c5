// A `carInfo` reply's data read for the car detail.
#include "fuzz/FuzzInput.h"
#include "market/VMCarDetailData.h"

#include <QJsonValue>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonObject reply = FuzzInput::reply(data, size);
    const QJsonObject car =
        reply.value(QStringLiteral("data")).isObject() ? reply.value(QStringLiteral("data")).toObject() : reply;
    // Some cities are known, some not, as in the reference data.
    const VMCarDetailData detail =
        VMCarDetailData::fromCarInfo(car, [](const QString &cityId) -> std::optional<QString> {
            if (cityId.size() % 2 == 0)
                return std::nullopt;
            return QStringLiteral("城市") + cityId;
        });
    VMCarDetailData::depositAmount(detail.seriesLevelId);
    return 0;
}
