/*
 * Keeps the login fields and push ids in the shared user defaults, and the SMS code in the secret
 * store, reading them back on every call. String fields go through saveString and storedString,
 * which treat a null string and an absent key as the same thing in both directions. The login flag
 * is written as a bool directly, and every write to the defaults is synchronized at once.
 */
#include "core/login/Config.h"

#include "platform/base/SecretStore.h"
#include "platform/base/UserDefaults.h"

namespace {

const QString userNoKey = QStringLiteral("userNo");
const QString pinCodeKey = QStringLiteral("pinCode");
const QString loginStateKey = QStringLiteral("kUserLoginState");
const QString pushChannelIdKey = QStringLiteral("pushChannelId");
const QString pushUserIdKey = QStringLiteral("pushUserId");

// A null value removes the key, while an empty but non-null value is stored as an empty string.
void saveString(const QString &key, const QString &value)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (value.isNull())
        defaults.removeObjectForKey(key);
    else
        defaults.setObject(value, key);
    defaults.synchronize();
}

QString storedString(const QString &key)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // The contains check makes an absent key come back as a null string, so callers such as the
    // login screen can tell it from a stored empty one.
    return defaults.contains(key) ? defaults.stringForKey(key) : QString();
}

} // namespace

void Config::saveUserNo(const QString &userNo)
{
    saveString(userNoKey, userNo);
}

QString Config::getUserNo()
{
    return storedString(userNoKey);
}

void Config::saveUserPinCode(const QString &pinCode)
{
    SecretStore::write(pinCodeKey, pinCode);
}

void Config::saveUserPinCode(const QString &pinCode, std::function<void()> done)
{
    SecretStore::writeLater(pinCodeKey, pinCode, std::move(done));
}

QString Config::getUserPinCode()
{
    return SecretStore::read(pinCodeKey);
}

void Config::saveUserLoinState(bool loggedIn)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(loggedIn, loginStateKey);
    defaults.synchronize();
}

bool Config::getUserLoginState()
{
    return UserDefaults::standardUserDefaults().boolForKey(loginStateKey);
}

void Config::savePushChannelId(const QString &channelId)
{
    saveString(pushChannelIdKey, channelId);
}

QString Config::getPushChannelId()
{
    return storedString(pushChannelIdKey);
}

void Config::savePushUserId(const QString &userId)
{
    saveString(pushUserIdKey, userId);
}

QString Config::getPushUserId()
{
    return storedString(pushUserIdKey);
}
