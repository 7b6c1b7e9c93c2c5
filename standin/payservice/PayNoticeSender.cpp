/*
 * Posts each notice PayServices owes to its notify address and records how the merchant answered.
 * sendSoon defers a sendDue to the next turn of the event loop. sendDue starts posts for the
 * notices whose time has come, at most eight at once. Each reply comes back through answered,
 * which marks the notice acknowledged, schedules it again or gives it up. arm then sets the
 * single-shot timer for the earliest next time. forget bumps a generation counter, so replies and
 * deferred calls from a discarded state do nothing, and m_unkept holds outcomes the store could
 * not keep, so such a notice is not posted again before its time.
 */
#include "standin/payservice/PayNoticeSender.h"

#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/payservice/PayServices.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

QString serviceName(const QString &service)
{
    // Any service other than "wechat" is named Alipay in the log lines.
    return service == u"wechat"_s ? u"WeChat"_s : u"Alipay"_s;
}

constexpr auto transferTimeout = 10s;
// arm never waits longer than this before looking at the due notices again.
constexpr auto lookAgainWithin = 60s;
// Notices on their way at once: many owed (after a restart) are signed and sent a few at a time,
// each next one as one is answered, so that the requests of others never wait behind them all.
constexpr int mostInFlight = 8;

} // namespace

PayNoticeSender::PayNoticeSender(StandinServer &server)
    : QObject(&server)
    , m_server(server)
    , m_network(new QNetworkAccessManager(this))
    , m_timer(new QTimer(this))
{
    // arm restarts the timer after each round, so it fires only while something is owed.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &PayNoticeSender::sendDue);
}

PayNoticeSender::~PayNoticeSender() = default;

bool PayNoticeSender::isThisMachine(const QUrl &url)
{
    if (!url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s))
        return false;
    const QString host = url.host();
    return host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

QList<std::chrono::milliseconds> PayNoticeSender::defaultSchedule()
{
    // answered picks the pause by the attempts made before the one that failed: 0 gives 15 s, 1
    // gives 15 s, 2 gives 30 s, 3 gives 3 min, and 4 or more give 10 min each time.
    return {15s, 15s, 30s, 3min, 10min};
}

void PayNoticeSender::sendSoon()
{
    // std::exchange returns the earlier value, so a second call before the queued one runs adds
    // nothing. sendDue and forget clear the flag again.
    if (std::exchange(m_soon, true))
        return;
    // The captured generation drops the queued call when forget ran before it.
    QTimer::singleShot(0, this, [this, generation = m_generation] {
        if (generation == m_generation)
            sendDue();
    });
}

void PayNoticeSender::forget()
{
    // The posts already made are not aborted. Their finished handlers see the old generation and
    // return before touching the new state.
    ++m_generation;
    m_inFlight.clear();
    m_unkept.clear();
    m_timer->stop();
    m_soon = false;
}

QString PayNoticeSender::address(const QString &url) const
{
    // One carried over from an older state names the stand-in's own path.
    return url.startsWith(u'/') ? m_server.url(url) : url;
}

void PayNoticeSender::sendDue()
{
    m_soon = false;
    PayServices &services = m_server.state().payServices();
    const qint64 now = services.now();
    // dueNotices lists the oldest first. Once eight are on their way, the rest wait until an
    // answer calls arm again.
    for (const ServiceNotice &notice : services.dueNotices(now)) {
        if (m_inFlight.size() >= mostInFlight)
            break;
        // A notice already posted is skipped, and so is one whose unkept outcome puts its next
        // time later than the record's.
        if (!m_inFlight.contains(notice.tradeNo) && nextAtOf(notice) <= now)
            send(notice);
    }
    arm();
}

