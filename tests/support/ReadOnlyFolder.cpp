/*
 * Makes a folder unwritable for a test. The constructor removes every write bit. As root, it also
 * gives the folder to nobody and clears, from this thread's effective capabilities, the ones that
 * let root pass over permissions and ownership. The destructor puts the saved effective set back
 * before giving the folder back to its owner, and isSet() checks whether the effect holds.
 */
#include "tests/support/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// All four bits lie in the first 32 capabilities, so they are cleared from data[0] only.
constexpr unsigned rootsRights =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER) | (1u << CAP_CHOWN);
constexpr uid_t nobody = 65534;

bool capabilities(__user_cap_data_struct (&data)[2], bool set)
{
    // A pid of 0 in the header makes capget and capset act on the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &folder)
    : m_folder(folder)
{
    const QFileInfo info(folder);
    m_owner = info.ownerId();
    m_group = info.groupId();
    QFile::setPermissions(folder, readOnly);
    __user_cap_data_struct data[2]{};
    // A non-root run, or a failed capget, keeps only the permission change; m_givenAway stays
    // false, so the destructor leaves capabilities and ownership alone.
    if (geteuid() != 0 || !capabilities(data, false))
        return;
    // The chown runs before the capabilities are dropped, while CAP_CHOWN still takes effect.
    m_givenAway = ::chown(QFile::encodeName(folder).constData(), nobody, nobody) == 0;
    m_effective = data[0].effective;
    data[0].effective &= ~rootsRights;
    capabilities(data, true);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    __user_cap_data_struct data[2]{};
    // The effective set comes back first, because the chown back to the owner needs CAP_CHOWN.
    if (m_givenAway && capabilities(data, false)) {
        data[0].effective = m_effective;
        capabilities(data, true);
        ::chown(QFile::encodeName(m_folder).constData(), m_owner, m_group);
    }
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool ReadOnlyFolder::isSet() const
{
    QFile probe(QDir(m_folder).filePath(QStringLiteral("probe")));
    // Being able to create a file, or to add write permission back, each proves the folder is not
    // read-only; in the second case read-only is applied again.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        return false;
    }
    if (QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        QFile::setPermissions(m_folder, readOnly);
        return false;
    }
    return true;
}
