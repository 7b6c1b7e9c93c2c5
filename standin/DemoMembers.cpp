/*
 * Keeps each member's coin balance and held coins in a hash keyed by mobile number. Every change
 * goes through set(), which updates the hash and, once a store is attached, writes the same row to
 * it. seed() fills balances from the demo JSON, save() copies the whole hash into a store, and
 * load() replaces the hash with the store's rows. A number never set reads as the welcome balance
 * with nothing held.
 */
#include "standin/DemoMembers.h"

#include "standin/StateStore.h"

#include <QJsonArray>
#include <QJsonObject>

void DemoMembers::seed(const QJsonValue &data)
{
    const QJsonObject object = data.toObject();
    // A missing or negative welcome count becomes zero.
    m_welcomeCoins = qMax<qint64>(0, object.value(QStringLiteral("welcomeCoins")).toInteger());
    const QJsonArray members = object.value(QStringLiteral("members")).toArray();
    for (const QJsonValue &value : members) {
        const QJsonObject member = value.toObject();
        // Seeding keeps whatever is already held for the number, and a seeded balance below zero
        // becomes zero.
        const QString mobileNo = member.value(QStringLiteral("mobileNo")).toString();
        set(mobileNo, {qMax<qint64>(0, member.value(QStringLiteral("coins")).toInteger()), heldCoins(mobileNo)});
    }
}

bool DemoMembers::spendCoins(const QString &mobileNo, qint64 count)
{
    const qint64 balance = coins(mobileNo);
    // A negative count is refused so spending can never raise the balance; with a balance of 5, a
    // count of 7 returns false and leaves 5.
    if (count < 0 || count > balance)
        return false;
    set(mobileNo, {balance - count, heldCoins(mobileNo)});
    return true;
}

void DemoMembers::addCoins(const QString &mobileNo, qint64 count)
{
    set(mobileNo, {coins(mobileNo) + count, heldCoins(mobileNo)});
}

void DemoMembers::holdCoins(const QString &mobileNo, qint64 count)
{
    // A zero count writes nothing; the held figure never drops below zero, so 3 held and 5
    // released gives 0.
    if (count != 0)
        set(mobileNo, {coins(mobileNo), qMax<qint64>(0, heldCoins(mobileNo) + count)});
}

void DemoMembers::set(const QString &mobileNo, const Member &member)
{
    // Memory first, then the identical row, so the store's row mirrors the hash entry.
    m_members.insert(mobileNo, member);
    if (m_store) {
        m_store->run(QStringLiteral("INSERT OR REPLACE INTO members(mobileNo, coins, held) VALUES(?, ?, ?)"),
                     {mobileNo, member.coins, member.held});
    }
}

void DemoMembers::clear()
{
    m_welcomeCoins = 0;
    m_members.clear();
}

void DemoMembers::save(StateStore &store) const
{
    for (auto member = m_members.cbegin(); member != m_members.cend(); ++member) {
        store.run(QStringLiteral("INSERT OR REPLACE INTO members(mobileNo, coins, held) VALUES(?, ?, ?)"),
                  {member.key(), member->coins, member->held});
    }
}

void DemoMembers::load(StateStore &store)
{
    // Clearing first means a number absent from the store reads as the welcome balance again.
    m_members.clear();
    QSqlQuery rows = store.select(QStringLiteral("SELECT mobileNo, coins, held FROM members"));
    while (rows.next())
        m_members.insert(rows.value(0).toString(), {rows.value(1).toLongLong(), rows.value(2).toLongLong()});
}
