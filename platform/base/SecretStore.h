#pragma once

#include <QString>

#include <functional>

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
    // Like write, but never waits for the secret service: `done` runs on the main thread
    // once the value is kept, always after this call has returned, and even when the
    // service does not answer (the value then goes to the file). Callers that need the
    // screen that asked check it in `done` themselves.
    static void writeLater(const QString &key, const QString &value, std::function<void()> done);

    // Tests hold back a writeLater: while a gate is set, each one hands the gate a `release`
    // that keeps the value and runs `done`. An empty gate restores the normal way.
    using WriteGate = std::function<void(std::function<void()> release)>;
    static void setWriteGate(WriteGate gate);

    // Chosen once per process, on first use.
    static Backend backend();
    // The file that holds the secrets when there is no secret service.
    static QString filePath();
};
