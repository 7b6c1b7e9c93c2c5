/*
 * Brings about one of three faults in the app's data folder and undoes it on destruction. The
 * disk-full and read-only faults are held by a FileSizeLimit or a ReadOnlyFolder, and each ends
 * when that member is destroyed. Damage is done here: the bytes of each top-level file are saved
 * in m_before, random bytes are written over them, and a random file is put at the payment notice
 * handover path, and the destructor reverses all of it. contents and the row helpers are static
 * and need no fault object.
 */
#include "tests/support/DataFolderFault.h"

#include "platform/base/PaymentNoticeHandover.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Three hundred random bytes, drawn afresh for each file.
QByteArray garbage()
{
    QByteArray bytes(300, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

bool overwrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened, was emptied and took every byte.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

DataFolderFault::DataFolderFault(Kind kind)
{
    switch (kind) {
    case Kind::DiskFull:
        // A limit of zero bytes, so no file this process writes may grow at all.
        m_full.emplace(0);
        return;
    case Kind::ReadOnly:
        m_readOnly.emplace(TestSupport::dataDirectory());
        return;
    case Kind::Damaged: {
        const QDir folder(TestSupport::dataDirectory());
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
            // Files ending in ini or pem are neither saved nor garbled.
            if (file.suffix() == u"ini" || file.suffix() == u"pem")
                continue;
            QFile in(file.filePath());
            if (in.open(QIODevice::ReadOnly))
                m_before.insert(file.filePath(), in.readAll());
        }
        // Counts as damaged only if nothing is at the handover path yet, so the file put there is
        // a new one.
        m_damaged = !QFileInfo::exists(PaymentNoticeHandover::folder());
        for (const QString &path : m_before.keys())
            m_damaged = overwrite(path, garbage()) && m_damaged;
        m_damaged = overwrite(PaymentNoticeHandover::folder(), garbage()) && m_damaged;
        return;
    }
    }
}

DataFolderFault::~DataFolderFault()
{
    if (!m_before.isEmpty() || m_damaged) {
        // The garbage file at the handover path goes first, then each saved file gets its bytes
        // back.
        QFile::remove(PaymentNoticeHandover::folder());
        for (auto file = m_before.cbegin(); file != m_before.cend(); ++file)
            overwrite(file.key(), file.value());
    }
}

bool DataFolderFault::isSet() const
{
    if (m_full)
        return m_full->isSet();
    if (m_readOnly)
        return m_readOnly->isSet();
    return m_damaged;
}

QMap<QString, QByteArray> DataFolderFault::contents()
{
    QMap<QString, QByteArray> files;
    QDirIterator it(TestSupport::dataDirectory(), QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}

QList<std::pair<DataFolderFault::Kind, const char *>> DataFolderFault::kinds()
{
    return {{Kind::DiskFull, "full disk"}, {Kind::ReadOnly, "read-only"}, {Kind::Damaged, "damaged"}};
}

void DataFolderFault::addRows()
{
    QTest::addColumn<Kind>("fault");
    for (const auto &[kind, name] : kinds())
        QTest::newRow(name) << kind;
}
