/*
 * Keeps one process-wide, ordered list of call descriptions that record appends to.
 */
#include "platform/base/ServiceCallLog.h"

ServiceCallLog &ServiceCallLog::shared()
{
    static ServiceCallLog log;
    return log;
}

void ServiceCallLog::record(const QString &call)
{
    m_calls.append(call);
}
