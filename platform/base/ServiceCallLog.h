#pragma once

#include <QStringList>

// The outside-service stand-ins write down what the app asked of them, in order,
// so that a run (or a test) can see what would have reached the real services.
class ServiceCallLog
{
public:
    static ServiceCallLog &shared();
    void record(const QString &call);
    QStringList calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    QStringList m_calls;
};
