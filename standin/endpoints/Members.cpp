/*
 * Holds each member's earnings, spending and recommendation code, read once from JSON. The JSON
 * holds members keyed by mobile number, a template for unknown numbers and the share reward
 * amount. Read-only queries go through find, which falls back to the template without storing
 * anything. Changes go through member, which first copies the template in for an unknown number.
 * The balance is never stored; each query sums earnings and subtracts spending.
 */
#include "standin/endpoints/Members.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The earning name under which the one-time share reward is both recorded and looked up.
const QString shareEarning = u"分享奖励"_s;
}

Members::Members(const QJsonObject &data)
    : m_newMember(memberFrom(data.value(u"newMember"_s).toObject()))
    , m_shareReward(data.value(u"shareReward"_s).toInt())
{
    const QJsonObject members = data.value(u"members"_s).toObject();
    for (auto it = members.begin(); it != members.end(); ++it)
        m_members.insert(it.key(), memberFrom(it.value().toObject()));
}

// Missing keys read as empty strings, zeros and empty lists, so an empty object gives a member
// with no code and no records.
Members::Member Members::memberFrom(const QJsonObject &data)
{
    Member member;
    member.code = data.value(u"recomedCoe"_s).toString();
    for (const QJsonValue &value : data.value(u"earnings"_s).toArray()) {
        const QJsonObject earning = value.toObject();
        member.earnings.append({earning.value(u"name"_s).toString(), earning.value(u"increaseNum"_s).toInt(),
                                earning.value(u"increaseGold"_s).toInt()});
    }
    for (const QJsonValue &value : data.value(u"spending"_s).toArray()) {
        const QJsonObject record = value.toObject();
        member.spending.append({record.value(u"consumptionTime"_s).toString(),
                                record.value(u"consumptionName"_s).toString(),
                                record.value(u"consumptionMoney"_s).toInt()});
    }
    return member;
}

const Members::Member &Members::find(const QString &mobileNo) const
{
    const auto found = m_members.constFind(mobileNo);
    // For an unknown number the template itself is returned, so callers see new-member earnings
    // without a member being added.
    return found == m_members.cend() ? m_newMember : *found;
}

Members::Member &Members::member(const QString &mobileNo)
{
    auto found = m_members.find(mobileNo);
    // The copied template gives a first-time member its starting earnings, such as sign-up coins.
    if (found == m_members.end())
        found = m_members.insert(mobileNo, m_newMember);
    return *found;
}

int Members::balance(const QString &mobileNo) const
{
    const Member &member = find(mobileNo);
    int total = 0;
    for (const Earning &earning : member.earnings)
        total += earning.coins;
    for (const Spending &record : member.spending)
        total -= record.coins;
    return total;
}

QJsonObject Members::info(const QString &mobileNo) const
{
    QJsonArray curve;
    for (const Earning &earning : find(mobileNo).earnings) {
        curve.append(QJsonObject{{u"name"_s, earning.name}, {u"increaseNum"_s, earning.times},
                                 {u"increaseGold"_s, earning.coins}});
    }
    return {{u"goldNum"_s, balance(mobileNo)}, {u"increaseCurve"_s, curve}};
}

QJsonArray Members::spending(const QString &mobileNo) const
{
    QJsonArray records;
    const QList<Spending> &spending = find(mobileNo).spending;
    // Records are appended oldest first, so walking them in reverse yields newest first.
    for (auto it = spending.crbegin(); it != spending.crend(); ++it) {
        records.append(QJsonObject{{u"consumptionTime"_s, it->time}, {u"consumptionName"_s, it->name},
                                   {u"consumptionMoney"_s, it->coins}});
    }
    return records;
}

void Members::spend(const QString &mobileNo, int coins, const QString &what)
{
    // Zero or negative amounts leave no record, so spend can never raise the balance.
    if (coins <= 0)
        return;
    member(mobileNo).spending.append(
        {QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s), what, coins});
}

bool Members::rewardShare(const QString &mobileNo)
{
    QList<Earning> &earnings = member(mobileNo).earnings;
    auto share = std::find_if(earnings.begin(), earnings.end(),
                              [](const Earning &earning) { return earning.name == shareEarning; });
    // An earning list lacking the share entry gains one with zero times and zero coins.
    if (share == earnings.end())
        share = earnings.insert(earnings.end(), {shareEarning, 0, 0});
    // A non-zero `times` marks the reward as already taken.
    if (share->times > 0)
        return false;
    share->times = 1;
    // The reward is added to the entry's coins rather than replacing them, keeping any coins the
    // data already gave it.
    share->coins += m_shareReward;
    return true;
}

QString Members::recommendationCode(const QString &mobileNo) const
{
    const QString code = find(mobileNo).code;
    // Without a stored code, "VM" plus the number's last six digits is returned and not stored:
    // 13812345678 gives "VM345678".
    return code.isEmpty() ? u"VM"_s + mobileNo.right(6) : code;
}
