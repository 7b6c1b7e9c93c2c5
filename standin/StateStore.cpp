#include "standin/StateStore.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QStringList>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// FILE.lock beside the state file's resolved path, so that every name of the file leads to the
// same lock. What holds it is the kernel's lock on it (flock, and an open file description lock,
// which network file systems pass on to their server), kept while the store lives: it goes with
// the process however that ends, so a lock left behind is never mistaken for a live one. The
// file's text names the holder ("pid\nvelmora-standin\nhost\nboot id\n") for a second stand-in's
// message, and a lock written on another host, whose process this one cannot see, is left alone.
// The state file itself is locked too (holdFile()): a name no path leads back from (a bind mount,
// the file mounted into a container) has a FILE.lock of its own, but the same file.
class StateLock
{
public:
    explicit StateLock(QString path)
        : m_path(std::move(path))
    {
    }
    ~StateLock()
    {
        if (m_fd < 0)
            return;
        // Removed while still held: a stand-in that opened it meanwhile finds it gone and
        // takes a new one.
        ::unlink(QFile::encodeName(m_path).constData());
        ::close(m_fd);
        if (m_fileFd >= 0)
            ::close(m_fileFd);
    }
    StateLock(const StateLock &) = delete;
    StateLock &operator=(const StateLock &) = delete;

    // Empty once held; otherwise why not, after "state file FILE ".
    QString take()
    {
        const QByteArray name = QFile::encodeName(m_path);
        for (int attempt = 0; attempt < 8; ++attempt) {
            // Never through a link: a FILE.lock that points elsewhere must not be written.
            const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0 && errno == ELOOP)
                return QStringLiteral("cannot be locked: %1 is a symbolic link; delete it and start again").arg(m_path);
            if (fd < 0) {
                return QStringLiteral("cannot be locked: %1 cannot be made (%2); its folder must be writable")
                    .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
            }
            const int taken = lock(fd);
            if (taken != 0) {
                const Holder holder = readHolder(fd);
                ::close(fd);
                if (taken == EWOULDBLOCK)
                    return QStringLiteral("is in use by another velmora-standin%1").arg(holder.described());
                return QStringLiteral("cannot be locked: %1 (%2)")
                    .arg(m_path, QString::fromLocal8Bit(std::strerror(taken)));
            }
            // The holder let go and removed it as it was opened: the lock is the file now there.
            struct stat opened = {};
            struct stat named = {};
            if (::fstat(fd, &opened) != 0 || ::lstat(name.constData(), &named) != 0 || opened.st_dev != named.st_dev
                || opened.st_ino != named.st_ino) {
                ::close(fd);
                continue;
            }
            // Held now: no process here holds it. Only one on another machine may still.
            const Holder left = readHolder(fd);
            if (!left.onThisMachine()) {
                ::close(fd);
                return QStringLiteral("cannot be locked: %1 was left by process %2 on host %3, which this "
                                      "velmora-standin cannot check; if no velmora-standin on %3 uses the file, "
                                      "delete %1 and start again")
                    .arg(m_path, left.pid, left.host);
            }
            const QByteArray mine = QByteArray::number(QCoreApplication::applicationPid()) + "\nvelmora-standin\n"
                + QSysInfo::machineHostName().toUtf8() + '\n' + bootId() + '\n';
            if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, mine.constData(), size_t(mine.size()), 0) != mine.size()) {
                const QString reason = QString::fromLocal8Bit(std::strerror(errno));
                ::unlink(name.constData());
                ::close(fd);
                return QStringLiteral("cannot be locked: %1 cannot be written (%2)").arg(m_path, reason);
            }
            m_fd = fd;
            return {};
        }
        return QStringLiteral("cannot be locked: %1 keeps being replaced").arg(m_path);
    }

    // Locks the state file itself, by what it is rather than by a name of it; empty once held,
    // otherwise why not, after "state file FILE ". Called once take() holds FILE.lock.
    QString holdFile(const QString &file)
    {
        // A file this user may not write is refused by its judge anyway, which reads a copy.
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return errno == EACCES || errno == EROFS || errno == EPERM ? QString() : failed(errno);
        int error = EINVAL;
#ifdef F_OFD_SETLK
        // An open file description lock on a byte SQLite never locks: SQLite's own locks on the
        // file are of the same kind, and would conflict with one over the whole file.
        struct flock byte = {};
        byte.l_type = F_WRLCK;
        byte.l_whence = SEEK_SET;
        byte.l_start = off_t(1) << 40;
        byte.l_len = 1;
        error = ::fcntl(fd, F_OFD_SETLK, &byte) == 0 ? 0 : errno;
        if (error == EAGAIN || error == EACCES)
            error = EWOULDBLOCK;
#endif
        // A kernel without those locks: flock, which a local file system keeps apart from SQLite's.
        if (error == EINVAL)
            error = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (error != 0) {
            ::close(fd);
            return error == EWOULDBLOCK ? QStringLiteral("is in use by another velmora-standin, which reaches it by "
                                                         "another name (a bind mount, a container)")
                                        : failed(error);
        }
        m_fileFd = fd;
        return {};
    }

