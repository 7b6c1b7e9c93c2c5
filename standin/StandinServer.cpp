#include "standin/StandinServer.h"

#include "standin/DemoState.h"
#include "standin/StandinListener.h"
#include "standin/StandinReader.h"
#include "standin/StateStore.h"
#include "standin/endpoints/Endpoints.h"
#include "standin/payservice/PayNoticeSender.h"
#include "standin/payservice/PayServiceRoutes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSet>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString imagesPrefix = QStringLiteral("/images/");
constexpr int checkpointDelayMs = 1000;
// How long a clean stop waits for each client to take the answers written to it.
constexpr int flushMs = 5000;
const QString businessPrefix = QStringLiteral("/Tarvoni/rs/");
const QString busy = QStringLiteral("服务器繁忙，请稍后再试");

StandinReply refusal(const QString &info, int httpStatus)
{
    StandinReply reply = StandinReply::failure(info);
    reply.httpStatus = httpStatus;
    return reply;
}

// Renames over whatever has the name, in one step.
bool replaceFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

// Held, work waits before it begins; a test opens it.
struct StandinServer::WorkGate
{
    QMutex mutex;
    QWaitCondition opened;
    bool held = false;

    void wait()
    {
        QMutexLocker lock(&mutex);
        while (held)
            opened.wait(&mutex);
    }
    void set(bool hold)
    {
        QMutexLocker lock(&mutex);
        held = hold;
        if (!held)
            opened.wakeAll();
    }
};

StandinServer::StandinServer(const QString &dataDirectory, QObject *parent)
    : StandinServer(dataDirectory, QString(), parent)
{
}

struct StandinServer::UploadPaths
{
    QMutex mutex;
    QSet<QString> paths;

    bool contains(const QString &path)
    {
        QMutexLocker lock(&mutex);
        return paths.contains(path);
    }
};

StandinServer::StandinServer(const QString &dataDirectory, const QString &stateFile, QObject *parent)
    : QObject(parent)
    , m_dataDirectory(dataDirectory)
    , m_workGate(std::make_shared<WorkGate>())
    , m_uploadPaths(std::make_shared<UploadPaths>())
{
    // Decoding photos costs memory: a few at a time, however many arrive.
    m_workers.setMaxThreadCount(qBound(1, QThread::idealThreadCount(), 4));
    // What was kept reaches the main file a moment after it was answered, even under a steady load:
    // a copy of the file alone (a backup, a moved checkout) then holds it, without its journal.
    m_checkpoint = new QTimer(this);
    m_checkpoint->setSingleShot(true);
    m_checkpoint->setInterval(checkpointDelayMs);
    connect(m_checkpoint, &QTimer::timeout, this, [this] { m_state->store().checkpoint(); });
    m_payNotices = new PayNoticeSender(*this);
    m_state = std::make_unique<DemoState>(loadData(QStringLiteral("cars.json")).toArray(),
                                          loadData(QStringLiteral("catalog.json")), stateFile,
                                          [this](const QString &problem) { say(u"velmora-standin: "_s + problem); });
    registerAreas();
}

void StandinServer::registerAreas()
{
    PayServiceRoutes::registerRoutes(*this);
    Endpoints::registerAll(*this);
    QSet<QString> uploads;
    for (auto route = m_routes.cbegin(); route != m_routes.cend(); ++route) {
        if (route->accepts == Accepts::Multipart)
            uploads.insert(route.key());
    }
    {
        QMutexLocker lock(&m_uploadPaths->mutex);
        m_uploadPaths->paths = std::move(uploads);
    }
    if (!m_state->settle())
        return;
    // Notices the services still owe, a restart or not, go once the server runs.
    m_payNotices->sendSoon();
    // The demo data written into a new file is in the main file too.
    m_state->store().checkpoint();
    QSqlQuery kept = m_state->store().select(u"SELECT name, contentType FROM images"_s);
    while (kept.next()) {
        const QString name = kept.value(0).toString();
        m_images.insert(name, {QByteArray(), imageFile(name), kept.value(1).toString().toLatin1()});
    }
    // A file without its row: an upload whose change was not kept (the process ended between the
    // two), or one whose row was lost. Never deleted: set aside, and named.
    const QString folder = m_state->store().filesFolder();
    if (folder.isEmpty())
        return;
    QSet<QString> keptFiles;
    for (const Image &image : std::as_const(m_images))
        keptFiles.insert(image.file);
    const QString aside = folder + u"-unkept"_s;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files) {
        if (keptFiles.contains(file.filePath()))
            continue;
        if (!QDir().mkpath(aside)) {
            say(u"velmora-standin: %1 has no record in the state file; it stays where it is, as %2 cannot be made"_s
                    .arg(file.filePath(), aside));
            continue;
        }
        QFile::setPermissions(aside, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QString target = QDir(aside).filePath(file.fileName());
        for (int n = 1; QFileInfo::exists(target); ++n)
            target = QDir(aside).filePath(u"%1.%2"_s.arg(file.fileName()).arg(n));
        if (QFile::rename(file.filePath(), target))
            say(u"velmora-standin: %1 has no record in the state file: moved to %2"_s.arg(file.filePath(), target));
        else
            say(u"velmora-standin: %1 has no record in the state file; it stays where it is"_s.arg(file.filePath()));
    }
}

