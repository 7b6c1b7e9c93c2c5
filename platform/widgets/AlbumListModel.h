#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <memory>

class QThread;

// The album's list: the folders and the pictures of one folder, folders first, each in the
// order a person reads numbers ("IMG_2.jpg" before "IMG_10.jpg"), with one icon for every
// folder and one for every picture. A worker thread lists and sorts the folder; its rows then
// join the list a few milliseconds' worth per turn of the event loop, so that a folder of many
// thousands of pictures fills as the user watches and never holds a tap for longer than a frame.
class AlbumListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // Files are listed when their name matches one of `nameFilters` ("*.jpg"), folders always.
    explicit AlbumListModel(QStringList nameFilters, QObject *parent = nullptr);
    ~AlbumListModel() override;

    // Lists the folder at `path`; an empty path lists nothing and reads nothing. The folder
    // already shown is listed again, its rows kept until the new listing differs from them.
    void setDirectory(const QString &path);
    QString directory() const { return m_directory; }
    bool isDir(int row) const { return row < m_dirs; }
    QString fileName(int row) const { return m_names.value(row); }
    QString filePath(int row) const;
    // Whether the folder's latest listing is in the list whole.
    bool isComplete() const { return m_complete; }
    // False once the folder is found missing or unreadable.
    bool isReadable() const { return m_readable; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

signals:
    // The folder's latest listing is in the list whole (or the folder could not be read).
    void completed();

private:
    struct Listing;
    void list(const QString &path, const QStringList &shown);
    void receive(int generation, const Listing &listing);
    void insertPiece();
    void setComplete();

    const QStringList m_nameFilters;
    const QIcon m_folderIcon;
    const QIcon m_pictureIcon;
    QString m_directory;
    // The folder's listing, folders first; the first m_rows of it are in the list.
    QStringList m_names;
    int m_dirs = 0;
    int m_rows = 0;
    bool m_complete = true;
    bool m_readable = true;
    // A listing has been asked for and not yet received.
    bool m_listing = false;
    QTimer m_feed;
    // One thread lists every folder in turn; a newer request ends an older listing early.
    QThread *m_thread = nullptr;
    QObject *m_lister = nullptr;
    std::shared_ptr<std::atomic<int>> m_generation = std::make_shared<std::atomic<int>>(0);
};
