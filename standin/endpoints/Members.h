#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The users' coins, recommendation codes and avatars, by `mobileNo`. A user the demo
// data (data/members.json) does not name starts as a new member with its sign-up coins.
// The balance is always what was earned less what was spent.
class Members
{
public:
    Members() = default;
    explicit Members(const QJsonObject &data);

    int balance(const QString &mobileNo) const;
    // {goldNum, increaseCurve: [{name, increaseNum, increaseGold}]}
    QJsonObject info(const QString &mobileNo) const;
    // The spending records, newest first: [{consumptionTime, consumptionName, consumptionMoney}].
    QJsonArray spending(const QString &mobileNo) const;
    // Takes `coins` off the balance with a record named `what`; the caller has checked the balance.
    void spend(const QString &mobileNo, int coins, const QString &what);
    // Awards the share reward the first time a user shares; false afterwards.
    bool rewardShare(const QString &mobileNo);
    QString recommendationCode(const QString &mobileNo) const;
    // The avatar's path under /images/, empty until the user sets one.
    QString avatar(const QString &mobileNo) const { return m_members.value(mobileNo).avatar; }
    void setAvatar(const QString &mobileNo, const QString &path) { member(mobileNo).avatar = path; }

private:
    struct Earning
    {
        QString name;
        int times = 0;
        int coins = 0;
    };
    struct Spending
    {
        QString time;
        QString name;
        int coins = 0;
    };
    struct Member
    {
        QString code;
        QList<Earning> earnings;
        QList<Spending> spending; // oldest first
        QString avatar;
    };

    static Member memberFrom(const QJsonObject &data);
    const Member &find(const QString &mobileNo) const;
    Member &member(const QString &mobileNo);

    QHash<QString, Member> m_members;
    Member m_newMember;
    int m_shareReward = 0;
};
