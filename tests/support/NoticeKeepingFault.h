#pragma once

#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadOnlyFolder.h"

#include <optional>

// While it lives, no payment notice can be kept in the data folder: the disk is full (room for
// the lock beside a notice, none for the notice itself), or the notices' folder is read-only.
class NoticeKeepingFault
{
public:
    enum class Kind { DiskFull, ReadOnlyFolder };
    explicit NoticeKeepingFault(Kind kind);

    // Whether it could be brought about here (a folder read-only for its owner takes root).
    bool isSet() const;

private:
    std::optional<FileSizeLimit> m_full;
    std::optional<ReadOnlyFolder> m_readOnly;
};
