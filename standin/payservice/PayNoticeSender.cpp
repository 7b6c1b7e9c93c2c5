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

// The services post to the merchant's own server on this machine only: a notice is never a way
// to make the stand-in send requests elsewhere.
bool isLoopback(const QUrl &url)
{
    if (!url.isValid() || (url.scheme() != u"http"_s && url.scheme() != u"https"_s))
        return false;
    const QString host = url.host();
    return host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

QString serviceName(const QString &service)
{
    return service == u"wechat"_s ? u"WeChat"_s : u"Alipay"_s;
}

constexpr auto transferTimeout = 10s;
constexpr auto lookAgainWithin = 60s;

} // namespace

PayNoticeSender::PayNoticeSender(StandinServer &server)
    : QObject(&server)
    , m_server(server)
    , m_network(new QNetworkAccessManager(this))
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &PayNoticeSender::sendDue);
}

PayNoticeSender::~PayNoticeSender() = default;

QList<std::chrono::milliseconds> PayNoticeSender::defaultSchedule()
{
    return {15s, 15s, 30s, 3min, 10min};
}

void PayNoticeSender::sendSoon()
{
    if (std::exchange(m_soon, true))
        return;
    QTimer::singleShot(0, this, [this, generation = m_generation] {
        if (generation == m_generation)
            sendDue();
    });
}

void PayNoticeSender::forget()
{
    ++m_generation;
    m_inFlight.clear();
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
    for (const ServiceNotice &notice : services.dueNotices(services.now())) {
        if (!m_inFlight.contains(notice.tradeNo))
            send(notice);
    }
    arm();
}

void PayNoticeSender::send(const ServiceNotice &notice)
{
    PayServices &services = m_server.state().payServices();
    const std::optional<ServicePayment> payment = services.payment(notice.tradeNo);
    if (!payment)
        return;
    const QUrl url(address(notice.url));
    if (!isLoopback(url)) {
        ServiceNotice refused = notice;
        refused.state = ServiceNotice::State::Refused;
        m_server.keepChange([&] { services.updateNotice(refused); });
        m_server.say(u"velmora-standin: payservice refused the notify address %1 of %2 trade %3 (order %4): not "
                     u"this machine's"_s.arg(url.toDisplayString(), serviceName(payment->service), payment->tradeNo,
                                             payment->orderNo));
        return;
    }
    const QByteArray form = services.noticeForm(*payment);
    if (form.isEmpty()) {
        m_server.say(u"velmora-standin: payservice has no key to sign the %1 notice of trade %2 with"_s.arg(
            serviceName(payment->service), payment->tradeNo));
        answered(notice.tradeNo, m_generation, QByteArray(), u"unsigned"_s);
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded; charset=utf-8"_ba);
    request.setTransferTimeout(int(std::chrono::milliseconds(transferTimeout).count()));
    QNetworkReply *reply = m_network->post(request, form);
    m_inFlight.insert(notice.tradeNo);
    m_server.say(u"velmora-standin: payservice sent the %1 notice of trade %2 (order %3) to %4"_s.arg(
        serviceName(payment->service), payment->tradeNo, payment->orderNo, url.toDisplayString()));
    connect(reply, &QNetworkReply::finished, this, [this, reply, tradeNo = notice.tradeNo, generation = m_generation] {
        reply->deleteLater();
        const QString failure = reply->error() == QNetworkReply::NoError ? QString() : reply->errorString();
        answered(tradeNo, generation, reply->readAll(), failure);
    });
}

void PayNoticeSender::answered(const QString &tradeNo, int generation, const QByteArray &answer, const QString &failure)
{
    if (generation != m_generation)
        return;
    m_inFlight.remove(tradeNo);
    PayServices &services = m_server.state().payServices();
    const std::optional<ServicePayment> payment = services.payment(tradeNo);
    std::optional<ServiceNotice> notice = services.notice(tradeNo);
    if (!payment || !notice || notice->state != ServiceNotice::State::Owed)
        return;
    const QString what =
        u"the %1 notice of trade %2 (order %3)"_s.arg(serviceName(payment->service), tradeNo, payment->orderNo);
    if (failure.isEmpty() && answer.trimmed() == PayServices::acknowledgementOf(payment->service)) {
        notice->state = ServiceNotice::State::Acknowledged;
        m_server.keepChange([&] { services.updateNotice(*notice); });
        m_server.say(u"velmora-standin: payservice: %1 was acknowledged"_s.arg(what));
        arm();
        return;
    }
    const std::chrono::milliseconds pause = m_schedule.at(qMin(notice->attempts, int(m_schedule.size()) - 1));
    ++notice->attempts;
    const qint64 next = services.now() + pause.count();
    const QString heard = failure.isEmpty() ? u"it answered \"%1\""_s.arg(QString::fromUtf8(answer.left(40))) : failure;
    if (next > payment->paidAt + m_giveUpAfter.count()) {
        notice->state = ServiceNotice::State::GivenUp;
        m_server.keepChange([&] { services.updateNotice(*notice); });
        m_server.say(u"velmora-standin: payservice gave up %1 a day after the payment (%2)"_s.arg(what, heard));
    } else {
        notice->nextAt = next;
        m_server.keepChange([&] { services.updateNotice(*notice); });
        m_server.say(u"velmora-standin: payservice: %1 was not acknowledged (%2); it is sent again in %3 s"_s.arg(
            what, heard, QString::number(pause.count() / 1000.0)));
    }
    arm();
}

void PayNoticeSender::arm()
{
    PayServices &services = m_server.state().payServices();
    std::optional<qint64> earliest;
    for (const ServiceNotice &notice : services.dueNotices(std::numeric_limits<qint64>::max())) {
        if (!m_inFlight.contains(notice.tradeNo)) {
            earliest = notice.nextAt;
            break;
        }
    }
    if (!earliest) {
        m_timer->stop();
        return;
    }
    const qint64 within = std::chrono::milliseconds(lookAgainWithin).count();
    const qint64 wait = qBound<qint64>(0, *earliest - services.now(), within);
    m_timer->start(std::chrono::milliseconds(wait));
}
