#pragma once

#include <QHash>
#include <QJsonValue>
#include <QString>

class StateStore;

// The members' coin balances, by `mobileNo`, and the coins each has promised to unpaid orders.
// A number the stand-in has not seen starts with the demo's welcome balance; the demo data
// (data/members.json) names a few others. Once attached to a StateStore, each change is
// written through to it.
class DemoMembers
{
public:
    // {"welcomeCoins": n, "members": [{"mobileNo": "...", "coins": n}, ...]}
    void seed(const QJsonValue &data);
    qint64 coins(const QString &mobileNo) const { return m_members.value(mobileNo, {m_welcomeCoins, 0}).coins; }
    // Takes `count` coins; false, and nothing taken, when the balance is short or `count` is negative.
    bool spendCoins(const QString &mobileNo, qint64 count);
    void addCoins(const QString &mobileNo, qint64 count);
    // Coins promised to unpaid orders: kept as a running figure, so that pricing an order never
    // walks the member's orders.
    qint64 heldCoins(const QString &mobileNo) const { return m_members.value(mobileNo).held; }
    void holdCoins(const QString &mobileNo, qint64 count);
    void releaseCoins(const QString &mobileNo, qint64 count) { holdCoins(mobileNo, -count); }
    void clear();

    void save(StateStore &store) const;
    // The balances of the store; the welcome balance stays the demo data's.
    void load(StateStore &store);
    void attach(StateStore *store) { m_store = store; }

private:
    struct Member
    {
        qint64 coins = 0;
        qint64 held = 0;
    };
    void set(const QString &mobileNo, const Member &member);

    qint64 m_welcomeCoins = 0;
    QHash<QString, Member> m_members;
    StateStore *m_store = nullptr;
};
