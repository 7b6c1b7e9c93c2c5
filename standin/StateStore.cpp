#include "standin/StateStore.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSqlError>
#include <QStringList>

#include <cerrno>
#include <csignal>

namespace {

QString connectionName()
{
    static QAtomicInteger<int> count;
    return QStringLiteral("velmora-standin-state-%1").arg(count.fetchAndAddRelaxed(1));
}

// Step i brings the schema from version i to version i + 1. A later change of the schema
// appends a step, so that a file of any earlier version is brought up to date at start.
const QList<QStringList> &schemaSteps()
{
    static const QList<QStringList> steps = {
        {
            QStringLiteral("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS records(kind TEXT NOT NULL, id TEXT NOT NULL, place INTEGER "
                           "NOT NULL, row TEXT NOT NULL, PRIMARY KEY(kind, id))"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS counters(kind TEXT PRIMARY KEY, value INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS members(mobileNo TEXT PRIMARY KEY, coins INTEGER NOT NULL, "
                           "held INTEGER NOT NULL DEFAULT 0)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS favourites(mobileNo TEXT NOT NULL, carId TEXT NOT NULL, place "
                           "INTEGER NOT NULL, PRIMARY KEY(mobileNo, carId))"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS payable(orderNo TEXT PRIMARY KEY, mobileNo TEXT NOT NULL, "
                           "payType INTEGER NOT NULL, amountFen INTEGER NOT NULL, goldNum INTEGER NOT NULL, paid "
                           "INTEGER NOT NULL, paidFen INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS prepay(prepayId TEXT PRIMARY KEY, orderNo TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS loginCodes(mobileNo TEXT PRIMARY KEY, code TEXT NOT NULL, "
                           "sentAt INTEGER NOT NULL, wrongTries INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS images(name TEXT PRIMARY KEY, contentType TEXT NOT NULL)"),
        },
        {
            // Start-up reads the records in the order they were added.
            QStringLiteral("CREATE INDEX IF NOT EXISTS recordsByPlace ON records(place)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS loginLimits(mobileNo TEXT PRIMARY KEY, windowStart INTEGER NOT "
                           "NULL, sends INTEGER NOT NULL, wrongTries INTEGER NOT NULL)"),
        },
    };
    return steps;
}

// The tables that steps [from, to) create: names of its own, never outside input.
QStringList tableNames(qsizetype from, qsizetype to)
{
    static const QLatin1String create("CREATE TABLE IF NOT EXISTS ");
    QStringList names;
    for (qsizetype step = from; step < to; ++step) {
        for (const QString &statement : schemaSteps().at(step)) {
            if (statement.startsWith(create))
                names.append(statement.mid(create.size()).section(QLatin1Char('('), 0, 0));
        }
    }
    return names;
}

// SQLite's codes for a file another connection holds.
bool isHeldElsewhere(const QSqlError &error)
{
    return error.nativeErrorCode() == QLatin1String("5") || error.nativeErrorCode() == QLatin1String("6");
}

void makeOwnerOnly(const QString &path, bool folder)
{
    if (!QFileInfo::exists(path))
        return;
    QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (folder)
        owner |= QFileDevice::ExeOwner;
    QFile::setPermissions(path, owner);
}

} // namespace

int StateStore::schemaVersion()
{
    return int(schemaSteps().size());
}

StateStore::StateStore(const QString &file, std::function<void(const QString &)> complain)
    : m_file(file)
    , m_connection(connectionName())
{
    m_complain = [this, complain = std::move(complain)](const QString &line) {
        if (!m_opening)
            complain(line);
    };
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    if (inMemory()) {
        db.setDatabaseName(QStringLiteral(":memory:"));
        m_open = db.open();
        begin();
        migrate(0);
        m_open = commit();
        m_fresh = true;
        if (!m_open)
            m_problem = QStringLiteral("cannot keep its state in memory: %1").arg(db.lastError().text());
        return;
    }
    m_opening = true;
    openFile();
    m_opening = false;
}

StateStore::~StateStore()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void StateStore::fail(const QString &problem)
{
    m_problem = QStringLiteral("state file %1 %2").arg(m_file, problem);
    m_open = false;
    m_depth = 0;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    db.close();
}

void StateStore::refuse(const QString &problem)
{
    fail(problem);
}

bool StateStore::openFile()
{
    // What users did, their numbers and login codes among it, is theirs to read alone.
    if (!QFileInfo::exists(m_file)) {
        QFile created(m_file);
        if (!created.open(QIODevice::WriteOnly)) {
            fail(QStringLiteral("cannot be created: %1").arg(created.errorString()));
            return false;
        }
        created.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // One stand-in at a time: a second would count coins and orders of its own over the
    // first's. The lock of a killed one is found stale, by its process id.
    m_lock = std::make_unique<QLockFile>(m_file + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        qint64 pid = 0;
        QString host;
        QString application;
        const bool held =
            m_lock->getLockInfo(&pid, &host, &application) && pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
        const QString lockFile = m_file + QStringLiteral(".lock");
        m_lock.reset();
        if (held)
            fail(QStringLiteral("is in use by another velmora-standin (process %1)").arg(pid));
        else if (pid > 0)
            fail(QStringLiteral("cannot be locked: %1, left by process %2 that has ended, cannot be replaced (is "
                                "its folder full or not writable?)")
                     .arg(lockFile)
                     .arg(pid));
        else
            fail(QStringLiteral("cannot be locked: %1 cannot be written").arg(lockFile));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    db.setDatabaseName(m_file);
    // A write the file cannot take now fails now: nothing else may hold it for long.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    if (!db.open()) {
        fail(QStringLiteral("cannot be opened: %1").arg(db.lastError().text()));
        return false;
    }
    m_open = true;
    QSqlQuery header = exec(QStringLiteral("SELECT (SELECT application_id FROM pragma_application_id), (SELECT "
                                           "user_version FROM pragma_user_version), (SELECT count(*) FROM "
                                           "sqlite_master)"),
                            {});
    if (!header.next()) {
        const QSqlError error = header.lastError();
        if (isHeldElsewhere(error))
            fail(QStringLiteral("is held by another program"));
        else if (error.nativeErrorCode() == QLatin1String("26"))
            fail(QStringLiteral("is not a velmora-standin state file (not an SQLite database)"));
        else
            fail(QStringLiteral("cannot be read: %1").arg(error.text()));
        return false;
    }
    const qint32 id = header.value(0).toInt();
    int version = header.value(1).toInt();
    const bool empty = id == 0 && version == 0 && header.value(2).toInt() == 0;
    header.finish();
    if (!empty) {
        if (id == 0) {
            // Files written before they were marked: all of their tables are the first schema's
            // and the demo data was written into them.
            const QStringList first = tableNames(0, 1);
            QSqlQuery names = exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {});
            bool ours = true;
            while (names.next())
                ours = ours && first.contains(names.value(0).toString());
            ours = ours && exec(QStringLiteral("SELECT 1 FROM meta WHERE key = 'seeded'"), {}).next();
            if (!ours) {
                fail(QStringLiteral("is not a velmora-standin state file"));
                return false;
            }
            version = 1;
        } else if (id != applicationId) {
            fail(QStringLiteral("is not a velmora-standin state file (application id %1)").arg(id));
            return false;
        }
        if (version > schemaVersion()) {
            fail(QStringLiteral("is of a newer velmora-standin (schema %1; this one knows up to %2)")
                     .arg(version)
                     .arg(schemaVersion()));
            return false;
        }
        QSqlQuery check = exec(QStringLiteral("PRAGMA quick_check"), {});
        const QString verdict = check.next() ? check.value(0).toString() : check.lastError().text();
        if (verdict != QLatin1String("ok")) {
            fail(QStringLiteral("is damaged: %1").arg(QString(verdict).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            return false;
        }
        // Its version's tables are all there: a state with one gone is no longer whole.
        for (const QString &table : tableNames(0, version)) {
            if (!exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
                     .next()) {
                fail(QStringLiteral("is damaged: its table %1 is missing").arg(table));
                return false;
            }
        }
        // Every record is read as JSON at start: one that is not is refused before anything
        // is written.
        QSqlQuery broken = exec(QStringLiteral("SELECT kind, id FROM records WHERE NOT json_valid(row) OR "
                                               "json_type(row) != 'object' LIMIT 1"),
                                {});
        if (broken.next()) {
            fail(QStringLiteral("cannot be read whole: record %1 of %2 is not a JSON object")
                     .arg(broken.value(1).toString(), broken.value(0).toString()));
            return false;
        }
    }
    makeOwnerOnly(m_file, false);
    makeOwnerOnly(m_file + QStringLiteral("-wal"), false);
    makeOwnerOnly(m_file + QStringLiteral("-shm"), false);
    makeOwnerOnly(filesFolder(), true);
    return takeFile(db, version);
}

bool StateStore::takeFile(QSqlDatabase &db, int version)
{
    // WAL with NORMAL sync: a committed change survives the process being killed, and a write
    // costs no wait for the disk.
    QSqlQuery journal = exec(QStringLiteral("PRAGMA journal_mode=WAL"), {});
    if (!journal.next() || journal.value(0).toString() != QLatin1String("wal")) {
        const QSqlError error = journal.lastError();
        fail(isHeldElsewhere(error) ? QStringLiteral("is held by another program")
                                    : QStringLiteral("cannot be written: %1").arg(error.text()));
        return false;
    }
    journal.finish();
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"), {});
    // A write at start: a file that cannot be written is refused now rather than at the first
    // request.
    QSqlQuery taking = exec(QStringLiteral("BEGIN IMMEDIATE"), {});
    if (!taking.isActive()) {
        const QSqlError error = taking.lastError();
        fail(isHeldElsewhere(error) ? QStringLiteral("is held by another program")
                                    : QStringLiteral("cannot be written: %1").arg(error.text()));
        return false;
    }
    m_depth = 1;
    migrate(version);
    run(QStringLiteral("INSERT OR REPLACE INTO meta(key, value) VALUES('startedAt', ?)"),
        {QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
    const bool seeded = exec(QStringLiteral("SELECT 1 FROM meta WHERE key = 'seeded'"), {}).next();
    if (!commit()) {
        fail(QStringLiteral("cannot be written: %1").arg(db.lastError().text()));
        return false;
    }
    m_fresh = !seeded;
    return true;
}

bool StateStore::migrate(int from)
{
    for (qsizetype step = from; step < schemaSteps().size(); ++step) {
        for (const QString &statement : schemaSteps().at(step)) {
            if (!run(statement))
                return false;
        }
    }
    return run(QStringLiteral("PRAGMA application_id = %1").arg(applicationId))
        && run(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion()));
}

QString StateStore::filesFolder() const
{
    return inMemory() ? QString() : m_file + QStringLiteral(".files");
}

void StateStore::markSeeded()
{
    run(QStringLiteral("INSERT OR REPLACE INTO meta(key, value) VALUES('seeded', '1')"));
    m_fresh = false;
}

void StateStore::clear()
{
    begin();
    for (const QString &table : tableNames(0, schemaSteps().size())) {
        if (table != QLatin1String("meta"))
            run(QStringLiteral("DELETE FROM ") + table);
    }
    run(QStringLiteral("DELETE FROM meta WHERE key = 'seeded'"));
    m_fresh = commit() || m_fresh;
}

void StateStore::begin()
{
    if (!m_open || m_depth++ > 0)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    m_failed = !db.transaction();
    if (m_failed)
        m_complain(QStringLiteral("cannot begin a change of the state: %1").arg(db.lastError().text()));
}

bool StateStore::commit()
{
    if (!m_open || m_depth == 0)
        return false;
    if (--m_depth > 0)
        return !m_failed;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!m_failed && db.commit())
        return true;
    if (!m_failed)
        m_complain(QStringLiteral("cannot keep a change of the state: %1").arg(db.lastError().text()));
    // SQLite may have rolled back already (a full disk): then this finds no transaction.
    db.rollback();
    m_failed = false;
    return false;
}

bool StateStore::run(const QString &sql, const QVariantList &values)
{
    return exec(sql, values).isActive();
}

QSqlQuery StateStore::select(const QString &sql, const QVariantList &values)
{
    return exec(sql, values);
}

QSqlQuery StateStore::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // After a failed statement SQLite may have ended the transaction itself: anything more
    // would be kept on its own, outside it.
    if (!m_open || (m_failed && m_depth > 0))
        return query;
    query.setForwardOnly(true);
    bool done = query.prepare(sql);
    if (done) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        done = query.exec();
    }
    if (!done) {
        if (m_depth > 0)
            m_failed = true;
        m_complain(QStringLiteral("state: %1").arg(query.lastError().text()));
    }
    return query;
}
