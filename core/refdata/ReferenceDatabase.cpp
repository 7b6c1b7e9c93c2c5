#include "core/refdata/ReferenceDatabase.h"

#include "platform/base/Paths.h"

#include <QHash>
#include <QUrl>

#include <sqlite3.h>

// An open database file and the statements prepared on it, kept for reuse.
class ReferenceDatabase::Connection
{
public:
    Connection(const QString &path, sqlite3 *db)
        : path(path)
        , m_db(db)
    {
    }
    ~Connection()
    {
        for (sqlite3_stmt *stmt : std::as_const(m_statements))
            sqlite3_finalize(stmt);
        sqlite3_close(m_db);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    static std::shared_ptr<Connection> open(const QString &path)
    {
        // The shipped files never change while the app runs: "immutable" spares every
        // query the file locks and change checks.
        QUrl uri = QUrl::fromLocalFile(path);
        uri.setQuery(QStringLiteral("immutable=1"));
        sqlite3 *db = nullptr;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        if (sqlite3_open_v2(uri.toEncoded().constData(), &db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return nullptr;
        }
        // Pages are read straight from the mapped file rather than copied into a cache.
        sqlite3_exec(db, "PRAGMA mmap_size = 16777216", nullptr, nullptr, nullptr);
        return std::make_shared<Connection>(path, db);
    }

    // A prepared statement, taken out of the cache while it runs: a query made from a
    // row callback gets a statement of its own.
    sqlite3_stmt *take(const char *statement)
    {
        if (sqlite3_stmt *stmt = m_statements.take(QByteArray(statement)))
            return stmt;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v3(m_db, statement, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return nullptr;
        }
        return stmt;
    }

    void giveBack(const char *statement, sqlite3_stmt *stmt)
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        const QByteArray key(statement);
        if (m_statements.contains(key))
            sqlite3_finalize(stmt);
        else
            m_statements.insert(key, stmt);
    }

    const QString path;

private:
    sqlite3 *m_db;
    QHash<QByteArray, sqlite3_stmt *> m_statements;
};

ReferenceDatabase::ReferenceDatabase(const QString &fileName)
    : m_fileName(fileName)
{
}

ReferenceDatabase::~ReferenceDatabase() = default;

const ReferenceDatabase &ReferenceDatabase::cars()
{
    static const ReferenceDatabase db(QStringLiteral("cars.db"));
    return db;
}

bool ReferenceDatabase::query(const char *statement, const QStringList &arguments,
                              const std::function<void(const Row &)> &row) const
{
    QMutexLocker lock(&m_mutex);
    const QString path = Paths::resourcePath(m_fileName);
    if (!m_connection || m_connection->path != path)
        m_connection = Connection::open(path);
    // Held here too, so that a query from a row callback that opens the file anew
    // leaves this one's statement valid.
    const std::shared_ptr<Connection> connection = m_connection;
    if (!connection)
        return false;
    sqlite3_stmt *stmt = connection->take(statement);
    if (!stmt)
        return false;
    bool ok = sqlite3_bind_parameter_count(stmt) == arguments.size();
    for (int i = 0; ok && i < arguments.size(); ++i) {
        const QByteArray value = arguments.at(i).toUtf8();
        ok = sqlite3_bind_text(stmt, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    const int columns = sqlite3_column_count(stmt);
    Row values; // one list for every row: the callback copies what it keeps
    values.reserve(columns);
    while (ok) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW) {
            ok = false;
            break;
        }
        values.clear();
        for (int c = 0; c < columns; ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            if (text)
                values.append(QString::fromUtf8(text, sqlite3_column_bytes(stmt, c)));
            else
                values.append(std::nullopt);
        }
        row(values);
    }
    connection->giveBack(statement, stmt);
    return ok;
}
