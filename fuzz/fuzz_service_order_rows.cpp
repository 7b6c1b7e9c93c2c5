// The user's car-wash and body-repair orders: a page reply read by both reformers, and the
// QR code each row that ends with one shows.
#include "core/app/Utils.h"
#include "fuzz/FuzzInput.h"
#include "services/VMServiceOrderRow.h"
#include "services/VMSparyOrderCellReformer.h"
#include "services/VMWashOrderCellReformer.h"

#include <QImage>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonObject reply = FuzzInput::reply(data, size);
    const VMWashOrderCellReformer wash;
    const VMSparyOrderCellReformer spray;
    for (const VMBaseReformer *reformer : std::initializer_list<const VMBaseReformer *>{&wash, &spray}) {
        for (const auto &row : reformer->reformData(reply)) {
            const auto *order = listRowAs<VMServiceOrderRow>(row);
            if (!order || order->cellHeight() <= 0)
                std::abort();
            order->appraisalUserInfo(true, QStringLiteral("13812345678"));
            // The payload is the order's own; an id too long for a code shows none.
            if (!order->qrText.isEmpty() && order->qrText.size() < 512
                && Utils::createQRCodeFromString(order->qrText).isNull())
                std::abort();
        }
    }
    return 0;
}
