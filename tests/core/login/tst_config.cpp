/*
 * Tests the login settings store. Plain values are written to the user-defaults file under fixed
 * keys, and the PIN code goes to a separate secrets file. The secrets file, the data folder, the
 * documents folder and the settings file must all be closed to group and others. Before each case
 * both files are deleted and the cached defaults dropped, so nothing carries over between cases.
 * Some cases reset the defaults again partway through to check that what was saved was already on
 * disk, as a new process would read it.
 */
#include "core/login/Config.h"
#include "platform/base/Paths.h"
#include "platform/base/SecretStore.h"
#include "platform/base/UserDefaults.h"
#include "tests/support/TestSupport.h"

#include <QFile>

using namespace Qt::StringLiterals;

class ConfigTest : public QObject
{
    Q_OBJECT

private:
    static QByteArray settingsFile()
    {
        QFile file(UserDefaults::standardUserDefaults().filePath());
        // Returns the raw bytes of the settings file, or an empty array if it cannot be opened, so
        // tests can search it for plain strings.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void forgetEverything()
    {
        QFile::remove(UserDefaults::standardUserDefaults().filePath());
        QFile::remove(SecretStore::filePath());
        // Without this reset the shared defaults object would keep serving the deleted values from
        // memory.
        UserDefaults::resetStandardUserDefaults();
    }

private slots:
    void init() { forgetEverything(); }

    void freshInstallHasNoLogin()
    {
        QVERIFY(!Config::getUserLoginState());
        // Values never saved read back as null, not merely empty.
        QVERIFY(Config::getUserNo().isNull());
        QVERIFY(Config::getUserPinCode().isNull());
        QVERIFY(Config::getPushChannelId().isNull());
        QVERIFY(Config::getPushUserId().isNull());
    }

    void signingOutKeepsTheNumberAndCode()
    {
        Config::saveUserPinCode(u"482913"_s);
        Config::saveUserNo(u"13812345678"_s);
        Config::saveUserLoinState(true);
        QVERIFY(Config::getUserLoginState());

        Config::saveUserLoinState(false);
        // Every value was synchronised at once: a new process reads the same.
        UserDefaults::resetStandardUserDefaults();
        QVERIFY(!Config::getUserLoginState());
        QCOMPARE(Config::getUserNo(), u"13812345678"_s);
        QCOMPARE(Config::getUserPinCode(), u"482913"_s);
    }

    void savingNullRemovesTheKey()
    {
        Config::saveUserNo(u"13812345678"_s);
        Config::savePushChannelId(u"c1"_s);
        Config::saveUserPinCode(u"482913"_s);
        Config::saveUserNo(QString());
        Config::savePushChannelId(QString());
        Config::saveUserPinCode(QString());
        // The PIN code is kept in the secrets file, so only its getter is checked below.
        QVERIFY(!UserDefaults::standardUserDefaults().contains(u"userNo"_s));
        QVERIFY(!UserDefaults::standardUserDefaults().contains(u"pushChannelId"_s));
        QVERIFY(Config::getUserNo().isNull());
        QVERIFY(Config::getPushChannelId().isNull());
        QVERIFY(Config::getUserPinCode().isNull());
    }

    void valuesLiveUnderTheirKeys()
    {
        Config::saveUserNo(u"13812345678"_s);
        Config::saveUserLoinState(true);
        Config::savePushChannelId(u"4650123456789012345"_s);
        Config::savePushUserId(u"712345678901234567"_s);
        const UserDefaults &defaults = UserDefaults::standardUserDefaults();
        QCOMPARE(defaults.stringForKey(u"userNo"_s), u"13812345678"_s);
        // The login state is stored under kUserLoginState, unlike the other keys.
        QVERIFY(defaults.boolForKey(u"kUserLoginState"_s));
        QCOMPARE(defaults.stringForKey(u"pushChannelId"_s), u"4650123456789012345"_s);
        QCOMPARE(defaults.stringForKey(u"pushUserId"_s), u"712345678901234567"_s);
    }

    void theCodeStaysOutOfTheSettingsFile()
    {
        // The file backend is required here because the checks below read that file's bytes and
        // permissions.
        QCOMPARE(SecretStore::backend(), SecretStore::Backend::File);
        Config::saveUserNo(u"13812345678"_s);
        Config::saveUserPinCode(u"482913"_s);
        const QByteArray settings = settingsFile();
        QVERIFY(settings.contains("13812345678"));
        QVERIFY(!settings.contains("482913"));
        // Neither the value nor the key name reaches the settings file.
        QVERIFY(!settings.contains("pinCode"));

        QFile secrets(SecretStore::filePath());
        QVERIFY(secrets.exists());
        // With the current user's read and write bits masked off, only owner read and write may
        // remain, so group and others have no access.
        QCOMPARE(secrets.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void secretsFileIsOwnerOnlyEvenWhenItWasNot()
    {
        Config::saveUserPinCode(u"111111"_s);
        // Opens the file to group and others by hand, as another program could.
        QFile::setPermissions(SecretStore::filePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                  | QFileDevice::ReadGroup);
        // Saving again must take those extra bits away.
        Config::saveUserPinCode(u"222222"_s);
        const QFileDevice::Permissions others =
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        QCOMPARE(QFile(SecretStore::filePath()).permissions() & others, QFileDevice::Permissions());
        QCOMPARE(Config::getUserPinCode(), u"222222"_s);
    }

    // The data folder and the settings in it (they hold the user's number) are the user's alone,
    // also when an earlier version left them readable by others.
    void theDataFolderAndSettingsAreTheUsersAlone_data()
    {
        QTest::addColumn<bool>("leftOpen");
        QTest::newRow("fresh install") << false;
        QTest::newRow("left open before") << true;
    }

    void theDataFolderAndSettingsAreTheUsersAlone()
    {
        QFETCH(bool, leftOpen);
        // Owner read and write plus read for group and others.
        const QFileDevice::Permissions open =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        const QString folder = Paths::dataDirectory();
        const QString settings = UserDefaults::standardUserDefaults().filePath();
        // A first save creates the folder and settings file, which are then opened to others by
        // hand, folders with execute bits so they can be entered.
        if (leftOpen) {
            Config::saveUserNo(u"13800000000"_s);
            UserDefaults::resetStandardUserDefaults();
            QVERIFY(QFile::setPermissions(settings, open));
            QVERIFY(QFile::setPermissions(
                folder, open | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
        }
        Config::saveUserNo(u"13812345678"_s);
        // The reset makes the check below read the number back from the file rather than from
        // memory.
        UserDefaults::resetStandardUserDefaults();
        QCOMPARE(Config::getUserNo(), u"13812345678"_s);
        QCOMPARE(QFile::permissions(Paths::dataDirectory()) & others, QFileDevice::Permissions());
        // The folder keeps its owner execute bit; without it the owner could not open files
        // inside.
        QVERIFY(QFile::permissions(folder) & QFileDevice::ExeOwner);
        QCOMPARE(QFile::permissions(settings) & others, QFileDevice::Permissions());
        // The documents folder is held to the same rule, though nothing in this case writes there.
        QCOMPARE(QFile::permissions(Paths::documentsDirectory()) & others, QFileDevice::Permissions());
    }

    void brokenSecretsFileReadsAsNothing()
    {
        QFile file(SecretStore::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Deliberately malformed JSON.
        file.write("{not json");
        file.close();
        QVERIFY(Config::getUserPinCode().isNull());
        // Saving over the broken file replaces it and the new code reads back.
        Config::saveUserPinCode(u"333333"_s);
        QCOMPARE(Config::getUserPinCode(), u"333333"_s);
    }
};

VELMORA_LOGIC_TEST_MAIN(ConfigTest)
#include "tst_config.moc"
