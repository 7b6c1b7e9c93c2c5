#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Counts, while it lives, the messages the process logs that contain every one of `parts`
// (passed on as before), so that a test can wait until something it cannot see from outside
// was tried: an ask of the payment services that met a refused connection, for one. One at a
// time.
class WarningsHeard
{
public:
    explicit WarningsHeard(QStringList parts);
    ~WarningsHeard();
    WarningsHeard(const WarningsHeard &) = delete;
    WarningsHeard &operator=(const WarningsHeard &) = delete;

    int count() const;

private:
    static void heard(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler m_previous = nullptr;
};
