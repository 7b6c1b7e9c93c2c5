#include "platform/base/PaymentNoticeSender.h"

#include "platform/base/ApplicationTeardown.h"
#include "platform/base/Dispatch.h"
#include "platform/base/PaidTradeRecord.h"
#include "platform/base/Paths.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLockFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QUuid>

#include <array>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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

// Writes `bytes` as `file` whole or not at all, the user's alone: flushed to the disk before it
// takes the place of what was there, then read back. A small file reaches the disk only when it is
// flushed, and a full disk is told only there, which QSaveFile::commit() does not report.
bool writeWhole(const QString &file, const QByteArray &bytes)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        return false;
#ifdef Q_OS_UNIX
    if (::fsync(out.handle()) != 0)
        return false;
#endif
    if (!out.commit())
        return false;
    QFile back(file);
    return back.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) && back.open(QIODevice::ReadOnly)
        && back.readAll() == bytes;
}

} // namespace

QJsonObject PaymentNoticeSender::Notice::toJson() const
{
    QJsonObject kept{{u"service"_s, service},
                     {u"url"_s, url.toString(QUrl::FullyEncoded)},
                     {u"body"_s, QString::fromLatin1(body)},
                     {u"acknowledgement"_s, QString::fromLatin1(acknowledgement)}};
    if (!record.isEmpty()) {
        kept.insert(u"claim"_s, QJsonObject{{u"record"_s, record.toString(QUrl::FullyEncoded)}, {u"trade"_s, trade}});
        kept.insert(u"granted"_s, granted);
    }
    return kept;
}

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

bool PaymentNoticeSender::namesServer(const QString &notifyUrl)
{
    const QUrl url(notifyUrl, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http" || url.scheme() == u"https");
}

bool PaymentNoticeSender::hold(const QString &ticket)
{
    if (m_locks.contains(ticket))
        return true;
    auto lock = std::make_shared<QLockFile>(QDir(folder()).filePath(ticket + u".lock"_s));
    // Held as long as a payment may take; a lock is stale only when its run is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_locks.insert(ticket, lock);
    return true;
}

void PaymentNoticeSender::letGo(const QString &ticket)
{
    m_sending.remove(ticket);
    m_locks.remove(ticket);
}

std::optional<QString> PaymentNoticeSender::keep(const QString &service, const QString &notifyUrl, const Fields &fields,
                                                 const QByteArray &acknowledgement, const QUrl &record,
                                                 const QJsonObject &trade)
{
    if (!namesServer(notifyUrl))
        return std::nullopt;
    QByteArray body;
    for (const auto &[key, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    const QString ticket = QUuid::createUuid().toString(QUuid::Id128);
    const Notice notice{ticket, service,         QUrl(notifyUrl, QUrl::StrictMode), body, acknowledgement, record,
                        trade,  record.isEmpty()};
    // Whole on the disk before the money is taken, so that no end of the app loses it; the
    // folder is the user's alone.
    const QString file = fileOf(folder(), ticket);
    if (!hold(ticket) || !writeWhole(file, QJsonDocument(notice.toJson()).toJson(QJsonDocument::Compact))) {
        qCWarning(lcPaymentNotice).noquote() << service << "payment notice could not be kept in" << file;
        QFile::remove(file);
        letGo(ticket);
        return std::nullopt;
    }
    return ticket;
}

std::optional<PaymentNoticeSender::Notice> PaymentNoticeSender::read(const QString &ticket)
{
    QFile file(fileOf(folder(), ticket));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject kept = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    const QJsonObject claim = kept.value(u"claim"_s).toObject();
    Notice notice{ticket, kept.value(u"service"_s).toString(), QUrl(kept.value(u"url"_s).toString(), QUrl::StrictMode),
                  kept.value(u"body"_s).toString().toLatin1(), kept.value(u"acknowledgement"_s).toString().toLatin1(),
                  QUrl(claim.value(u"record"_s).toString(), QUrl::StrictMode), claim.value(u"trade"_s).toObject(),
                  // One kept before notices kept their claim was kept after its money was taken.
                  kept.value(u"granted"_s).toBool(!kept.contains(u"claim"_s))};
    const bool claimReadable = !kept.contains(u"claim"_s)
        || (namesServer(notice.record.toString()) && !notice.trade.isEmpty() && kept.value(u"granted"_s).isBool());
    if (!namesServer(notice.url.toString()) || notice.body.isEmpty() || notice.acknowledgement.isEmpty()
        || !claimReadable) {
        // Its money may have been taken: kept aside for whoever looks, never dropped.
        const QString aside = file.fileName() + u".unreadable"_s;
        if (file.rename(aside))
            qCWarning(lcPaymentNotice).noquote() << "a kept payment notice cannot be read; set aside as" << aside;
        else
            qCWarning(lcPaymentNotice).noquote() << "a kept payment notice cannot be read:" << file.fileName();
        return std::nullopt;
    }
    return notice;
}

void PaymentNoticeSender::send(const QString &ticket)
{
    if (m_sending.contains(ticket) || !hold(ticket))
        return;
    std::optional<Notice> notice = read(ticket);
    if (!notice) {
        letGo(ticket);
        return;
    }
    if (!notice->granted) {
        notice->granted = true;
        // Should this fail, the record still says so when asked again.
        if (!writeWhole(fileOf(folder(), ticket), QJsonDocument(notice->toJson()).toJson(QJsonDocument::Compact)))
            qCWarning(lcPaymentNotice).noquote() << "a kept payment notice could not be marked granted:" << ticket;
    }
    start(*notice);
}

void PaymentNoticeSender::discard(const QString &ticket)
{
    if (m_sending.contains(ticket) || !hold(ticket))
        return;
    QFile::remove(fileOf(folder(), ticket));
    letGo(ticket);
}

void PaymentNoticeSender::settle(const std::optional<QString> &ticket, bool granted)
{
    if (ticket && granted)
        send(*ticket);
    else if (ticket)
        discard(*ticket);
}

void PaymentNoticeSender::sendKept()
{
    const QStringList files = QDir(folder()).entryList({u"*.json"_s}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QString &name : files) {
        const QString ticket = name.chopped(5);
        // Held by this run already, or by another that still runs.
        if (m_locks.contains(ticket) || !hold(ticket))
            continue;
        const std::optional<Notice> notice = read(ticket);
        if (!notice) {
            letGo(ticket);
        } else if (notice->granted) {
            start(*notice);
        } else {
            // Its claim was never answered: only the record knows whether the money was taken.
            PaidTradeRecord::shared().askAgain(notice->record, notice->trade,
                                               [this, ticket](const PaidTradeRecord::Answer &answer) {
                                                   settle(ticket, answer.verdict == PaidTradeRecord::Verdict::Granted);
                                               });
        }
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
            QFile::remove(fileOf(folder(), notice.ticket));
            letGo(notice.ticket);
            return;
        }
        retryLater(notice);
    });
}

void PaymentNoticeSender::retryLater(Notice notice)
{
    if (notice.attempt >= attempts()) {
        // Still kept: the next run (or another run now) sends it again, so the money it tells of
        // is never lost.
        letGo(notice.ticket);
        qCWarning(lcPaymentNotice).noquote() << notice.service << "payment notice to" << notice.url.toDisplayString()
                                             << "not taken after" << notice.attempt << "tries; kept for the next start";
        return;
    }
    const auto wait = retryInterval() * retryWaits.at(size_t(notice.attempt - 1));
    ++notice.attempt;
    Dispatch::after(this, int(wait.count()), [this, notice] { post(notice); });
}
