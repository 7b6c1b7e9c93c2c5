#include "platform/widgets/AlbumListModel.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileIconProvider>
#include <QThread>

#include <algorithm>

namespace {

// Rows join the list in pieces of this many, as many pieces a turn as fit in the budget: the
// list's layout after each turn walks every row, so a turn is kept well under a frame.
constexpr int pieceRows = 250;
constexpr int maxRowsPerTurn = 1000;
constexpr qint64 turnBudgetNs = 4'000'000;
// How often the listing looks whether a newer request has made it pointless.
constexpr int entriesPerCheck = 256;

QIcon pictureIcon()
{
    return QIcon::fromTheme(QStringLiteral("image-x-generic"),
                            QFileIconProvider().icon(QAbstractFileIconProvider::File));
}

} // namespace

struct AlbumListModel::Listing
{
    QStringList names;
    int dirs = 0;
    bool readable = true;
    // The same as the rows shown when it was asked for.
    bool unchanged = false;
};

AlbumListModel::AlbumListModel(QStringList nameFilters, QObject *parent)
    : QAbstractListModel(parent)
    , m_nameFilters(std::move(nameFilters))
    , m_folderIcon(QFileIconProvider().icon(QAbstractFileIconProvider::Folder))
    , m_pictureIcon(pictureIcon())
{
    m_feed.setInterval(0);
    connect(&m_feed, &QTimer::timeout, this, &AlbumListModel::insertPiece);
}

AlbumListModel::~AlbumListModel()
{
    if (!m_thread)
        return;
    // Ends a listing under way at its next check; nothing it would hand over arrives after this.
    ++*m_generation;
    m_thread->quit();
    m_thread->wait();
    delete m_lister;
}

QString AlbumListModel::filePath(int row) const
{
    return row < m_rows ? QDir(m_directory).filePath(m_names.at(row)) : QString();
}

int AlbumListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant AlbumListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_names.at(index.row());
    case Qt::DecorationRole:
        return isDir(index.row()) ? m_folderIcon : m_pictureIcon;
    default:
        return {};
    }
}

void AlbumListModel::setDirectory(const QString &path)
{
    const QString directory = path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
    ++*m_generation;
    if (directory != m_directory || directory.isEmpty()) {
        m_feed.stop();
        beginResetModel();
        m_directory = directory;
        m_names.clear();
        m_dirs = 0;
        m_rows = 0;
        m_readable = true;
        endResetModel();
    }
    m_complete = false;
    m_listing = false;
    if (directory.isEmpty()) {
        setComplete();
        return;
    }
    list(directory, m_names);
}

void AlbumListModel::list(const QString &path, const QStringList &shown)
{
    if (!m_thread) {
        m_thread = new QThread(this);
        m_thread->setObjectName(QStringLiteral("AlbumLister"));
        m_lister = new QObject;
        m_lister->moveToThread(m_thread);
        m_thread->start();
    }
    const int generation = *m_generation;
    m_listing = true;
    QMetaObject::invokeMethod(
        m_lister, [this, path, shown, generation, current = m_generation, filters = m_nameFilters] {
            const auto outdated = [&] { return current->load() != generation; };
            Listing listing;
            const QFileInfo folder(path);
            listing.readable = folder.isDir() && folder.isReadable();
            QStringList files;
            if (listing.readable) {
                // Names only, as the directory hands them out: no file is opened, and nothing
                // but a folder is looked at more closely.
                QDirIterator entries(path, filters, QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
                int seen = 0;
                while (entries.hasNext()) {
                    if (++seen % entriesPerCheck == 0 && outdated())
                        return;
                    const QFileInfo entry = entries.nextFileInfo();
                    (entry.isDir() ? listing.names : files).append(entry.fileName());
                }
                // As the user's file dialogs sort: folders first, then by name, its numbers by
                // value. In the app's language: in the C locale, all some machines have, a
                // collator compares codes alone.
                QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
                collator.setNumericMode(true);
                collator.setCaseSensitivity(Qt::CaseInsensitive);
                std::sort(listing.names.begin(), listing.names.end(), collator);
                if (outdated())
                    return;
                std::sort(files.begin(), files.end(), collator);
                listing.dirs = int(listing.names.size());
                listing.names.append(files);
            }
            listing.unchanged = listing.names == shown;
            QMetaObject::invokeMethod(
                this, [this, generation, listing] { receive(generation, listing); }, Qt::QueuedConnection);
        });
}

void AlbumListModel::receive(int generation, const Listing &listing)
{
    if (generation != *m_generation)
        return;
    m_listing = false;
    m_readable = listing.readable;
    if (!listing.unchanged || listing.dirs != m_dirs) {
        m_feed.stop();
        beginResetModel();
        m_names = listing.names;
        m_dirs = listing.dirs;
        m_rows = 0;
        endResetModel();
    }
    if (m_rows < m_names.size()) {
        if (!m_feed.isActive())
            m_feed.start();
    } else {
        setComplete();
    }
}

void AlbumListModel::insertPiece()
{
    QElapsedTimer clock;
    clock.start();
    const int last = std::min(int(m_names.size()), m_rows + maxRowsPerTurn);
    while (m_rows < last && clock.nsecsElapsed() < turnBudgetNs) {
        const int end = std::min(last, m_rows + pieceRows);
        beginInsertRows({}, m_rows, end - 1);
        m_rows = end;
        endInsertRows();
    }
    if (m_rows == m_names.size()) {
        m_feed.stop();
        if (!m_listing)
            setComplete();
    }
}

void AlbumListModel::setComplete()
{
    m_complete = true;
    emit completed();
}