private:
    struct Holder
    {
        QString pid;
        QString host;
        QByteArray boot;

        // Empty or cut short (a process that ended while writing it), or written here.
        bool onThisMachine() const
        {
            return host.isEmpty() || host == QSysInfo::machineHostName() || (!boot.isEmpty() && boot == bootId());
        }
        QString described() const
        {
            if (pid.isEmpty())
                return {};
            return onThisMachine() ? QStringLiteral(" (process %1)").arg(pid)
                                   : QStringLiteral(" (process %1 on host %2)").arg(pid, host);
        }
    };

    // 0 when taken; EWOULDBLOCK when another holds it; otherwise what failed.
    static int lock(int fd)
    {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            return errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
#ifdef F_OFD_SETLK
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (::fcntl(fd, F_OFD_SETLK, &whole) != 0 && (errno == EAGAIN || errno == EACCES))
            return EWOULDBLOCK;
#endif
        return 0;
    }

    static QString failed(int error)
    {
        return QStringLiteral("cannot be locked: %1").arg(QString::fromLocal8Bit(std::strerror(error)));
    }

    static Holder readHolder(int fd)
    {
        char text[512];
        const ssize_t size = ::pread(fd, text, sizeof text, 0);
        const QList<QByteArray> lines = QByteArray(text, size > 0 ? qsizetype(size) : 0).split('\n');
        Holder holder;
        holder.pid = QString::fromUtf8(lines.value(0)).trimmed();
        holder.host = QString::fromUtf8(lines.value(2)).trimmed();
        holder.boot = lines.value(3).trimmed();
        return holder;
    }

    // This boot of this machine's kernel, whose locks every process on it sees (containers
    // included, whatever their host names).
    static QByteArray bootId()
    {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }

    QString m_path;
    int m_fd = -1;
    int m_fileFd = -1; // the state file, open for its lock alone: closed only once SQLite has let go
};

