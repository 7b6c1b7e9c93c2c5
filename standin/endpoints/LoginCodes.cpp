/*
 * Keeps one pending login code per mobile number, plus a per-number hourly count of sends and
 * wrong tries, both held in hashes. send and check first get the number's counts through limitOf,
 * which restarts a window that has passed. They then change the code and the counts, writing each
 * change through to the attached StateStore at once. save copies the whole in-memory state into a
 * store; load clears memory and refills it from one.
 */
#include "standin/endpoints/LoginCodes.h"

#include "standin/StateStore.h"

#include <QRandomGenerator>

namespace {

void writeCode(StateStore &store, const QString &mobileNo, const QString &code, qint64 sentAtMs, int wrongTries)
{
    store.run(
        QStringLiteral("INSERT OR REPLACE INTO loginCodes(mobileNo, code, sentAt, wrongTries) VALUES(?, ?, ?, ?)"),
        {mobileNo, code, sentAtMs, wrongTries});
}

// Compares in a time that does not tell how much of a guess was right.
bool sameCode(const QString &a, const QString &b)
{
    // Texts of unequal length return at once. Texts of the same length are walked in full, ORing
    // each pair's XOR, so any one differing character leaves `difference` non-zero.
    if (a.size() != b.size())
        return false;
    char16_t difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= char16_t(a.at(i).unicode() ^ b.at(i).unicode());
    return difference == 0;
}

} // namespace

qint64 LoginCodes::nowMs() const
{
    // A clock set with setClock overrides real UTC time, so tests can move past lifetimes and
    // windows without waiting.
    return (m_clock ? m_clock() : QDateTime::currentDateTimeUtc()).toMSecsSinceEpoch();
}

LoginCodes::Limit &LoginCodes::limitOf(const QString &mobileNo)
{
    const qint64 now = nowMs();
    // operator[] adds a zeroed Limit for a new number; its start of 0 makes the window count as
    // passed, so it restarts at now.
    Limit &limit = m_limits[mobileNo];
    // A clock set back before the window's start also restarts it. With a window begun at 0, it
    // restarts at exactly 3,600,000 ms, clearing both counts.
    if (now < limit.windowStartMs || now - limit.windowStartMs >= windowMs)
        limit = {now, 0, 0};
    return limit;
}

void LoginCodes::writeLimitTo(StateStore &store, const QString &mobileNo, const Limit &limit)
{
    store.run(QStringLiteral("INSERT OR REPLACE INTO loginLimits(mobileNo, windowStart, sends, wrongTries) "
                             "VALUES(?, ?, ?, ?)"),
              {mobileNo, limit.windowStartMs, limit.sends, limit.wrongTries});
}

void LoginCodes::writeLimit(const QString &mobileNo, const Limit &limit) const
{
    if (m_store)
        writeLimitTo(*m_store, mobileNo, limit);
}

QString LoginCodes::send(const QString &mobileNo)
{
    Limit &limit = limitOf(mobileNo);
    // The sixth send in one window is refused before anything is counted or written.
    if (limit.sends >= sendsPerWindow)
        return {};
    ++limit.sends;
    writeLimit(mobileNo, limit);
    // bounded(1000000) yields 0 to 999999, padded to six digits, so 4217 becomes "004217".
    const Sent sent{QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0')),
                    nowMs(), 0};
    // insert replaces any earlier code for the number, and with it that code's wrong-try count.
    m_codes.insert(mobileNo, sent);
    write(mobileNo, sent);
    return sent.code;
}

LoginCodes::Check LoginCodes::check(const QString &mobileNo, const QString &code)
{
    Limit &limit = limitOf(mobileNo);
    // The window's lockout is checked before looking for a code, so a locked-out number gets
    // TooMany even when it has no code.
    if (limit.wrongTries >= wrongTriesPerWindow)
        return Check::TooMany;
    const auto sent = m_codes.find(mobileNo);
    if (sent == m_codes.end())
        return Check::NoCode;
    const qint64 age = nowMs() - sent->sentAtMs;
    // A negative age, from a clock set back, is treated as expired too.
    if (age < 0 || age >= lifetimeMs) {
        drop(mobileNo);
        return Check::Expired;
    }
    // An empty code is never compared; it counts as a wrong try.
    if (!code.isEmpty() && sameCode(sent->code, code)) {
        drop(mobileNo);
        // Success clears the window's wrong tries but leaves its send count.
        limit.wrongTries = 0;
        writeLimit(mobileNo, limit);
        return Check::Accepted;
    }
    // A wrong try counts against both the window (ten allowed) and the code itself (five allowed);
    // the fifth wrong try on one code voids it.
    ++limit.wrongTries;
    writeLimit(mobileNo, limit);
    if (++sent->wrongTries >= wrongTriesAllowed) {
        drop(mobileNo);
        return Check::LastWrong;
    }
    // Only a code that survives is rewritten, to store its new wrong-try count.
    write(mobileNo, *sent);
    return Check::Wrong;
}

void LoginCodes::write(const QString &mobileNo, const Sent &sent) const
{
    if (m_store)
        writeCode(*m_store, mobileNo, sent.code, sent.sentAtMs, sent.wrongTries);
}

void LoginCodes::drop(const QString &mobileNo)
{
    m_codes.remove(mobileNo);
    if (m_store)
        m_store->run(QStringLiteral("DELETE FROM loginCodes WHERE mobileNo = ?"), {mobileNo});
}

void LoginCodes::save(StateStore &store) const
{
    for (auto sent = m_codes.cbegin(); sent != m_codes.cend(); ++sent)
        writeCode(store, sent.key(), sent->code, sent->sentAtMs, sent->wrongTries);
    for (auto limit = m_limits.cbegin(); limit != m_limits.cend(); ++limit)
        writeLimitTo(store, limit.key(), *limit);
}

void LoginCodes::load(StateStore &store)
{
    // Clearing first means any entries the store does not hold are lost from memory.
    m_codes.clear();
    QSqlQuery rows = store.select(QStringLiteral("SELECT mobileNo, code, sentAt, wrongTries FROM loginCodes"));
    while (rows.next()) {
        m_codes.insert(rows.value(0).toString(),
                       {rows.value(1).toString(), rows.value(2).toLongLong(), rows.value(3).toInt()});
    }
    m_limits.clear();
    QSqlQuery limits = store.select(QStringLiteral("SELECT mobileNo, windowStart, sends, wrongTries FROM loginLimits"));
    while (limits.next()) {
        m_limits.insert(limits.value(0).toString(),
                        {limits.value(1).toLongLong(), limits.value(2).toInt(), limits.value(3).toInt()});
    }
}