void PayNoticeSender::send(const ServiceNotice &notice)
{
    PayServices &services = m_server.state().payServices();
    const std::optional<ServicePayment> payment = services.payment(notice.tradeNo);
    // A notice with no payment behind it is left as it is, unposted.
    if (!payment)
        return;
    const QUrl url(address(notice.url));
    if (!isThisMachine(url)) {
        ServiceNotice refused = notice;
        refused.state = ServiceNotice::State::Refused;
        // Not kept (a full disk): looked at again on its schedule, never at once.
        keep(refused, {notice.attempts, services.now() + m_schedule.constFirst().count()});
        m_server.say(u"velmora-standin: payservice refused the notify address %1 of %2 trade %3 (order %4): not "
                     u"this machine's"_s.arg(url.toDisplayString(), serviceName(payment->service), payment->tradeNo,
                                             payment->orderNo));
        return;
    }
    // An empty form means nothing could sign it. It goes through answered as a failure, so it is
    // scheduled again like any failed post.
    const QByteArray form = services.noticeForm(*payment);
    if (form.isEmpty()) {
        m_server.say(u"velmora-standin: payservice has no key to sign the %1 notice of trade %2 with"_s.arg(
            serviceName(payment->service), payment->tradeNo));
        answered(notice.tradeNo, m_generation, QByteArray(), u"unsigned"_s);
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded; charset=utf-8"_ba);
    // A merchant that moves no data for 10 s ends the reply with an error, which counts as not
    // acknowledged.
    request.setTransferTimeout(int(std::chrono::milliseconds(transferTimeout).count()));
    // A redirect is never followed: it could lead the notice off this machine, and whoever
    // answers there is not the merchant acknowledging it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_network->post(request, form);
    // Keyed by trade number, so a notice is never on its way twice at once.
    m_inFlight.insert(notice.tradeNo);
    m_server.say(u"velmora-standin: payservice sent the %1 notice of trade %2 (order %3) to %4"_s.arg(
        serviceName(payment->service), payment->tradeNo, payment->orderNo, url.toDisplayString()));
    connect(reply, &QNetworkReply::finished, this, [this, reply, tradeNo = notice.tradeNo, generation = m_generation] {
        // The reply is deleted only after this handler returns, since it is still emitting
        // finished.
        reply->deleteLater();
        QString failure = reply->error() == QNetworkReply::NoError ? QString() : reply->errorString();
        // The status is 0 when no HTTP response came.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // With the manual redirect policy, a 3xx finishes without an error, so it is made a
        // failure here.
        if (failure.isEmpty() && status >= 300 && status < 400)
            failure = u"it redirected it to %1 with HTTP %2, which is not followed"_s.arg(
                reply->header(QNetworkRequest::LocationHeader).toUrl().toDisplayString(), QString::number(status));
        answered(tradeNo, generation, reply->readAll(), failure);
    });
}

void PayNoticeSender::answered(const QString &tradeNo, int generation, const QByteArray &answer, const QString &failure)
{
    // This answer belongs to a state that forget discarded.
    if (generation != m_generation)
        return;
    m_inFlight.remove(tradeNo);
    PayServices &services = m_server.state().payServices();
    const std::optional<ServicePayment> payment = services.payment(tradeNo);
    std::optional<ServiceNotice> notice = services.notice(tradeNo);
    // A notice that is already acknowledged, given up or refused, or that is gone, gets nothing
    // recorded.
    if (!payment || !notice || notice->state != ServiceNotice::State::Owed) {
        arm();
        return;
    }
    // A send whose outcome could not be kept waits for its next time all the same.
    notice->attempts = qMax(notice->attempts, m_unkept.value(tradeNo).attempts);
    const QString what =
        u"the %1 notice of trade %2 (order %3)"_s.arg(serviceName(payment->service), tradeNo, payment->orderNo);
    // For example, a notice with 2 attempts gets the 30 s pause. Once attempts reach the
    // schedule's last index, the last pause repeats.
    const std::chrono::milliseconds pause = m_schedule.at(qMin(notice->attempts, int(m_schedule.size()) - 1));
    const qint64 next = services.now() + pause.count();
    const QString again = u"it is sent again in %1 s"_s.arg(QString::number(pause.count() / 1000.0));
    // Only the exact acknowledgement after trimming counts ("SUCCESS" for WeChat, "success" for
    // Alipay). An error reply whose body is that text still fails, since failure is set.
    if (failure.isEmpty() && answer.trimmed() == PayServices::acknowledgementOf(payment->service)) {
        notice->state = ServiceNotice::State::Acknowledged;
        // If the acknowledgement cannot be kept, the fallback makes the still-owed notice wait for
        // `next`, and answers it with one more attempt.
        if (keep(*notice, {notice->attempts + 1, next})) {
            m_server.say(u"velmora-standin: payservice: %1 was acknowledged"_s.arg(what));
        } else {
            // Sent again on its schedule: the merchant applies a notice it heard once, however often.
            m_server.say(
                u"velmora-standin: payservice: %1 was acknowledged, but that could not be kept; %2"_s.arg(what, again));
        }
        arm();
        return;
    }
    ++notice->attempts;
    const QString heard = failure.isEmpty() ? u"it answered \"%1\""_s.arg(QString::fromUtf8(answer.left(40))) : failure;
    // For example, with the default day, a payment made at T that fails at T+23h55 with a 10 min
    // pause gets next = T+24h05, which is past T+24h, so it is given up.
    if (next > payment->paidAt + m_giveUpAfter.count()) {
        notice->state = ServiceNotice::State::GivenUp;
        keep(*notice, {notice->attempts, next});
        m_server.say(u"velmora-standin: payservice gave up %1 a day after the payment (%2)"_s.arg(what, heard));
    } else {
        // nextAt moves only here, because a given-up notice is never listed as due again.
        notice->nextAt = next;
        keep(*notice, {notice->attempts, next});
        m_server.say(u"velmora-standin: payservice: %1 was not acknowledged (%2); %3"_s.arg(what, heard, again));
    }
    arm();
}

bool PayNoticeSender::keep(const ServiceNotice &notice, const Unkept &otherwise)
{
    PayServices &services = m_server.state().payServices();
    // When the change is kept, any held fallback is dropped. When it is not, `otherwise` is held
    // for nextAtOf and answered to use.
    if (!m_server.keepChange([&] { services.updateNotice(notice); })) {
        m_unkept.insert(notice.tradeNo, otherwise);
        return false;
    }
    m_unkept.remove(notice.tradeNo);
    return true;
}

qint64 PayNoticeSender::nextAtOf(const ServiceNotice &notice) const
{
    const auto unkept = m_unkept.constFind(notice.tradeNo);
    // When both exist, the later of the two times wins.
    return unkept == m_unkept.cend() ? notice.nextAt : qMax(notice.nextAt, unkept->nextAt);
}

void PayNoticeSender::arm()
{
    PayServices &services = m_server.state().payServices();
    // Full: the next answer looks again.
    if (m_inFlight.size() >= mostInFlight) {
        m_timer->stop();
        return;
    }
    std::optional<qint64> earliest;
    // Passing the largest time lists every owed notice, including those not yet due, so the
    // earliest future one is found.
    for (const ServiceNotice &notice : services.dueNotices(std::numeric_limits<qint64>::max())) {
        if (!m_inFlight.contains(notice.tradeNo))
            earliest = qMin(earliest.value_or(std::numeric_limits<qint64>::max()), nextAtOf(notice));
    }
    if (!earliest) {
        m_timer->stop();
        return;
    }
    const qint64 within = std::chrono::milliseconds(lookAgainWithin).count();
    // For example, an earliest notice 90 s ahead waits 60 s and is looked at again. One already
    // past waits 0 ms and is taken up on the next turn of the event loop.
    const qint64 wait = qBound<qint64>(0, *earliest - services.now(), within);
    m_timer->start(std::chrono::milliseconds(wait));
}
