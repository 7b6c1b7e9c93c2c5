#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class StateLock;

// Where the stand-in keeps what users do: one SQLite database through Qt SQL, in a file that
// outlives the process (velmora-standin --state FILE) or in memory (the tests' server). The
// demo state reads it once at start and writes each change through, so that a request costs
// what it cost in memory and a restart, even a killed process, loses no answered request.
// Values go in as bound parameters only.
// The file is its own: marked with the stand-in's application id and its schema version,
// held exclusively for as long as the store lives (by its resolved path, whatever name it
// was given, and by the file itself, however it is reached), owner-only, and refused when it is
// not a state file of this stand-in, not readable whole, of a newer schema or not writable. A
// file is judged on a copy before anything is changed: a refused one keeps its bytes, its
// journal and its mode. One without the stand-in's tables is new only when nothing of the
// user's lies beside it (a journal, uploads).
class StateStore
{
public:
    // SQLite's application_id of a state file: "VMst".
    static constexpr qint32 applicationId = 0x564d7374;
    // The schema version a new file is created at and an older one is brought up to.
    static int schemaVersion();

    // An empty `file` keeps it in memory. `complain` hears of what fails later (the console);
    // why the file was refused is problem().
    StateStore(const QString &file, std::function<void(const QString &)> complain);
    ~StateStore();
    StateStore(const StateStore &) = delete;
    StateStore &operator=(const StateStore &) = delete;

    bool isOpen() const { return m_open; }
    // One line saying why the file is not taken; empty when it is.
    QString problem() const { return m_problem; }
    // Refuses the state after all (what was read from it does not hold): closes it.
    void refuse(const QString &problem);
    bool inMemory() const { return m_file.isEmpty(); }
    QString file() const { return m_file; }
    // The folder beside the file where uploaded files are kept; empty in memory.
    QString filesFolder() const;
    // True for a new, empty store (or one just cleared) until the demo data is written into it.
    bool isFresh() const { return m_fresh; }
    void markSeeded();
    // Everything goes: the next start seeds it afresh.
    void clear();

    // One transaction around what a request changes, so that a process killed in the middle
    // of one leaves none of it. Nested calls join the outer one. commit() of the outermost
    // keeps it all, or, when any statement in it or the commit itself failed, rolls it all
    // back and returns false: the caller then undoes what it holds in memory.
    void begin();
    bool commit();
    bool inTransaction() const { return m_depth > 0; }

    // Folds the journal into the file and empties it, so that the file alone holds what was
    // kept (a copy of it, a backup); outside a change only. False when it could not, or in memory.
    bool checkpoint();

    // Runs a statement with its values bound in order; false (and a complaint) when it fails.
    // In a transaction that has failed, nothing more runs.
    bool run(const QString &sql, const QVariantList &values = {});
    // A query to step through; inactive (and a complaint) when it fails.
    QSqlQuery select(const QString &sql, const QVariantList &values = {});

private:
    bool openFile();
    bool judgeCopy(int &version);
    // `empty`: none of its tables, nor any other.
    bool judgeFile(int &version, bool &empty);
    bool judgeWritable();
    bool takeFile(QSqlDatabase &db, int version);
    bool migrate(int from);
    QSqlQuery exec(const QString &sql, const QVariantList &values);
    void fail(const QString &problem);

    QString m_file;
    QString m_path;                    // m_file resolved: where the database, its journal, lock and uploads are
    std::unique_ptr<StateLock> m_lock; // FILE.lock and the file's own lock while the store holds it
    QStringList m_madeBeside;          // the journal and index judging may make: a refusal removes them
    QString m_connection;
    std::function<void(const QString &)> m_complain;
    QString m_problem;
    bool m_open = false;
    bool m_fresh = false;
    bool m_failed = false;  // a statement of the open transaction failed
    bool m_opening = false; // what fails while opening is said once, by problem()
    int m_depth = 0;
};
