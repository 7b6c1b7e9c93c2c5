#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// Small persistent key/value store, one settings file in the data directory.
class UserDefaults
{
public:
    static UserDefaults &standardUserDefaults();

    QVariant objectForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;
    void setObject(const QVariant &value, const QString &key);
    void setBool(bool value, const QString &key);
    void removeObjectForKey(const QString &key);
    bool contains(const QString &key) const;
    void synchronize();

    // Where the values live; tests read the file back.
    QString filePath() const;
    // Drops the open file so the next use follows a changed data directory.
    static void resetStandardUserDefaults();

private:
    UserDefaults();
    std::unique_ptr<QSettings> m_settings;
};
