#include "platform/base/SecretStore.h"

#include "platform/base/Paths.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>
#include <optional>

namespace {

const QString keychainService = QStringLiteral("Velmora");
// A secret service that does not answer in this time is treated as absent: the app must not hang on it.
constexpr int keychainWaitMs = 3000;

bool secretServiceRuns()
{
    // Without a session bus in the environment, asking for one could start a new bus.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // NameHasOwner, unlike a call to the service itself, never starts it.
    QDBusMessage ask =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << QStringLiteral("org.freedesktop.secrets");
    const QDBusMessage answer = bus.call(ask, QDBus::Block, 1000);
    return answer.type() == QDBusMessage::ReplyMessage && answer.arguments().value(0).toBool();
}

struct JobResult
{
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Runs a keychain job to its end or the time limit. On time-out the job lives on and
// deletes itself when it finishes; its result then goes nowhere.
JobResult runJob(QKeychain::Job *job)
{
    auto result = std::make_shared<JobResult>();
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [result, &loop](QKeychain::Job *done) {
        result->finished = true;
        result->error = done->error();
        if (auto *reading = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            result->text = reading->textData();
        loop.quit();
    });
    QTimer::singleShot(keychainWaitMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    // Taps and key presses wait until the secret service has answered, so the user
    // cannot pop the screen that is saving or reading a secret from under it.
    if (!result->finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *result;
}

std::optional<QString> keychainRead(const QString &key)
{
    auto *job = new QKeychain::ReadPasswordJob(keychainService);
    job->setKey(key);
    const JobResult result = runJob(job);
    if (!result.finished || result.error != QKeychain::NoError)
        return std::nullopt;
    return result.text;
}

bool keychainWrite(const QString &key, const QString &value)
{
    auto *job = new QKeychain::WritePasswordJob(keychainService);
    job->setKey(key);
    job->setTextData(value);
    const JobResult result = runJob(job);
    return result.finished && result.error == QKeychain::NoError;
}

// Starts a keychain write and reports through `settled` exactly once: whether the service
// kept the value, or false when it did not answer in time.
void keychainWriteLater(const QString &key, const QString &value, std::function<void(bool kept)> settled)
{
    auto *job = new QKeychain::WritePasswordJob(keychainService);
    job->setKey(key);
    job->setTextData(value);
    job->setAutoDelete(true);
    auto done = std::make_shared<bool>(false);
    auto settle = [done, settled = std::move(settled)](bool kept) {
        if (*done)
            return;
        *done = true;
        settled(kept);
    };
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [settle](QKeychain::Job *finished) { settle(finished->error() == QKeychain::NoError); });
    // The job deletes itself when it ends at last; until then it carries the time limit.
    QTimer::singleShot(keychainWaitMs, job, [settle] { settle(false); });
    job->start();
}

void keychainRemove(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(keychainService);
    job->setKey(key);
    runJob(job);
}

QJsonObject readFile()
{
    QFile file(SecretStore::filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void writeFile(const QJsonObject &secrets)
{
    if (secrets.isEmpty()) {
        QFile::remove(SecretStore::filePath());
        return;
    }
    QSaveFile file(SecretStore::filePath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Owner-only before the first byte goes in, so the secret is never readable by others.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(secrets).toJson(QJsonDocument::Compact));
    file.commit();
}

void fileWrite(const QString &key, const QString &value)
{
    QJsonObject secrets = readFile();
    if (value.isNull())
        secrets.remove(key);
    else
        secrets.insert(key, value);
    writeFile(secrets);
}

SecretStore::WriteGate &writeGate()
{
    static SecretStore::WriteGate gate;
    return gate;
}

void keepLater(const QString &key, const QString &value, std::function<void()> done)
{
    if (value.isNull() || SecretStore::backend() == SecretStore::Backend::File) {
        SecretStore::write(key, value);
        // Never inside the caller's own call, whichever way the value went.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(done), Qt::QueuedConnection);
        return;
    }
    keychainWriteLater(key, value, [key, value, done = std::move(done)](bool kept) {
        if (kept) {
            if (readFile().contains(key))
                fileWrite(key, QString());
        } else {
            fileWrite(key, value);
        }
        done();
    });
}

} // namespace

SecretStore::Backend SecretStore::backend()
{
    static const Backend chosen = [] {
        const QString wanted = qEnvironmentVariable("VELMORA_SECRET_STORE");
        if (wanted == QLatin1String("file"))
            return Backend::File;
        if (wanted == QLatin1String("keychain"))
            return Backend::Keychain;
        return secretServiceRuns() ? Backend::Keychain : Backend::File;
    }();
    return chosen;
}

QString SecretStore::filePath()
{
    return QDir(Paths::dataDirectory()).filePath(QStringLiteral("Secrets.json"));
}

QString SecretStore::read(const QString &key)
{
    if (backend() == Backend::Keychain) {
        if (const std::optional<QString> value = keychainRead(key))
            return *value;
    }
    // Also where a secret went when the keychain failed to take it.
    const QJsonValue value = readFile().value(key);
    return value.isString() ? value.toString() : QString();
}

void SecretStore::write(const QString &key, const QString &value)
{
    if (value.isNull()) {
        remove(key);
        return;
    }
    if (backend() == Backend::Keychain && keychainWrite(key, value)) {
        if (readFile().contains(key))
            fileWrite(key, QString());
        return;
    }
    fileWrite(key, value);
}

void SecretStore::remove(const QString &key)
{
    if (backend() == Backend::Keychain)
        keychainRemove(key);
    if (readFile().contains(key))
        fileWrite(key, QString());
}

void SecretStore::writeLater(const QString &key, const QString &value, std::function<void()> done)
{
    if (const WriteGate gate = writeGate()) {
        gate([key, value, done = std::move(done)] { keepLater(key, value, done); });
        return;
    }
    keepLater(key, value, std::move(done));
}

void SecretStore::setWriteGate(WriteGate gate)
{
    writeGate() = std::move(gate);
}
