#pragma once

#include <QHash>
#include <QJsonValue>
#include <QString>

// The members' coin balances, by `mobileNo`. A number the stand-in has not seen starts
// with the demo's welcome balance; the demo data (data/members.json) names a few others.
class DemoMembers
{
public:
    // {"welcomeCoins": n, "members": [{"mobileNo": "...", "coins": n}, ...]}
    void seed(const QJsonValue &data);
    qint64 coins(const QString &mobileNo) const { return m_coins.value(mobileNo, m_welcomeCoins); }
    // Takes `count` coins; false, and nothing taken, when the balance is short or `count` is negative.
    bool spendCoins(const QString &mobileNo, qint64 count);
    void addCoins(const QString &mobileNo, qint64 count) { m_coins.insert(mobileNo, coins(mobileNo) + count); }
    void clear();

private:
    qint64 m_welcomeCoins = 0;
    QHash<QString, qint64> m_coins;
};
