#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>

class StateStore;

// The SMS login codes, by `mobileNo`, as an SMS-login server keeps them: the last code sent
// to a number lasts five minutes and bears five wrong tries; then a new one must be sent.
// A login spends it. A number is sent a few codes an hour and bears a few wrong tries an hour
// whatever the codes, so that no number's code can be guessed by asking for more.
// Once attached to a StateStore, each change is written through to it.
class LoginCodes
{
public:
    static constexpr qint64 lifetimeMs = 5 * 60 * 1000;
    static constexpr int wrongTriesAllowed = 5;
    // Counted per number over an hour from its first send or wrong try.
    static constexpr qint64 windowMs = 60 * 60 * 1000;
    static constexpr int sendsPerWindow = 5;
    static constexpr int wrongTriesPerWindow = 10;

    enum class Check {
        Accepted,  // the code is right, and now spent
        Wrong,     // a wrong try, with tries left
        LastWrong, // the last wrong try: the code is void
        Expired,   // too old: void
        NoCode,    // none sent (or spent, or void)
        TooMany,   // the number has had its wrong tries for now: no code is checked
    };

    // Makes, keeps and returns a new 6-digit code for `mobileNo`, in place of any before it;
    // empty, and nothing sent, when the number has had its codes for now.
    QString send(const QString &mobileNo);
    Check check(const QString &mobileNo, const QString &code);
    // The code waiting for `mobileNo`, if any: for tests.
    QString codeOf(const QString &mobileNo) const { return m_codes.value(mobileNo).code; }
    // What "now" is; tests move it on.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void clear()
    {
        m_codes.clear();
        m_limits.clear();
    }

    void save(StateStore &store) const;
    void load(StateStore &store);
    void attach(StateStore *store) { m_store = store; }

private:
    struct Sent
    {
        QString code;
        qint64 sentAtMs = 0;
        int wrongTries = 0;
    };
    struct Limit
    {
        qint64 windowStartMs = 0;
        int sends = 0;
        int wrongTries = 0;
    };
    void write(const QString &mobileNo, const Sent &sent) const;
    void drop(const QString &mobileNo);
    qint64 nowMs() const;
    // The number's limit, its window started over when it has passed.
    Limit &limitOf(const QString &mobileNo);
    void writeLimit(const QString &mobileNo, const Limit &limit) const;
    static void writeLimitTo(StateStore &store, const QString &mobileNo, const Limit &limit);

    QHash<QString, Sent> m_codes;
    QHash<QString, Limit> m_limits;
    std::function<QDateTime()> m_clock;
    StateStore *m_store = nullptr;
};
