#include "tests/support/WarningsHeard.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// Set before the handler is installed and left as they are until it is put back, so that a
// message of another thread reads them whole.
QStringList heardParts;
QtMessageHandler passedOn = nullptr;
std::atomic<bool> listening{false};
std::atomic<int> heardCount{0};

} // namespace

WarningsHeard::WarningsHeard(QStringList parts)
{
    Q_ASSERT(!listening);
    heardParts = std::move(parts);
    heardCount = 0;
    passedOn = qInstallMessageHandler(nullptr);
    m_previous = passedOn;
    listening = true;
    qInstallMessageHandler(&WarningsHeard::heard);
}

WarningsHeard::~WarningsHeard()
{
    qInstallMessageHandler(m_previous);
    listening = false;
}

int WarningsHeard::count() const
{
    return heardCount;
}

void WarningsHeard::heard(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (listening && std::all_of(heardParts.cbegin(), heardParts.cend(), [&message](const QString &part) {
            return message.contains(part);
        }))
        ++heardCount;
    if (passedOn)
        passedOn(type, context, message);
}
