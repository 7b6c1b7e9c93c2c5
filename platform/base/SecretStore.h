#pragma once

#include <QString>

// Small secrets, kept out of the plain settings file: in the desktop's secret service
// (through QtKeychain) where one runs, otherwise in a file in the data folder that only
// this user may read. VELMORA_SECRET_STORE=file or =keychain fixes the choice; the tests
// use the file. Nothing here is ever logged.
class SecretStore
{
public:
    enum class Backend { Keychain, File };

    // Null when nothing is stored under `key`.
    static QString read(const QString &key);
    // A null value removes the key.
    static void write(const QString &key, const QString &value);
    static void remove(const QString &key);

    // Chosen once per process, on first use.
    static Backend backend();
    // The file that holds the secrets when there is no secret service.
    static QString filePath();
};
