#include "standin/DemoMembers.h"

#include <QJsonArray>
#include <QJsonObject>

void DemoMembers::seed(const QJsonValue &data)
{
    const QJsonObject object = data.toObject();
    m_welcomeCoins = qMax<qint64>(0, object.value(QStringLiteral("welcomeCoins")).toInteger());
    const QJsonArray members = object.value(QStringLiteral("members")).toArray();
    for (const QJsonValue &value : members) {
        const QJsonObject member = value.toObject();
        m_coins.insert(member.value(QStringLiteral("mobileNo")).toString(),
                       qMax<qint64>(0, member.value(QStringLiteral("coins")).toInteger()));
    }
}

bool DemoMembers::spendCoins(const QString &mobileNo, qint64 count)
{
    const qint64 balance = coins(mobileNo);
    if (count < 0 || count > balance)
        return false;
    m_coins.insert(mobileNo, balance - count);
    return true;
}

void DemoMembers::clear()
{
    m_welcomeCoins = 0;
    m_coins.clear();
}
