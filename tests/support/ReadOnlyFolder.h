#pragma once

#include <QString>

#include <sys/types.h>

// While it lives, `folder` is read-only for this thread, as a folder of another user's or on a
// read-only disk is: the app, its owner, would make one that is merely without write permission
// writable again. Run as root, the folder is given to another user and root's rights to pass over
// permissions and ownership are set aside on this thread (they are a thread's own), then all is
// given back. Elsewhere it cannot be done (isSet() says so).
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // Whether neither writing there nor making it writable works now.
    bool isSet() const;

private:
    QString m_folder;
    uid_t m_owner = 0;
    gid_t m_group = 0;
    bool m_givenAway = false;
    unsigned m_effective = 0;
};
