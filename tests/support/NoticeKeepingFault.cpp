/*
 * Brings about one of two faults while it lives: a 256-byte limit on file size or a read-only
 * notice folder. isSet asks whichever one was made.
 */
#include "tests/support/NoticeKeepingFault.h"

#include "platform/base/PaymentNoticeSender.h"

NoticeKeepingFault::NoticeKeepingFault(Kind kind)
{
    switch (kind) {
    case Kind::DiskFull:
        m_full.emplace(256);
        return;
    case Kind::ReadOnlyFolder:
        m_readOnly.emplace(PaymentNoticeSender::folder());
        return;
    }
}

bool NoticeKeepingFault::isSet() const
{
    return m_full ? m_full->isSet() : m_readOnly->isSet();
}
