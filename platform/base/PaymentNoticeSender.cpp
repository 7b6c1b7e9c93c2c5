#include "platform/base/PaymentNoticeSender.h"

#include "platform/base/ApplicationTeardown.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Paths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QUuid>

#include <array>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcPaymentNotice, "velmora.platform.paymentnotice")

// The waits before each resend, in retry intervals.
constexpr std::array<int, 5> retryWaits{1, 1, 2, 12, 40};

std::chrono::milliseconds &retryInterval()
{
    static std::chrono::milliseconds interval{15000};
    return interval;
}

QString fileOf(const QString &folder, const QString &ticket)
{
    return QDir(folder).filePath(ticket + u".json"_s);
}

} // namespace

PaymentNoticeSender::PaymentNoticeSender(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

PaymentNoticeSender &PaymentNoticeSender::shared()
{
    // Lives as long as the app: a notice is not cut off when the paying screen goes.
    static QPointer<PaymentNoticeSender> instance;
    if (!instance) {
        instance = new PaymentNoticeSender(nullptr);
        ApplicationTeardown::own(instance);
    }
    return *instance;
}

void PaymentNoticeSender::setRetryInterval(std::chrono::milliseconds interval)
{
    retryInterval() = interval;
}

int PaymentNoticeSender::attempts()
{
    return int(retryWaits.size()) + 1;
}

QString PaymentNoticeSender::folder()
{
    const QString dir = QDir(Paths::dataDirectory()).filePath(u"PaymentNotices"_s);
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir;
}

std::optional<QString> PaymentNoticeSender::keep(const QString &service, const QString &notifyUrl, const Fields &fields,
                                                 const QByteArray &acknowledgement)
{
    const QUrl url(notifyUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return std::nullopt;
    QByteArray body;
    for (const auto &[key, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    const QString ticket = QUuid::createUuid().toString(QUuid::Id128);
    const QJsonObject kept{{u"service"_s, service},
                           {u"url"_s, url.toString(QUrl::FullyEncoded)},
                           {u"body"_s, QString::fromLatin1(body)},
                           {u"acknowledgement"_s, QString::fromLatin1(acknowledgement)}};
    // Written whole before the money is taken, so that no end of the app loses it; the folder
    // is the user's alone.
    const QString file = fileOf(folder(), ticket);
    QSaveFile out(file);
    if (!Paths::makePrivateFile(file) || !out.open(QIODevice::WriteOnly)
        || out.write(QJsonDocument(kept).toJson(QJsonDocument::Compact)) < 0 || !out.commit()) {
        qCWarning(lcPaymentNotice).noquote() << service << "payment notice could not be kept in" << file;
        QFile::remove(file);
        return std::nullopt;
    }
    m_awaiting.insert(ticket);
    return ticket;
}

std::optional<PaymentNoticeSender::Notice> PaymentNoticeSender::read(const QString &ticket)
{
    QFile file(fileOf(folder(), ticket));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject kept = QJsonDocument::fromJson(file.readAll()).object();
    Notice notice{ticket, kept.value(u"service"_s).toString(), QUrl(kept.value(u"url"_s).toString(), QUrl::StrictMode),
                  kept.value(u"body"_s).toString().toLatin1(), kept.value(u"acknowledgement"_s).toString().toLatin1()};
    if (!notice.url.isValid() || (notice.url.scheme() != u"http" && notice.url.scheme() != u"https")
        || notice.body.isEmpty() || notice.acknowledgement.isEmpty()) {
        // Nothing can send it; an empty one is a run ended before its notice was written whole,
        // whose money had not been taken yet.
        qCWarning(lcPaymentNotice).noquote() << "a kept payment notice cannot be read; dropped:" << file.fileName();
        file.remove();
        return std::nullopt;
    }
    return notice;
}

void PaymentNoticeSender::send(const QString &ticket)
{
    m_awaiting.remove(ticket);
    if (m_sending.contains(ticket))
        return;
    if (const std::optional<Notice> notice = read(ticket))
        start(*notice);
}

void PaymentNoticeSender::discard(const QString &ticket)
{
    m_awaiting.remove(ticket);
    if (!m_sending.contains(ticket))
        QFile::remove(fileOf(folder(), ticket));
}

void PaymentNoticeSender::send(const QString &service, const QString &notifyUrl, const Fields &fields,
                               const QByteArray &acknowledgement)
{
    if (const std::optional<QString> ticket = keep(service, notifyUrl, fields, acknowledgement))
        send(*ticket);
}

void PaymentNoticeSender::sendKept()
{
    const QStringList files = QDir(folder()).entryList({u"*.json"_s}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QString &name : files) {
        const QString ticket = name.chopped(5);
        if (!m_awaiting.contains(ticket))
            send(ticket);
    }
}

int PaymentNoticeSender::keptCount() const
{
    return int(QDir(folder()).entryList({u"*.json"_s}, QDir::Files).size());
}

void PaymentNoticeSender::start(const Notice &notice)
{
    m_sending.insert(notice.ticket);
    post(notice);
}

void PaymentNoticeSender::post(const Notice &notice)
{
    QNetworkRequest request(notice.url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded"_ba);
    request.setTransferTimeout();
    QNetworkReply *reply = m_network->post(request, notice.body);
    connect(reply, &QNetworkReply::finished, this, [this, reply, notice] {
        reply->deleteLater();
        const QString to = notice.service + u" payment notice to "_s + notice.url.toDisplayString();
        if (reply->error() != QNetworkReply::NoError) {
            qCWarning(lcPaymentNotice).noquote() << to << "failed:" << reply->errorString();
        } else if (const QByteArray answer = reply->readAll().trimmed(); answer != notice.acknowledgement) {
            qCWarning(lcPaymentNotice).noquote() << to << "was not taken:" << QString::fromUtf8(answer.left(200));
        } else {
            m_sending.remove(notice.ticket);
            QFile::remove(fileOf(folder(), notice.ticket));
            return;
        }
        retryLater(notice);
    });
}

void PaymentNoticeSender::retryLater(Notice notice)
{
    if (notice.attempt >= attempts()) {
        // Still kept: the next run sends it again, so the money it tells of is never lost.
        m_sending.remove(notice.ticket);
        qCWarning(lcPaymentNotice).noquote() << notice.service << "payment notice to" << notice.url.toDisplayString()
                                             << "not taken after" << notice.attempt << "tries; kept for the next start";
        return;
    }
    const auto wait = retryInterval() * retryWaits.at(size_t(notice.attempt - 1));
    ++notice.attempt;
    Dispatch::after(this, int(wait.count()), [this, notice] { post(notice); });
}