namespace {

QString connectionName()
{
    static QAtomicInteger<int> count;
    return QStringLiteral("velmora-standin-state-%1").arg(count.fetchAndAddRelaxed(1));
}

// The business's notify addresses were kept whole, naming the port of the moment: those on this
// machine naming its own notify paths become the paths alone, sent to wherever it listens now.
QStringList ownNotifyAddressesAsPaths()
{
    QStringList statements;
    for (const QString &path : {QStringLiteral("/Tarvoni/rs/mallWeiXinService/mallWeixinCallback"),
                                QStringLiteral("/Tarvoni/rs/mallAlipayService/mallAlipayCallback")}) {
        for (const QString &host :
             {QStringLiteral("127.0.0.1"), QStringLiteral("localhost"), QStringLiteral("[::1]")}) {
            const QString prefix = QStringLiteral("http://") + host + QLatin1Char(':');
            const QString start = QString::number(prefix.size() + 1);
            const QString around = QString::number(prefix.size() + path.size());
            // The prefix, a port of digits alone, the path.
            const auto own = [&](const QString &column) {
                return QStringLiteral("substr(%1, 1, %2) = '%3' AND substr(%1, -%4) = '%5' AND length(%1) > %6 AND "
                                      "substr(%1, %7, length(%1) - %6) NOT GLOB '*[^0-9]*'")
                    .arg(column, QString::number(prefix.size()), prefix, QString::number(path.size()), path, around,
                         start);
            };
            statements.append(
                QStringLiteral("UPDATE payNotices SET url = '%1' WHERE %2").arg(path, own(QStringLiteral("url"))));
            statements.append(QStringLiteral("UPDATE payPrepay SET notifyUrl = '%1' WHERE %2")
                                  .arg(path, own(QStringLiteral("notifyUrl"))));
        }
    }
    return statements;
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
        {
            // The payment services' own record (standin/payservice), apart from the business's.
            QStringLiteral("CREATE TABLE IF NOT EXISTS payOrders(orderNo TEXT PRIMARY KEY, amountFen INTEGER NOT NULL, "
                           "body TEXT NOT NULL, closed INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS payPrepay(prepayId TEXT PRIMARY KEY, orderNo TEXT NOT NULL, "
                           "amountFen INTEGER NOT NULL, body TEXT NOT NULL, notifyUrl TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS payments(tradeNo TEXT PRIMARY KEY, service TEXT NOT NULL, "
                           "orderNo TEXT NOT NULL, prepayId TEXT NOT NULL, amountFen INTEGER NOT NULL, payId TEXT "
                           "NOT NULL, paidAt INTEGER NOT NULL)"),
            QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS paymentsByPayId ON payments(payId) WHERE payId <> ''"),
            QStringLiteral("CREATE TABLE IF NOT EXISTS payNotices(tradeNo TEXT PRIMARY KEY, url TEXT NOT NULL, state "
                           "INTEGER NOT NULL, attempts INTEGER NOT NULL, nextAt INTEGER NOT NULL)"),
            // What the merchant registered with the services before they kept a record of their own.
            QStringLiteral("INSERT OR IGNORE INTO payOrders SELECT orderNo, CASE WHEN paid <> 0 THEN paidFen ELSE "
                           "amountFen END, CASE payType WHEN 0 THEN '洗车' WHEN 1 THEN '钣喷' WHEN 2 THEN '买车订金' "
                           "ELSE '订单支付' END, EXISTS(SELECT 1 FROM records WHERE kind = 'closedOrder' AND id = "
                           "payable.orderNo) FROM payable"),
            QStringLiteral(
                "INSERT OR IGNORE INTO payPrepay SELECT prepay.prepayId, prepay.orderNo, payOrders.amountFen, "
                "payOrders.body, '/Tarvoni/rs/mallWeiXinService/mallWeixinCallback' FROM prepay JOIN "
                "payOrders ON payOrders.orderNo = prepay.orderNo"),
            // A trade whose claim was granted had its money taken: unless its notice paid the order
            // or was kept to return, the services hold that money and owe its notice.
            QStringLiteral("INSERT OR IGNORE INTO payments SELECT substr(g.id, instr(g.id, '/') + 1), substr(g.id, 1, "
                           "instr(g.id, '/') - 1), json_extract(g.row, '$.orderNo'), COALESCE((SELECT prepayId FROM "
                           "prepay WHERE prepay.orderNo = json_extract(g.row, '$.orderNo') LIMIT 1), ''), "
                           "json_extract(g.row, '$.amountFen'), '', CAST(strftime('%s', 'now') AS INTEGER) * 1000 "
                           "FROM records g WHERE g.kind = 'grantedTrade' AND instr(g.id, '/') > 0 AND NOT EXISTS("
                           "SELECT 1 FROM records r WHERE r.kind = 'paymentToReturn' AND r.id = g.id) AND NOT EXISTS("
                           "SELECT 1 FROM records p JOIN payable o ON o.orderNo = p.id WHERE p.kind = 'paidTrade' AND "
                           "o.paid <> 0 AND p.id = json_extract(g.row, '$.orderNo') AND json_extract(p.row, "
                           "'$.service') || '/' || json_extract(p.row, '$.tradeNo') = g.id)"),
            QStringLiteral("INSERT OR IGNORE INTO payNotices SELECT tradeNo, CASE service WHEN 'wechat' THEN "
                           "'/Tarvoni/rs/mallWeiXinService/mallWeixinCallback' ELSE "
                           "'/Tarvoni/rs/mallAlipayService/mallAlipayCallback' END, 0, 0, paidAt FROM payments WHERE "
                           "payId = ''"),
            // A claim of an unpaid order is no longer the business's to keep: its money is above.
            QStringLiteral("DELETE FROM records WHERE kind = 'paidTrade' AND id IN (SELECT orderNo FROM payable WHERE "
                           "paid = 0)"),
        },
        ownNotifyAddressesAsPaths(),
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

// What SQLite said, or that it said nothing.
QString reason(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("SQLite gave no reason") : text;
}

// SQLite's codes for a file another connection holds.
bool isHeldElsewhere(const QSqlError &error)
{
    return error.nativeErrorCode() == QLatin1String("5") || error.nativeErrorCode() == QLatin1String("6");
}

// Whether a journal's header is whole: SQLite's magic, version and checksum. SQLite takes a
// journal whose header is not for an empty one, and writes over it, with all it held.
bool journalHeaderIsWhole(const QString &journal)
{
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(32);
    if (header.size() < 32)
        return false;
    const auto bigEndian = [&header](int at) { return qFromBigEndian<quint32>(header.constData() + at); };
    const quint32 magic = bigEndian(0);
    if ((magic & ~quint32(1)) != 0x377f0682 || bigEndian(4) != 3007000)
        return false;
    // The magic's last bit says in which byte order the checksum reads the words.
    const auto word = [&](int at) {
        return (magic & 1) ? bigEndian(at) : qFromLittleEndian<quint32>(header.constData() + at);
    };
    quint32 first = 0;
    quint32 second = 0;
    for (int at = 0; at < 24; at += 8) {
        first += word(at) + second;
        second += word(at + 4) + first;
    }
    return first == bigEndian(24) && second == bigEndian(28);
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
    // Left as it was found: what SQLite made beside it to read it goes (an empty journal and its
    // index), and so does the lock.
    for (const QString &made : std::as_const(m_madeBeside)) {
        if (made.endsWith(QLatin1String("-shm")) || QFileInfo(made).size() == 0)
            QFile::remove(made);
    }
    m_madeBeside.clear();
    m_lock.reset();
}

void StateStore::refuse(const QString &problem)
{
    fail(problem);
}

bool StateStore::openFile()
{
    // What users did, their numbers and login codes among it, is theirs to read alone. A file
    // another stand-in has just made is never cut short.
    if (!QFileInfo::exists(m_file)) {
        const int fd = ::open(QFile::encodeName(m_file).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            fail(QStringLiteral("cannot be created: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
            return false;
        }
        ::close(fd);
    }
    // One stand-in at a time: a second would count coins and orders of its own over the
    // first's. Held by what the file is, so a link or another spelling of its name is no way
    // round it; SQLite names its journal by the resolved name too.
    const QFileInfo info(m_file);
    m_path = info.canonicalFilePath();
    if (m_path.isEmpty() || !info.isFile()) {
        fail(QStringLiteral("is not a file"));
        return false;
    }
    m_lock = std::make_unique<StateLock>(m_path + QStringLiteral(".lock"));
    if (const QString refusal = m_lock->take(); !refusal.isEmpty()) {
        m_lock.reset();
        fail(refusal);
        return false;
    }
    // A second name of its own (a hard link) would be a second lock and a second journal.
    struct stat status = {};
    if (::stat(QFile::encodeName(m_path).constData(), &status) == 0 && status.st_nlink > 1) {
        fail(QStringLiteral("has %1 names (hard links): a second stand-in could hold it by another name; keep one "
                            "name (a symbolic link is fine)")
                 .arg(status.st_nlink));
        return false;
    }
    if (const QString refusal = m_lock->holdFile(m_path); !refusal.isEmpty()) {
        fail(refusal);
        return false;
    }
    int version = 0;
    if (!judgeCopy(version) || !judgeWritable())
        return false;
    // Taken now: whatever SQLite makes beside it from here and a refusal leaves goes again.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (!QFileInfo::exists(m_path + suffix))
            m_madeBeside.append(m_path + suffix);
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    db.setDatabaseName(m_path);
    // A write the file cannot take now fails now: nothing else may hold it for long.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    if (!db.open()) {
        fail(QStringLiteral("cannot be opened: %1").arg(reason(db.lastError())));
        return false;
    }
    m_open = true;
    if (!takeFile(db, version))
        return false;
    m_madeBeside.clear();
    // From now on the main file alone holds what was kept (a copy of it, a backup).
    checkpoint();
    makeOwnerOnly(m_path, false);
    makeOwnerOnly(m_path + QStringLiteral("-wal"), false);
    makeOwnerOnly(m_path + QStringLiteral("-shm"), false);
    makeOwnerOnly(filesFolder(), true);
    return true;
}

bool StateStore::judgeCopy(int &version)
{
    // A journal SQLite cannot apply is taken for none, and the next write goes over it.
    const QString journal = m_path + QStringLiteral("-wal");
    const qint64 journalSize = QFileInfo(journal).size();
    if (journalSize > 0 && !journalHeaderIsWhole(journal)) {
        fail(QStringLiteral("cannot be read whole: its journal %1 (%2 bytes) is damaged, and SQLite would drop what "
                            "it holds; the file and its journal are left as they are")
                 .arg(journal)
                 .arg(journalSize));
        return false;
    }
    // Judged on a copy: SQLite tidies what it reads even through a read-only connection (it
    // deletes a journal beside an empty file), and a refused file must stay exactly as it was.
    const QTemporaryDir copy;
    const QString judged = copy.filePath(QStringLiteral("judged.db"));
    const auto copied = [](const QString &from, const QString &to) {
        return QFile::copy(from, to) && QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    if (!copy.isValid() || !copied(m_path, judged)
        || (journalSize > 0 && !copied(journal, judged + QStringLiteral("-wal")))) {
        fail(QStringLiteral("cannot be judged: it cannot be read, or copied into the temporary folder %1")
                 .arg(QDir::tempPath()));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    db.setDatabaseName(judged);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=0"));
    if (!db.open()) {
        fail(QStringLiteral("cannot be opened: %1").arg(reason(db.lastError())));
        return false;
    }
    m_open = true;
    bool empty = false;
    const bool whole = judgeFile(version, empty);
    db.close();
    m_open = false;
    if (!whole)
        return false;
    // Without its tables, a file is new only when nothing of the user's lies beside it: a journal
    // it cannot apply, or uploads, mean what it kept is lost to SQLite, not that there was none.
    const bool uploads = !QDir(filesFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (empty && (journalSize > 0 || uploads)) {
        QStringList beside;
        if (journalSize > 0)
            beside.append(QStringLiteral("its journal %1 (%2 bytes)").arg(journal).arg(journalSize));
        if (uploads)
            beside.append(QStringLiteral("uploads in %1").arg(filesFolder()));
        fail(QStringLiteral("has none of velmora-standin's tables, yet beside it are %1: what it kept cannot be "
                            "read; all is left as it is (put back a whole copy of the file, or move them all away to "
                            "start afresh)")
                 .arg(beside.join(QStringLiteral(" and "))));
        return false;
    }
    return true;
}

bool StateStore::judgeFile(int &version, bool &empty)
{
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
            fail(QStringLiteral("cannot be read: %1").arg(reason(error)));
        return false;
    }
    const qint32 id = header.value(0).toInt();
    version = header.value(1).toInt();
    empty = id == 0 && version == 0 && header.value(2).toInt() == 0;
    header.finish();
    if (empty)
        return true;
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
    const QString verdict = check.next() ? check.value(0).toString() : reason(check.lastError());
    if (verdict != QLatin1String("ok")) {
        fail(QStringLiteral("is damaged: %1").arg(QString(verdict).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        return false;
    }
    // Its version's tables are all there: a state with one gone is no longer whole.
    for (const QString &table : tableNames(0, version)) {
        if (!exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {table}).next()) {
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
    return true;
}

bool StateStore::judgeWritable()
{
    // It writes the file, its journal beside it and the uploads' folder. A file whose mode
    // says read-only is taken at its word, even by a user who could write it anyway.
    const QString folder = QFileInfo(m_path).absolutePath();
    const auto refused = [](const QString &path, bool folderToo) -> QString {
        struct stat status = {};
        const QByteArray name = QFile::encodeName(path);
        if (::stat(name.constData(), &status) != 0)
            return {};
        const auto mode = QStringLiteral("%1").arg(status.st_mode & 07777, 4, 8, QLatin1Char('0'));
        if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return QStringLiteral("%1 is read-only (mode %2)").arg(path, mode);
        if (::access(name.constData(), folderToo ? (W_OK | X_OK) : W_OK) != 0)
            return QStringLiteral("%1 may not be written by this user (mode %2, owner %3)")
                .arg(path, mode)
                .arg(status.st_uid);
        return {};
    };
    const QList<std::pair<QString, bool>> paths = {{m_path, false},
                                                   {m_path + QStringLiteral("-wal"), false},
                                                   {m_path + QStringLiteral("-shm"), false},
                                                   {filesFolder(), true},
                                                   {folder, true}};
    for (const auto &[path, isFolder] : paths) {
        if (const QString why = refused(path, isFolder); !why.isEmpty()) {
            fail(QStringLiteral("cannot be written: %1; give its owner write permission to use it").arg(why));
            return false;
        }
    }
    return true;
}

bool StateStore::takeFile(QSqlDatabase &db, int version)
{
    const auto refuseWrite = [this](const QSqlError &error) {
        fail(isHeldElsewhere(error) ? QStringLiteral("is held by another program")
                                    : QStringLiteral("cannot be written: %1").arg(reason(error)));
        return false;
    };
    // WAL with NORMAL sync: a committed change survives the process being killed, and a write
    // costs no wait for the disk.
    QSqlQuery journal = exec(QStringLiteral("PRAGMA journal_mode=WAL"), {});
    if (!journal.next())
        return refuseWrite(journal.lastError());
    if (const QString mode = journal.value(0).toString(); mode != QLatin1String("wal")) {
        fail(QStringLiteral("cannot be written: SQLite kept it in its %1 journal mode, not the write-ahead log")
                 .arg(mode));
        return false;
    }
    journal.finish();
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"), {});
    // A write at start: a file that cannot be written is refused now rather than at the first
    // request.
    QSqlQuery taking = exec(QStringLiteral("BEGIN IMMEDIATE"), {});
    if (!taking.isActive())
        return refuseWrite(taking.lastError());
    m_depth = 1;
    migrate(version);
    run(QStringLiteral("INSERT OR REPLACE INTO meta(key, value) VALUES('startedAt', ?)"),
        {QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
    const bool seeded = exec(QStringLiteral("SELECT 1 FROM meta WHERE key = 'seeded'"), {}).next();
    if (!commit())
        return refuseWrite(db.lastError());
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

bool StateStore::checkpoint()
{
    if (inMemory() || !m_open || m_depth > 0)
        return false;
    QSqlQuery done = exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {});
    // Its first column is 1 when another connection kept it from finishing.
    return done.next() && done.value(0).toInt() == 0;
}

QString StateStore::filesFolder() const
{
    if (inMemory())
        return {};
    return (m_path.isEmpty() ? m_file : m_path) + QStringLiteral(".files");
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
