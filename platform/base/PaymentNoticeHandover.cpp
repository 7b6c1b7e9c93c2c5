#include "platform/base/PaymentNoticeHandover.h"

#include "platform/base/Paths.h"
#include "platform/base/PayServiceClient.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcNoticeHandover, "velmora.platform.noticehandover")

// A kept notice is a few hundred bytes; anything far larger is no notice.
constexpr qint64 maxNoticeBytes = 64 * 1024;

std::optional<QJsonObject> readNotice(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxNoticeBytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(maxNoticeBytes));
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

namespace PaymentNoticeHandover {

QString folder()
{
    return QDir(Paths::dataDirectory()).filePath(u"PaymentNotices"_s);
}

void handOverKept(std::function<void()> done)
{
    // Read only: a folder that is not there is not made.
    const QDir dir(folder());
    const QStringList names =
        dir.exists() ? dir.entryList({u"*.json"_s}, QDir::Files | QDir::NoSymLinks, QDir::Name) : QStringList();
    // Runs `done` once the last answer is in, or at once when nothing was asked.
    auto waiting = std::make_shared<int>(1);
    const auto answered = [waiting, done] {
        if (--*waiting == 0 && done)
            done();
    };
    PayServiceClient &services = PayServiceClient::shared();
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        const std::optional<QJsonObject> notice = readNotice(path);
        if (!notice) {
            // It may tell of money taken: left where it is for whoever looks, never deleted.
            qCWarning(lcNoticeHandover).noquote() << "a kept payment notice cannot be read; left as" << path;
            continue;
        }
        ++*waiting;
        services.ask(u"/payservice/adoptNotice"_s, {{u"notice"_s, *notice}}, &services,
                     [path, answered](const PayServiceClient::Reply &reply) {
                         if (reply.kind == PayServiceClient::Reply::Kind::Answered && reply.succeeded) {
                             if (!QFile::remove(path))
                                 qCWarning(lcNoticeHandover).noquote()
                                     << "a payment notice handed over could not be deleted:" << path;
                         } else if (reply.kind == PayServiceClient::Reply::Kind::Answered) {
                             qCWarning(lcNoticeHandover).noquote()
                                 << "the payment services refused a kept payment notice (" << reply.info << "); left as"
                                 << path;
                         }
                         answered();
                     });
    }
    answered();
}

} // namespace PaymentNoticeHandover