QString StandinServer::imageFile(const QString &name) const
{
    return QDir(filesFolder()).filePath(QString::fromLatin1(name.toUtf8().toHex()));
}

bool StandinServer::isStateOpen() const
{
    return m_state->store().isOpen();
}

QString StandinServer::stateProblem() const
{
    return m_state->store().problem();
}

QString StandinServer::filesFolder() const
{
    const QString kept = m_state->store().filesFolder();
    return kept.isEmpty() ? m_files.path() : kept;
}

StandinServer::~StandinServer()
{
    // The readers end, their connections closed on their own threads, before anything they pass
    // requests to; what they passed and is not answered yet goes unanswered.
    if (m_listener)
        m_listener->close();
    m_readers.clear();
    // The workers end before the folder they write into goes.
    releaseWork();
    m_workers.waitForDone();
}

quint16 StandinServer::start(quint16 port)
{
    if (m_readers.empty()) {
        // Receiving a large body costs its reader a CPU for a while: a few readers, so that other
        // clients' requests are read meanwhile, on a busy machine too.
        const int readers = qBound(2, QThread::idealThreadCount(), 8);
        for (int i = 0; i < readers; ++i) {
            auto thread = std::make_unique<StandinReaderThread>([this](StandinRequest request, ReplyTo to) {
                QMetaObject::invokeMethod(this, [this, request = std::move(request), to] { take(request, to); });
            });
            thread->startReading();
            m_readers.push_back(std::move(thread));
        }
    }
    QList<StandinReaderThread *> readers;
    for (const auto &reader : m_readers)
        readers.append(reader.get());
    auto *listener = new StandinListener(
        m_limits, [paths = m_uploadPaths](const QString &path) { return paths->contains(path); }, readers, this);
    if (!listener->listen(QHostAddress::LocalHost, port)) {
        say(QStringLiteral("cannot listen: %1").arg(listener->errorString()));
        delete listener;
        return 0;
    }
    m_listener = listener;
    m_port = listener->serverPort();
    return m_port;
}

void StandinServer::stop()
{
    if (m_stopping)
        return;
    m_stopping = true;
    if (m_listener)
        m_listener->close();
    // Each reader goes round its loop once, so that every request it has passed on is queued here
    // before the check below, which runs after them.
    for (const auto &reader : m_readers)
        QMetaObject::invokeMethod(
            reader->reader(), [] {}, Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_pendingWork == 0)
                finishStopping();
        },
        Qt::QueuedConnection);
}

void StandinServer::finishStopping()
{
    if (m_stopped)
        return;
    m_stopped = true;
    m_checkpoint->stop();
    m_payNotices->forget();
    for (const QString &path : m_held.keys())
        releaseReplies(path);
    // Each reader writes the answers queued to it, then this waits until its clients took them.
    for (const auto &reader : m_readers) {
        QMetaObject::invokeMethod(
            reader->reader(),
            [reader = reader->reader()] {
                for (QTcpServer *feed : reader->servers()) {
                    for (QTcpSocket *socket : feed->findChildren<QTcpSocket *>()) {
                        while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(flushMs)) {}
                    }
                }
            },
            Qt::BlockingQueuedConnection);
    }
    if (!m_state->store().inMemory() && m_state->store().isOpen() && !m_state->store().checkpoint())
        say(u"velmora-standin: the journal of %1 could not be folded into it; it is kept beside it"_s.arg(
            m_state->store().file()));
    emit stopped();
}

