#pragma once

#include <QString>

#include <functional>

// The login state and the push ids, read from the user defaults on every call: nothing
// is kept in memory. The SMS code of the last login is a credential (it is sent again
// to take a car off sale), so it lives in the secret store rather than the settings
// file. String getters return a null string when nothing is stored; saving a null
// string removes the key.
class Config
{
public:
    static void saveUserNo(const QString &userNo);
    static QString getUserNo();
    static void saveUserPinCode(const QString &pinCode);
    // Saves without waiting for the secret service; `done` runs once the code is kept.
    static void saveUserPinCode(const QString &pinCode, std::function<void()> done);
    static QString getUserPinCode();
    static void saveUserLoinState(bool loggedIn);
    static bool getUserLoginState();
    static void savePushChannelId(const QString &channelId);
    static QString getPushChannelId();
    static void savePushUserId(const QString &userId);
    static QString getPushUserId();
};
