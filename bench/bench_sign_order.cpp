// Signing one Alipay order string with the merchant's key, and the pay tap around it.
// - signOrderString: a signer that has read and checked its key already;
// - firstSigningOfANewSigner: a new signer each time, whose first signing reads and checks the PEM key;
// - opensslParseAndSign: the floor, OpenSSL alone parsing the PEM key and signing once (no check);
// - payTap: the payment manager from the tap to the signed order string reaching the Alipay
//   client, on the main thread, with the key the manager had read and checked off it;
// - firstPayTapOfAProcess: the same for the first payment of a fresh process (this executable
//   started again with --first-pay-tap), timed inside it.
// The pay taps also report `floor_ratio`: their time against opensslParseAndSign measured in the
// same benchmark.
#include "core/payment/MerchantKey.h"
#include "core/payment/RJPaymentManager.h"
#include "core/payment/RSADataSigner.h"
#include "platform/base/AlipayClient.h"
#include "platform/base/ServiceSettings.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr unsigned int payKeyBits = 2048;

struct Free
{
    void operator()(BIO *bio) const { BIO_free(bio); }
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

// A key made at run time: no key is kept with the code.
QByteArray freshPrivateKey(unsigned int bits)
{
    const std::unique_ptr<EVP_PKEY, Free> key(EVP_RSA_gen(bits));
    const std::unique_ptr<BIO, Free> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, size);
}

const QString &orderString()
{
    static const QString order =
        u"partner=\"2088101568358171\"&seller_id=\"pay@example.com\"&out_trade_no=\"WO20150312001\""
        u"&subject=\"洗车服务\"&body=\"0|5\"&total_fee=\"25.00\""
        u"&notify_url=\"http://127.0.0.1:8080/Tarvoni/rs/mallAlipayService/mallAlipayCallback\""
        u"&service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\""
        u"&it_b_pay=\"30m\"&show_url=\"m.alipay.com\""_s;
    return order;
}

// One signing; false, with the benchmark marked failed, when it fails.
bool signOnce(benchmark::State &state, const RSADataSigner &signer)
{
    auto signature = signer.signString(orderString());
    if (!signature) {
        state.SkipWithError("signing failed");
        return false;
    }
    benchmark::DoNotOptimize(signature);
    return true;
}

// OpenSSL alone: the PEM key parsed and one SHA-1 RSA signature of the order string.
bool opensslParseAndSignOnce(const QByteArray &pem)
{
    const std::unique_ptr<BIO, Free> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    const std::unique_ptr<EVP_PKEY, Free> key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    const std::unique_ptr<EVP_MD_CTX, Free> context(EVP_MD_CTX_new());
    const QByteArray message = orderString().toUtf8();
    unsigned char signature[1024];
    size_t length = sizeof signature;
    return key && context && EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key.get()) == 1
        && EVP_DigestSign(context.get(), signature, &length,
                          reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()))
        == 1;
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

// The floor, in seconds: the median of a few parse-and-sign runs.
double parseAndSignSeconds(const QByteArray &pem)
{
    std::vector<double> samples;
    for (int i = 0; i < 31; ++i) {
        QElapsedTimer timer;
        timer.start();
        opensslParseAndSignOnce(pem);
        samples.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    return median(samples);
}

// The merchant's settings in a folder of their own: the key file and the settings naming it.
bool writeMerchantSettings(const QString &dir, const QByteArray &pem)
{
    QFile key(dir + u"/merchant.pem"_s);
    QFile settings(dir + u"/services.ini"_s);
    return key.open(QIODevice::WriteOnly) && key.write(pem) == pem.size() && settings.open(QIODevice::WriteOnly)
        && settings.write("[alipay]\nprivateKeyFile=merchant.pem\n") > 0;
}

// What a paying screen does on the tap: the manager builds the order, signs it and hands it to
// Alipay's client. The time is taken as the order string reaches the client: what the Alipay
// app then does with it (its own check, its sheet) is not the app's work. Nothing when no order
// reached it.
std::optional<qint64> payOnce(QObject &screen)
{
    std::optional<qint64> handedOver;
    QElapsedTimer timer;
    const QMetaObject::Connection received = QObject::connect(
        &AlipayClient::shared(), &AlipayClient::orderReceived, &screen,
        [&handedOver, &timer] { handedOver = timer.nsecsElapsed(); }, Qt::DirectConnection);
    timer.start();
    RJPaymentManager::sharedManager()->aliPayWithTradeNo(u"WO20150312001"_s, u"洗车"_s, u"0|5"_s, u"25.00"_s, &screen,
                                                         [](PaymentResult, const QString &) {});
    QObject::disconnect(received);
    return handedOver;
}

void waitForTheKey()
{
    while (!MerchantKey::shared().isReady())
        QThread::msleep(1);
}

void drainEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AlipayClient::shared().reset();
}