void StandinServer::setConnectionLimits(const ConnectionLimits &limits)
{
    m_limits = limits;
    if (m_listener)
        m_listener->setLimits(limits);
}

qint64 StandinServer::bodyLimit(const QString &path) const
{
    const auto route = m_routes.constFind(path);
    return route != m_routes.cend() && route->accepts == Accepts::Multipart ? m_limits.uploadBody : m_limits.jsonBody;
}

int StandinServer::openConnections() const
{
    return m_listener ? m_listener->openConnections() : 0;
}

QString StandinServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString StandinServer::clientPath(const QString &endpoint)
{
    return QStringLiteral("/Tarvoni/rs/client/") + endpoint;
}

QString StandinServer::pathOf(const QString &endpoint)
{
    return endpoint.startsWith(QLatin1Char('/')) ? endpoint : clientPath(endpoint);
}

void StandinServer::addRoute(const QString &path, Accepts accepts, Handler handler)
{
    m_routes.insert(path, {accepts, std::move(handler), {}});
    if (accepts == Accepts::Multipart) {
        QMutexLocker lock(&m_uploadPaths->mutex);
        m_uploadPaths->paths.insert(path);
    }
}

void StandinServer::addPreparedRoute(const QString &path, Accepts accepts, Preparation prepare)
{
    addRoute(path, accepts, [prepare](const StandinRequest &request) { return prepare(request)(); });
    m_routes[path].prepare = std::move(prepare);
}

QJsonValue StandinServer::loadData(const QString &fileName)
{
    QFile file(QDir(m_dataDirectory).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("demo data missing: %1").arg(file.fileName()));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        say(QStringLiteral("demo data broken: %1: %2").arg(file.fileName(), error.errorString()));
        return {};
    }
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QString StandinServer::addImage(const QString &name, const QByteArray &bytes, const QByteArray &contentType)
{
    m_images.insert(name, {bytes, QString(), contentType});
    return imagesPrefix + name;
}

QString StandinServer::stagingFolder() const
{
    return filesFolder();
}

QStringList StandinServer::keepStagedImages(const QList<StagedImage> &images)
{
    // Every file goes into place before any is recorded, so that one that cannot be written
    // leaves none of the others behind.
    QStringList paths;
    QStringList placed; // files this call put where none was kept
    bool whole = true;
    for (const StagedImage &image : images) {
        paths.append(imagesPrefix + image.name);
        const QString file = imageFile(image.name);
        const auto kept = m_images.constFind(image.name);
        const bool isKept = kept != m_images.cend() && !kept->file.isEmpty();
        // A kept file of another size is not whole (an earlier write that failed): replaced.
        if (!whole || (isKept && QFileInfo(kept->file).size() == image.size)) {
            QFile::remove(image.file);
            continue;
        }
        whole = image.size > 0 && QFileInfo(image.file).size() == image.size && replaceFile(image.file, file)
            && QFileInfo(file).size() == image.size;
        if (!whole)
            QFile::remove(image.file);
        else if (!isKept)
            placed.append(image.name);
    }
    if (!whole) {
        for (const QString &name : std::as_const(placed))
            QFile::remove(imageFile(name));
        return {};
    }
    for (const StagedImage &image : images) {
        if (!placed.contains(image.name))
            continue;
        if (!m_state->store().run(u"INSERT OR REPLACE INTO images(name, contentType) VALUES(?, ?)"_s,
                                  {image.name, QString::fromLatin1(image.contentType)})) {
            // None of them is kept: the files go, those recorded already too (their rows go
            // with the request's change, which cannot be kept now).
            for (const QString &name : std::as_const(placed)) {
                m_images.remove(name);
                m_addedImages.removeAll(name);
                QFile::remove(imageFile(name));
            }
            return {};
        }
        m_images.insert(image.name, {QByteArray(), imageFile(image.name), image.contentType});
        // Kept only with the change of its request: undone when that is rolled back.
        if (m_state->store().inTransaction())
            m_addedImages.append(image.name);
    }
    return paths;
}

