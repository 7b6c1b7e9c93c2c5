#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>

class QNetworkAccessManager;
class QTimer;
class QUrl;
class StandinServer;
struct ServiceNotice;

// Sends the notices the payment services owe, from their record, as their servers do: at once
// after the payment's commit, then again on their schedule until the merchant acknowledges one,
// or a day after the payment. Asynchronous on the server's thread: it never holds up a request,
// and never posts while a request's change is open (it starts posts from its own timer, after
// the commit). Due notices are taken up again at start, a few on their way at a time, signed with
// a key read once (PayServices::setKeys).
class PayNoticeSender : public QObject
{
    Q_OBJECT
public:
    explicit PayNoticeSender(StandinServer &server);
    ~PayNoticeSender() override;

    // The pauses between sends: after the first, the second, … and the last repeated.
    static QList<std::chrono::milliseconds> defaultSchedule();
    void setSchedule(const QList<std::chrono::milliseconds> &pauses) { m_schedule = pauses; }
    // How long after the payment its notice is sent; a day unless set.
    void setGiveUpAfter(std::chrono::milliseconds time) { m_giveUpAfter = time; }

    // Sends what is due once the event loop is back (after the commit of the request under way).
    void sendSoon();
    // Sends every notice due by the services' clock now.
    void sendDue();
    // The state started over: posts under way belong to the state that went.
    void forget();
    int inFlight() const { return int(m_inFlight.size()); }
    // Whether the services may post a notice to `url`: this machine only (127.0.0.0/8, ::1,
    // localhost), so that a notice is never a way to make the stand-in send requests elsewhere.
    static bool isThisMachine(const QUrl &url);

private:
    // A notice whose last outcome could not be kept: the attempts made and when it may be sent
    // next, so that a full disk never has it sent again at once.
    struct Unkept
    {
        int attempts = 0;
        qint64 nextAt = 0;
    };
    void send(const ServiceNotice &notice);
    void answered(const QString &tradeNo, int generation, const QByteArray &answer, const QString &failure);
    // When to look again: the earliest due notice, within a minute so that a moved clock is seen.
    void arm();
    QString address(const QString &url) const;
    // Keeps the notice's new state; false when it could not be kept (a full disk), and then
    // `otherwise` holds until it can be.
    bool keep(const ServiceNotice &notice, const Unkept &otherwise);
    // When the notice may be sent next: by the record, or later when its last outcome was not kept.
    qint64 nextAtOf(const ServiceNotice &notice) const;

    StandinServer &m_server;
    QNetworkAccessManager *m_network;
    QTimer *m_timer;
    QSet<QString> m_inFlight;
    QHash<QString, Unkept> m_unkept;
    QList<std::chrono::milliseconds> m_schedule = defaultSchedule();
    std::chrono::milliseconds m_giveUpAfter = std::chrono::hours(24);
    int m_generation = 0;
    bool m_soon = false;
};