void signOrderString(benchmark::State &state)
{
    const RSADataSigner signer(freshPrivateKey(static_cast<unsigned int>(state.range(0))));
    for (auto _ : state) {
        if (!signOnce(state, signer))
            break;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items_per_second: order strings signed per second");
}

void firstSigningOfANewSigner(benchmark::State &state)
{
    const QByteArray key = freshPrivateKey(static_cast<unsigned int>(state.range(0)));
    for (auto _ : state) {
        const RSADataSigner signer(key);
        if (!signOnce(state, signer))
            break;
    }
    state.SetItemsProcessed(state.iterations());
}

void opensslParseAndSign(benchmark::State &state)
{
    const QByteArray key = freshPrivateKey(static_cast<unsigned int>(state.range(0)));
    for (auto _ : state) {
        if (!opensslParseAndSignOnce(key)) {
            state.SkipWithError("signing failed");
            break;
        }
    }
}

void payTap(benchmark::State &state)
{
    const QByteArray key = freshPrivateKey(payKeyBits);
    QTemporaryDir dir;
    if (!writeMerchantSettings(dir.path(), key)) {
        state.SkipWithError("cannot write the settings");
        return;
    }
    ServiceSettings::setFilePath(dir.path() + u"/services.ini"_s);
    MerchantKey::shared().prepare();
    waitForTheKey();
    QObject screen;
    std::vector<double> samples;
    for (auto _ : state) {
        const std::optional<qint64> nanoseconds = payOnce(screen);
        if (!nanoseconds) {
            state.SkipWithError("no order reached Alipay");
            break;
        }
        samples.push_back(double(*nanoseconds) / 1e9);
        state.SetIterationTime(samples.back());
        drainEvents();
    }
    const double floor = parseAndSignSeconds(key);
    state.counters["median_us"] = median(samples) * 1e6;
    state.counters["floor_us"] = floor * 1e6;
    state.counters["floor_ratio"] = median(samples) / floor;
    ServiceSettings::setFilePath(QString());
}

void firstPayTapOfAProcess(benchmark::State &state)
{
    const QByteArray key = freshPrivateKey(payKeyBits);
    QTemporaryDir dir;
    if (!writeMerchantSettings(dir.path(), key)) {
        state.SkipWithError("cannot write the settings");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {u"--first-pay-tap"_s, dir.path()});
        bool read = false;
        const qint64 nanoseconds =
            child.waitForFinished(60000) ? child.readAllStandardOutput().trimmed().toLongLong(&read) : 0;
        if (!read || nanoseconds <= 0) {
            state.SkipWithError("the child process did not pay");
            break;
        }
        samples.push_back(double(nanoseconds) / 1e9);
        state.SetIterationTime(samples.back());
    }
    const double floor = parseAndSignSeconds(key);
    state.counters["median_us"] = median(samples) * 1e6;
    state.counters["max_us"] = samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end()) * 1e6;
    state.counters["floor_us"] = floor * 1e6;
    state.counters["floor_ratio"] = median(samples) / floor;
}

// In a fresh process: the start-up makes the payment manager, which has the key read and
// checked off the main thread; once that is done (a user takes far longer to reach a pay
// button), the first tap is timed. Prints its nanoseconds.
int firstPayTapChild(const QString &dir)
{
    ServiceSettings::setFilePath(dir + u"/services.ini"_s);
    RJPaymentManager::sharedManager();
    waitForTheKey();
    QObject screen;
    const std::optional<qint64> nanoseconds = payOnce(screen);
    if (!nanoseconds)
        return 1;
    std::printf("%lld\n", static_cast<long long>(*nanoseconds));
    return 0;
}

} // namespace

BENCHMARK(signOrderString)->ArgName("key_bits")->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(firstSigningOfANewSigner)->ArgName("key_bits")->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(opensslParseAndSign)->ArgName("key_bits")->Arg(2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(payTap)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(firstPayTapOfAProcess)->UseManualTime()->Iterations(11)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--first-pay-tap") == 0)
        return firstPayTapChild(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
