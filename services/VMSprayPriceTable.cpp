/*
 * Reads prices and the coin allowance out of the kept `data` object, and any unreadable value
 * falls back to 0.
 */
#include "services/VMSprayPriceTable.h"

#include "core/lists/ReplyValue.h"
#include "services/Fen.h"

VMSprayPriceTable VMSprayPriceTable::fromData(const QJsonValue &data)
{
    VMSprayPriceTable table;
    // toObject yields an empty object for anything but an object, so every later lookup misses and
    // prices read 0.
    table.m_priceDic = data.toObject();
    return table;
}

qint64 VMSprayPriceTable::priceFen(const QString &serviceKey) const
{
    return Fen::fromYuan(m_priceDic.value(serviceKey)).value_or(0);
}

qint64 VMSprayPriceTable::priceFen(VMSprayPartCode code, VMSprayWork work) const
{
    // The part and work are first turned into a service key, then priced like any other key.
    return priceFen(sprayPartTable::serviceKey(code, work));
}

qint64 VMSprayPriceTable::maxGoldNumber() const
{
    // A negative allowance would raise the price; it counts as none.
    return qMax<qint64>(0, ReplyValue::integer(m_priceDic.value(QLatin1String("goldNum"))).value_or(0));
}
