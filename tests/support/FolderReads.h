#pragma once

#include <QString>

// The openings of a folder and of the files in it (listing it, reading a file), by any process,
// as the kernel reports them (inotify): a look at the folder's own details (stat) is none.
//
//     FolderReads reads(album);
//     ...
//     QCOMPARE(reads.count(), 0);
class FolderReads
{
public:
    // A folder of `files` empty pictures (IMG_1.jpg …), made unless it is there.
    static bool makeAlbum(const QString &folder, int files);

    explicit FolderReads(const QString &folder);
    ~FolderReads();
    FolderReads(const FolderReads &) = delete;
    FolderReads &operator=(const FolderReads &) = delete;

    bool isWatching() const { return m_watch >= 0; }
    // The openings reported since the watch began.
    int count();

private:
    int m_fd = -1;
    int m_watch = -1;
    int m_count = 0;
};
