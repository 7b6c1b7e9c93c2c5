#include "core/payment/MerchantKey.h"
#include "core/payment/PaymentSettings.h"
#include "core/payment/RSADataSigner.h"
#include "platform/base/Paths.h"
#include "platform/base/ServiceSettings.h"
#include "tests/core/payment/RsaTestKeys.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>

using namespace Qt::StringLiterals;

class RSADataSignerTest : public QObject
{
    Q_OBJECT

    RsaTestKeys keys1024;
    RsaTestKeys keys2048;
    const QString orderText = u"partner=\"2088101568358171\"&seller_id=\"pay@example.com\"&out_trade_no=\"WO1\""
                              u"&subject=\"洗车服务\"&body=\"0|5\"&total_fee=\"25.00\""_s;

private slots:
    void initTestCase()
    {
        keys1024 = RsaTestKeys::generate(1024);
        keys2048 = RsaTestKeys::generate(2048);
        QVERIFY(!keys1024.privatePem.isEmpty() && !keys2048.publicPem.isEmpty());
    }

    void signatureVerifiesWithOpenSSL_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("form");
        for (int bits : {1024, 2048}) {
            QTest::addRow("%d PKCS#8 PEM", bits) << bits << 0;
            QTest::addRow("%d traditional PEM", bits) << bits << 1;
            QTest::addRow("%d base64 on one line", bits) << bits << 2;
        }
    }

    void signatureVerifiesWithOpenSSL()
    {
        QFETCH(int, bits);
        QFETCH(int, form);
        const RsaTestKeys &keys = bits == 1024 ? keys1024 : keys2048;
        const QByteArray key = form == 0 ? keys.privatePem : form == 1 ? keys.traditionalPem : keys.oneLineBase64;
        const auto signer = makeRSADataSigner(key);
        QCOMPARE(signer->algorithmName(), u"RSA"_s);

        const std::optional<QString> signature = signer->signString(orderText);
        QVERIFY(signature);
        QVERIFY(keys.verifies(orderText.toUtf8(), *signature));
        QVERIFY(!keys.verifies((orderText + u'x').toUtf8(), *signature));
        // Base64 of bits/8 bytes, its "+", "/" and "=" percent-encoded for the order string.
        QCOMPARE(QByteArray::fromBase64(QByteArray::fromPercentEncoding(signature->toLatin1())).size(), bits / 8);
        QVERIFY(!signature->contains(u'+') && !signature->contains(u'/') && !signature->contains(u'='));
        QVERIFY(signature->endsWith(u"%3D"_s));
        // PKCS #1 v1.5 is deterministic.
        QCOMPARE(signer->signString(orderText), signature);
        // Signing works from memory: no key file is left in the documents folder.
        QCOMPARE(QDir(Paths::documentsDirectory()).entryList(QDir::Files), QStringList());
    }

    void malformedKeysFailCleanly_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a key") << QByteArray("not a key");
        QTest::newRow("base64 of nothing useful") << QByteArray("QUJDREVGR0hJSktMTU5PUA==");
        QTest::newRow("truncated PEM") << keys1024.privatePem.left(keys1024.privatePem.size() / 2);
        QByteArray tampered = keys1024.oneLineBase64;
        tampered[400] = tampered[400] == 'A' ? 'B' : 'A';
        QTest::newRow("tampered key") << tampered;
        QTest::newRow("public key") << keys1024.publicPem;
        QTest::newRow("not an RSA key") << RsaTestKeys::ecPrivatePem();
        QTest::newRow("encrypted key, no prompt") << keys1024.encryptedPem;
    }

    void malformedKeysFailCleanly()
    {
        QFETCH(QByteArray, key);
        const RSADataSigner signer(key);
        // Reported at the first signing; the key is not read again after that.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^rsa_private (read|check) error"_s));
        QCOMPARE(signer.signString(orderText), std::nullopt);
        QTest::failOnWarning(QRegularExpression(u"rsa_private"_s));
        QCOMPARE(signer.signString(orderText), std::nullopt);
    }

    void oneLineKeyIsWrappedInLinesOf79()
    {
        const QByteArray key(848, 'K');
        const QByteArray pem = RSADataSigner::formatPrivateKey(key);
        const QList<QByteArray> lines = pem.split('\n');
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines.first(), "-----BEGIN PRIVATE KEY-----");
        QCOMPARE(lines.last(), "-----END PRIVATE KEY-----");
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(lines.at(i).size(), 79);
        QCOMPARE(lines.at(11).size(), 58);

        // Line breaks already in the key are dropped and the lines formed anew.
        QByteArray broken = key;
        broken.insert(100, "\r\n").insert(10, "\n");
        QCOMPARE(RSADataSigner::formatPrivateKey(broken), pem);
        // A key that fills its last line leaves no empty line before the end marker.
        QVERIFY(!RSADataSigner::formatPrivateKey(QByteArray(158, 'K')).contains("\n\n"));
    }

    void urlEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("base64 specials") << u"ab+/c=="_s << u"ab%2B%2Fc%3D%3D"_s;
        QTest::newRow("reserved") << u"!*'();:@&=+$,/?%#[]"_s
                                  << u"%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"_s;
        QTest::newRow("unreserved stay") << u"Az09-._~"_s << u"Az09-._~"_s;
        QTest::newRow("space and Chinese") << u"洗 车"_s << u"%E6%B4%97%20%E8%BD%A6"_s;
    }

    void urlEncoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(RSADataSigner::urlEncodedString(text), expected);
    }

    // The process's signer comes from the key file the settings name, relative to them, read
    // and checked off the main thread; a file that is missing or holds no key gives none.
    void merchantKeyComesFromTheSettingsFile_data()
    {
        QTest::addColumn<QString>("keyFile");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("usable");
        QTest::newRow("PEM key") << u"keys/merchant.pem"_s << keys1024.privatePem << true;
        QTest::newRow("file missing") << u"keys/nowhere.pem"_s << QByteArray() << false;
        QTest::newRow("not a key") << u"keys/merchant.pem"_s << "not a key"_ba << false;
        QTest::newRow("unset") << QString() << QByteArray() << false;
    }

    void merchantKeyComesFromTheSettingsFile()
    {
        QFETCH(QString, keyFile);
        QFETCH(QByteArray, contents);
        QFETCH(bool, usable);
        QDir dir(TestSupport::dataDirectory());
        const QString settingsPath = dir.filePath(u"services.ini"_s);
        QFile::remove(settingsPath);
        {
            QSettings settings(settingsPath, QSettings::IniFormat);
            settings.setValue(u"alipay/privateKeyFile"_s, keyFile);
        }
        dir.mkpath(u"keys"_s);
        QFile::remove(dir.filePath(u"keys/merchant.pem"_s));
        if (!contents.isEmpty()) {
            QFile file(dir.filePath(keyFile));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        ServiceSettings::setFilePath(settingsPath);
        QCOMPARE(PaymentSettings::alipayPrivateKeyFile(), keyFile.isEmpty() ? QString() : dir.filePath(keyFile));

        QObject context;
        std::optional<MerchantKey::Signer> signer;
        MerchantKey::shared().whenReady(&context, [&signer](const MerchantKey::Signer &ready) { signer = ready; });
        QTRY_VERIFY(signer.has_value());
        QCOMPARE(bool(*signer), usable);
        if (usable)
            QVERIFY(keys1024.verifies(orderText.toUtf8(), (*signer)->signString(orderText).value_or(QString())));
        ServiceSettings::setFilePath(QString());
        QCOMPARE(PaymentSettings::alipayPrivateKeyFile(), QString());
    }
};

VELMORA_LOGIC_TEST_MAIN(RSADataSignerTest)
#include "tst_rsa_data_signer.moc"
