/*
 * Wraps one INI QSettings file in the data directory behind a lazily created process-wide
 * instance, and every accessor forwards to it. resetStandardUserDefaults destroys that instance,
 * so the next standardUserDefaults opens the file afresh, possibly under a new data directory.
 * References taken before a reset must not be used after it.
 */
#include "platform/base/UserDefaults.h"

#include "platform/base/Paths.h"

#include <QDir>
#include <QSettings>

namespace {
std::unique_ptr<UserDefaults> &sharedDefaults()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}
} // namespace

UserDefaults::UserDefaults()
{
    // It holds the user's number: the user's alone before anything is written into it.
    const QString file = QDir(Paths::dataDirectory()).filePath(QStringLiteral("UserDefaults.ini"));
    Paths::makePrivateFile(file);
    m_settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
}

UserDefaults &UserDefaults::standardUserDefaults()
{
    auto &instance = sharedDefaults();
    if (!instance)
        instance.reset(new UserDefaults);
    return *instance;
}

void UserDefaults::resetStandardUserDefaults()
{
    sharedDefaults().reset();
}

QVariant UserDefaults::objectForKey(const QString &key) const
{
    return m_settings->value(key);
}

QString UserDefaults::stringForKey(const QString &key) const
{
    return m_settings->value(key).toString();
}

bool UserDefaults::boolForKey(const QString &key) const
{
    // An absent key reads as false.
    return m_settings->value(key, false).toBool();
}

void UserDefaults::setObject(const QVariant &value, const QString &key)
{
    // An invalid or null variant removes the key instead of storing it. Afterwards objectForKey
    // returns an invalid QVariant and contains is false.
    if (!value.isValid() || value.isNull())
        m_settings->remove(key);
    else
        m_settings->setValue(key, value);
}

void UserDefaults::setBool(bool value, const QString &key)
{
    m_settings->setValue(key, value);
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    m_settings->remove(key);
}

bool UserDefaults::contains(const QString &key) const
{
    return m_settings->contains(key);
}

void UserDefaults::synchronize()
{
    m_settings->sync();
}

QString UserDefaults::filePath() const
{
    return m_settings->fileName();
}
