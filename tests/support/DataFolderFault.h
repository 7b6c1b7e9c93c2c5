#pragma once

#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadOnlyFolder.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

#include <optional>
#include <utility>

// While it lives, the app's data folder is of no use to it: the disk is full (no file may grow),
// the folder is read-only, or what is in it is damaged (every file but the services settings
// and keys garbled, and a file where earlier versions kept payment notices). What was there is
// back when it ends.
class DataFolderFault
{
public:
    enum class Kind { DiskFull, ReadOnly, Damaged };
    explicit DataFolderFault(Kind kind);
    ~DataFolderFault();
    DataFolderFault(const DataFolderFault &) = delete;
    DataFolderFault &operator=(const DataFolderFault &) = delete;

    // Whether it could be brought about here (a folder read-only for its owner takes root).
    bool isSet() const;

    // Each kind with its name as a test row.
    static QList<std::pair<Kind, const char *>> kinds();
    // A test's column "fault" with a row for each kind.
    static void addRows();

    // Every file and folder under the data folder, with its contents: a payment that writes
    // nothing there leaves it as it was.
    static QMap<QString, QByteArray> contents();

private:
    std::optional<FileSizeLimit> m_full;
    std::optional<ReadOnlyFolder> m_readOnly;
    // The damaged files' contents before, by path.
    QHash<QString, QByteArray> m_before;
    bool m_damaged = false;
};

Q_DECLARE_METATYPE(DataFolderFault::Kind)
