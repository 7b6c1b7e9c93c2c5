#include "core/refdata/ReferenceDatabase.h"

#include "platform/base/Paths.h"

#include <QFile>

#include <sqlite3.h>

ReferenceDatabase::ReferenceDatabase(const QString &fileName)
    : m_fileName(fileName)
{
}

const ReferenceDatabase &ReferenceDatabase::cars()
{
    static const ReferenceDatabase db(QStringLiteral("cars.db"));
    return db;
}

bool ReferenceDatabase::query(const char *statement, const QStringList &arguments,
                              const std::function<void(const Row &)> &row) const
{
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(Paths::resourcePath(m_fileName));
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt *stmt = nullptr;
    bool ok = sqlite3_prepare_v2(db, statement, -1, &stmt, nullptr) == SQLITE_OK
              && sqlite3_bind_parameter_count(stmt) == arguments.size();
    for (int i = 0; ok && i < arguments.size(); ++i) {
        const QByteArray value = arguments.at(i).toUtf8();
        ok = sqlite3_bind_text(stmt, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    while (ok) {
        const int step = sqlite3_step(stmt);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW) {
            ok = false;
            break;
        }
        Row values;
        const int columns = sqlite3_column_count(stmt);
        for (int c = 0; c < columns; ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            if (text)
                values.append(QString::fromUtf8(text, sqlite3_column_bytes(stmt, c)));
            else
                values.append(std::nullopt);
        }
        row(values);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}