void StandinServer::say(const QString &line)
{
    static QTextStream out(stdout);
    out << line << Qt::endl;
    emit said(line);
}

void StandinServer::sayWhenKept(const QString &line)
{
    if (m_state->store().inTransaction())
        m_linesWhenKept.append(line);
    else
        say(line);
}

void StandinServer::holdWork()
{
    m_workGate->set(true);
}

void StandinServer::releaseWork()
{
    m_workGate->set(false);
}

void StandinServer::setReply(const QString &endpoint, const StandinReply &reply)
{
    m_replies.insert(pathOf(endpoint), reply);
}

QList<StandinRequest> StandinServer::requests(const QString &endpoint) const
{
    return m_requests.value(pathOf(endpoint));
}

qint64 StandinServer::heldBytes() const
{
    qint64 bytes = 0;
    for (const QList<StandinRequest> &requests : m_requests) {
        for (const StandinRequest &request : requests)
            bytes += request.body.size();
    }
    for (const Image &image : m_images)
        bytes += image.bytes.size();
    return bytes;
}

void StandinServer::holdReplies(const QString &endpoint)
{
    m_held.insert(pathOf(endpoint), {});
}

void StandinServer::releaseReplies(const QString &endpoint)
{
    for (const HeldReply &held : m_held.take(pathOf(endpoint)))
        held.to.send(held.reply);
}

int StandinServer::heldReplyCount(const QString &endpoint) const
{
    return int(m_held.value(pathOf(endpoint)).size());
}

void StandinServer::reset()
{
    for (const QString &path : m_held.keys())
        releaseReplies(path);
    // Work under way belongs to the state that goes now: it is answered as a failure.
    ++m_generation;
    releaseWork();
    m_replies.clear();
    m_requests.clear();
    m_routes.clear();
    for (const Image &image : std::as_const(m_images)) {
        if (!image.file.isEmpty())
            QFile::remove(image.file);
    }
    m_images.clear();
    m_payNotices->forget();
    m_state->reset();
    registerAreas();
}

StandinReply StandinServer::image(const QString &name) const
{
    const auto image = m_images.constFind(name);
    if (image == m_images.cend())
        return StandinReply::raw(QByteArrayLiteral("not found"), QByteArrayLiteral("text/plain"), 404);
    if (image->file.isEmpty())
        return StandinReply::raw(image->bytes, image->contentType);
    QFile file(image->file);
    if (!file.open(QIODevice::ReadOnly))
        return StandinReply::raw(QByteArrayLiteral("not found"), QByteArrayLiteral("text/plain"), 404);
    return StandinReply::raw(file.readAll(), image->contentType);
}

std::optional<StandinReply> StandinServer::refusalOf(const Route &route, const StandinRequest &request)
{
    const bool post = request.method == "POST";
    switch (route.accepts) {
    case Accepts::Get:
        if (request.method != "GET")
            return refusal(QStringLiteral("只接受 GET 请求"), 405);
        break;
    case Accepts::JsonObject:
        if (!post)
            return refusal(QStringLiteral("只接受 POST 请求"), 405);
        if (!request.isJsonObject)
            return StandinReply::failure(QStringLiteral("请求格式错误：请求体应为 JSON 对象"));
        break;
    case Accepts::Form:
        if (!post)
            return refusal(QStringLiteral("只接受 POST 请求"), 405);
        if (request.form.isEmpty())
            return StandinReply::failure(QStringLiteral("请求格式错误：请求体应为表单"));
        break;
    case Accepts::Multipart:
        if (!post)
            return refusal(QStringLiteral("只接受 POST 请求"), 405);
        if (request.parts.isEmpty())
            return StandinReply::failure(QStringLiteral("请求格式错误：请求体应为 multipart/form-data"));
        break;
    }
    return std::nullopt;
}

StandinReply StandinServer::answer(const StandinRequest &request) const
{
    if (const auto reply = m_replies.constFind(request.path); reply != m_replies.cend())
        return *reply;
    const bool post = request.method == "POST";
    if (const auto route = m_routes.constFind(request.path); route != m_routes.cend()) {
        if (std::optional<StandinReply> refused = refusalOf(*route, request))
            return *refused;
        return route->handler(request);
    }
    if (request.path.startsWith(imagesPrefix) && request.method == "GET")
        return image(request.path.mid(imagesPrefix.size()));
    // The business server answers any other name under its root with a failure it can judge.
    if (request.path.startsWith(businessPrefix))
        return post ? StandinReply::failure(QStringLiteral("未知接口"))
                    : refusal(QStringLiteral("只接受 POST 请求"), 405);
    return StandinReply::raw(QByteArrayLiteral("not found"), QByteArrayLiteral("text/plain"), 404);
}

