#include "tests/support/WarningsHeard.h"

#include <algorithm>
#include <utility>

namespace {

struct Listening
{
    QStringList parts;
    int count = 0;
    QtMessageHandler previous = nullptr;
};

Listening *listening = nullptr;

} // namespace

WarningsHeard::WarningsHeard(QStringList parts)
{
    Q_ASSERT(!listening);
    listening = new Listening{std::move(parts)};
    m_previous = qInstallMessageHandler(&WarningsHeard::heard);
    listening->previous = m_previous;
}

WarningsHeard::~WarningsHeard()
{
    qInstallMessageHandler(m_previous);
    delete std::exchange(listening, nullptr);
}

int WarningsHeard::count() const
{
    return listening->count;
}

void WarningsHeard::heard(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!listening)
        return;
    const bool all = std::all_of(listening->parts.cbegin(), listening->parts.cend(),
                                 [&message](const QString &part) { return message.contains(part); });
    if (all)
        ++listening->count;
    if (listening->previous)
        listening->previous(type, context, message);
}
