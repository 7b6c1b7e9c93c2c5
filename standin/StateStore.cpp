#include "standin/StateStore.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QStringList>

namespace {

QString connectionName()
{
    static QAtomicInteger<int> count;
    return QStringLiteral("velmora-standin-state-%1").arg(count.fetchAndAddRelaxed(1));
}

const QStringList tables = {
    QStringLiteral("meta"),    QStringLiteral("records"),    QStringLiteral("counters"),
    QStringLiteral("members"), QStringLiteral("favourites"), QStringLiteral("payable"),
    QStringLiteral("prepay"),  QStringLiteral("loginCodes"), QStringLiteral("images"),
};

} // namespace

StateStore::StateStore(const QString &file, std::function<void(const QString &)> complain)
    : m_file(file)
    , m_connection(connectionName())
    , m_complain(std::move(complain))
{
    // What users did, their numbers and login codes among it, is theirs to read alone; SQLite's
    // journal files take the database file's permissions.
    if (!m_file.isEmpty() && !QFileInfo::exists(m_file)) {
        QFile created(m_file);
        if (created.open(QIODevice::WriteOnly))
            created.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_file.isEmpty() ? QStringLiteral(":memory:") : m_file);
    if (!db.open()) {
        m_complain(QStringLiteral("cannot open the state %1: %2").arg(db.databaseName(), db.lastError().text()));
        return;
    }
    m_open = true;
    // WAL with NORMAL sync: a committed change survives the process being killed, and a write
    // costs no wait for the disk.
    if (!inMemory()) {
        select(QStringLiteral("PRAGMA journal_mode=WAL"));
        run(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    m_open = createTables();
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

QString StateStore::filesFolder() const
{
    return inMemory() ? QString() : m_file + QStringLiteral(".files");
}

bool StateStore::createTables()
{
    const QStringList statements = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS records(kind TEXT NOT NULL, id TEXT NOT NULL, place INTEGER NOT "
                       "NULL, row TEXT NOT NULL, PRIMARY KEY(kind, id))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS counters(kind TEXT PRIMARY KEY, value INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS members(mobileNo TEXT PRIMARY KEY, coins INTEGER NOT NULL, "
                       "held INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS favourites(mobileNo TEXT NOT NULL, carId TEXT NOT NULL, place "
                       "INTEGER NOT NULL, PRIMARY KEY(mobileNo, carId))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS payable(orderNo TEXT PRIMARY KEY, mobileNo TEXT NOT NULL, payType "
                       "INTEGER NOT NULL, amountFen INTEGER NOT NULL, goldNum INTEGER NOT NULL, paid INTEGER NOT NULL, "
                       "paidFen INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS prepay(prepayId TEXT PRIMARY KEY, orderNo TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS loginCodes(mobileNo TEXT PRIMARY KEY, code TEXT NOT NULL, sentAt "
                       "INTEGER NOT NULL, wrongTries INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS images(name TEXT PRIMARY KEY, contentType TEXT NOT NULL)"),
    };
    for (const QString &statement : statements) {
        if (!run(statement))
            return false;
    }
    return true;
}

bool StateStore::isFresh()
{
    QSqlQuery query = select(QStringLiteral("SELECT value FROM meta WHERE key = ?"), {QStringLiteral("seeded")});
    return !query.next();
}

void StateStore::markSeeded()
{
    run(QStringLiteral("INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)"),
        {QStringLiteral("seeded"), QStringLiteral("1")});
}

void StateStore::clear()
{
    begin();
    for (const QString &table : tables)
        run(QStringLiteral("DELETE FROM ") + table); // names of its own, never outside input
    commit();
}

void StateStore::begin()
{
    if (m_open && m_depth++ == 0)
        QSqlDatabase::database(m_connection, false).transaction();
}

void StateStore::commit()
{
    if (!m_open || m_depth == 0 || --m_depth > 0)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.commit())
        m_complain(QStringLiteral("cannot keep a change of the state: %1").arg(db.lastError().text()));
}

bool StateStore::run(const QString &sql, const QVariantList &values)
{
    return select(sql, values).isActive();
}

QSqlQuery StateStore::select(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!m_open)
        return query;
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        m_complain(QStringLiteral("state: %1").arg(query.lastError().text()));
    return query;
}