bool StandinServer::keepChange(const std::function<void()> &change)
{
    StateStore &store = m_state->store();
    store.begin();
    change();
    if (store.commit()) {
        if (!store.inMemory() && !m_checkpoint->isActive())
            m_checkpoint->start();
        return true;
    }
    if (store.isOpen() && !m_state->reload())
        say(u"velmora-standin: "_s + store.problem());
    return false;
}

StandinReply StandinServer::answerKept(const QString &path, const std::function<StandinReply()> &make)
{
    // What one request changes is kept whole or not at all, and success is said only of what
    // was kept: the reply goes out after the commit.
    StateStore &store = m_state->store();
    m_addedImages.clear();
    m_linesWhenKept.clear();
    store.begin();
    StandinReply reply = make();
    const QStringList lines = std::exchange(m_linesWhenKept, {});
    if (store.commit()) {
        for (const QString &line : lines)
            say(line);
        if (!store.inMemory() && !m_checkpoint->isActive())
            m_checkpoint->start();
        return reply;
    }
    say(u"velmora-standin: a change to %1 could not be kept; it is undone and answered as a failure"_s.arg(path));
    for (const QString &name : std::as_const(m_addedImages))
        QFile::remove(m_images.take(name).file);
    m_addedImages.clear();
    if (store.isOpen() && !m_state->reload())
        say(u"velmora-standin: "_s + store.problem());
    const auto route = m_routes.constFind(path);
    if (route != m_routes.cend() && route->accepts == Accepts::Form) {
        // A payment service hears a failure in its own word, and sends its notice again.
        const bool upper = reply.body == reply.body.toUpper();
        return StandinReply::raw(upper ? "FAIL"_ba : "fail"_ba, "text/plain"_ba);
    }
    // The payment services judged nothing: their asker hears it is no judgement, and asks again.
    if (PayServiceRoutes::owns(path))
        return PayServiceRoutes::unjudged(busy);
    return StandinReply::failure(busy);
}

void StandinServer::take(const StandinRequest &request, const ReplyTo &to)
{
    if (m_recording)
        m_requests[request.path].append(request);
    // Once a stop is under way the payment services take nothing they might not be heard answering.
    if (m_stopping && PayServiceRoutes::owns(request.path)) {
        respond(request.path, PayServiceRoutes::unjudged(busy), to);
        return;
    }
    const auto route = m_routes.constFind(request.path);
    if (route != m_routes.cend() && route->prepare && !m_replies.contains(request.path)
        && !refusalOf(*route, request)) {
        prepareThenAnswer(route->prepare, request, to);
        return;
    }
    respond(request.path, answerKept(request.path, [this, &request] { return answer(request); }), to);
}

void StandinServer::prepareThenAnswer(const Preparation &prepare, const StandinRequest &request, const ReplyTo &to)
{
    ++m_pendingWork;
    auto *watcher = new QFutureWatcher<Finish>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, path = request.path, to, generation = m_generation] {
                --m_pendingWork;
                watcher->deleteLater();
                const Finish finish = watcher->result();
                const StandinReply reply =
                    generation == m_generation ? answerKept(path, finish) : StandinReply::failure(busy);
                respond(path, reply, to);
                if (m_stopping && m_pendingWork == 0)
                    finishStopping();
            });
    // Only copies cross: the request, the preparation and the gate.
    watcher->setFuture(QtConcurrent::run(&m_workers, [prepare, request, gate = m_workGate] {
        gate->wait();
        return prepare(request);
    }));
}

void StandinServer::respond(const QString &path, const StandinReply &reply, const ReplyTo &to)
{
    if (const auto gate = m_held.find(path); gate != m_held.end()) {
        gate->append({to, reply});
        emit requestReceived(path);
        emit replyHeld(path);
        return;
    }
    to.send(reply);
    emit requestReceived(path);
}
