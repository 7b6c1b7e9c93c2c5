/*
 * Generates this process's payment keys once, turns signed notice fields into URL-encoded forms,
 * and writes the merchant key and services.ini into the test data directory. The payment-service
 * URL is kept in a function-local static, so setPayServiceUrl() can record it and every later
 * write() adds it to the file it makes. setPayServiceUrl() also patches whichever settings file is
 * current, falling back to services.ini in the data directory. After each change it calls
 * ServiceSettings::setFilePath() again so the app reads the file anew.
 */
#include "tests/support/PaymentTestSettings.h"

#include "platform/base/ServiceSettings.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QUrl>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Deleter for std::unique_ptr that frees each OpenSSL object with its own free function, so the
// key and both memory BIOs are released on every return path.
struct Free
{
    void operator()(BIO *bio) const { BIO_free(bio); }
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};

// BIO_get_mem_data only points into the BIO's own buffer, so the bytes are copied here, before the
// BIO is freed.
QByteArray memoryOf(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, size);
}

// A new RSA key pair as PEM: private, public.
std::pair<QByteArray, QByteArray> makeKeyPair()
{
    const std::unique_ptr<EVP_PKEY, Free> key(EVP_RSA_gen(1024));
    const std::unique_ptr<BIO, Free> privateBio(BIO_new(BIO_s_mem()));
    const std::unique_ptr<BIO, Free> publicBio(BIO_new(BIO_s_mem()));
    // A missing key or either PEM write not returning 1 aborts the process, since callers get no
    // error value back.
    if (!key || PEM_write_bio_PrivateKey(privateBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1
        || PEM_write_bio_PUBKEY(publicBio.get(), key.get()) != 1)
        qFatal("payment test settings: cannot make an RSA key");
    return {memoryOf(privateBio.get()), memoryOf(publicBio.get())};
}

PaymentTestSettings::NoticeKeys makeNoticeKeys()
{
    PaymentTestSettings::NoticeKeys keys;
    // std::tie unpacks the (private, public) pair straight into the two fields.
    std::tie(keys.alipayPrivatePem, keys.alipayPublicPem) = makeKeyPair();
    std::tie(keys.merchantPrivatePem, keys.merchantPublicPem) = makeKeyPair();
    QByteArray apiKey(16, Qt::Uninitialized);
    // Fills the 16 bytes as four random 32-bit words; toHex then gives a 32-character key.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(apiKey.data()), 4);
    keys.weChatApiKey = apiKey.toHex();
    return keys;
}

// True only when the file opened and every byte was written.
bool writeFile(const QString &name, const QByteArray &contents)
{
    QFile file(TestSupport::dataDirectory() + u'/' + name);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

QString &payServiceUrl()
{
    // Empty until setPayServiceUrl() runs; it keeps its value between calls, so write() can repeat
    // it.
    static QString url;
    return url;
}

QString settingsPath()
{
    // Prefers the file the app already reads; when ServiceSettings names none, the data
    // directory's services.ini.
    return ServiceSettings::filePath().isEmpty() ? TestSupport::dataDirectory() + u"/services.ini"_s
                                                 : ServiceSettings::filePath();
}

} // namespace

namespace PaymentTestSettings {

const NoticeKeys &noticeKeys()
{
    // Made on the first call only, so every caller in the process shares the same keys.
    static const NoticeKeys keys = makeNoticeKeys();
    return keys;
}

QByteArray formOf(const NoticeSignatures::Fields &fields)
{
    QByteArray form;
    // Example: fields ("a","1") and ("b","x y") give "a=1&b=x%20y"; the '&' goes only before the
    // second and later pairs.
    for (const auto &[name, value] : fields)
        form += (form.isEmpty() ? "" : "&") + QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    return form;
}

QByteArray signedAlipayNotice(const NoticeSignatures::Fields &fields)
{
    // When alipaySigned() returns no value, the fields go out unsigned, as given.
    return formOf(NoticeSignatures::alipaySigned(fields, noticeKeys().alipayPrivatePem).value_or(fields));
}

QByteArray signedWeChatNotice(const NoticeSignatures::Fields &fields)
{
    return formOf(NoticeSignatures::weChatSigned(fields, noticeKeys().weChatApiKey));
}

bool writeMerchantKey(const QByteArray &privateKeyPem, const QString &fileName)
{
    return writeFile(fileName, privateKeyPem);
}

void write(const QString &privateKeyFile)
{
    // Always the data directory's services.ini, unlike settingsPath(); removing it first keeps
    // keys of an earlier case out of the new file.
    const QString path = TestSupport::dataDirectory() + u"/services.ini"_s;
    QFile::remove(path);
    {
        // The inner scope destroys QSettings, which writes the values to disk, before
        // ServiceSettings is pointed at the file.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(u"alipay/partner"_s, u"2088101568358171"_s);
        settings.setValue(u"alipay/seller"_s, u"pay@example.com"_s);
        settings.setValue(u"alipay/privateKeyFile"_s, privateKeyFile);
        settings.setValue(u"wechat/partnerId"_s, u"1230000109"_s);
        // Added only once setPayServiceUrl() has recorded a URL.
        if (!payServiceUrl().isEmpty())
            settings.setValue(u"payservice/url"_s, payServiceUrl());
    }
    ServiceSettings::setFilePath(path);
}

void setPayServiceUrl(const QString &url)
{
    // Recorded first, so write() calls made later include it too.
    payServiceUrl() = url;
    const QString path = settingsPath();
    {
        // Scoped for the same reason as in write(): the value reaches the file when QSettings is
        // destroyed.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(u"payservice/url"_s, url);
    }
    // The app reads its settings once: name the file again so it reads the change.
    ServiceSettings::setFilePath(path);
}

} // namespace PaymentTestSettings
