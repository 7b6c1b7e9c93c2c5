#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>

// Where the stand-in keeps what users do: one SQLite database through Qt SQL, in a file that
// outlives the process (velmora-standin --state FILE) or in memory (the tests' server). The
// demo state reads it once at start and writes each change through, so that a request costs
// what it cost in memory and a restart, even a killed process, loses no answered request.
// Values go in as bound parameters only.
class StateStore
{
public:
    // An empty `file` keeps it in memory. `complain` hears of what fails (the console).
    StateStore(const QString &file, std::function<void(const QString &)> complain);
    ~StateStore();
    StateStore(const StateStore &) = delete;
    StateStore &operator=(const StateStore &) = delete;

    bool isOpen() const { return m_open; }
    bool inMemory() const { return m_file.isEmpty(); }
    // The folder beside the file where uploaded files are kept; empty in memory.
    QString filesFolder() const;
    // True until the demo data has been written into it once.
    bool isFresh();
    void markSeeded();
    // Everything goes: the next start seeds it afresh.
    void clear();

    // One transaction around what a request changes, so that a process killed in the middle
    // of one leaves none of it. Nested calls join the outer one.
    void begin();
    void commit();

    // Runs a statement with its values bound in order; false (and a complaint) when it fails.
    bool run(const QString &sql, const QVariantList &values = {});
    // A query to step through; inactive (and a complaint) when it fails.
    QSqlQuery select(const QString &sql, const QVariantList &values = {});

private:
    bool createTables();

    QString m_file;
    QString m_connection;
    std::function<void(const QString &)> m_complain;
    bool m_open = false;
    int m_depth = 0;
};
