// Signing one Alipay order string with the merchant's key: with a signer that has read
// and checked its key already (signOrderString), and with a fresh signer whose first
// signing reads and checks the PEM key (firstSigningOfANewSigner).
#include "core/payment/RSADataSigner.h"

#include <benchmark/benchmark.h>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

using namespace Qt::StringLiterals;

namespace {

// A key made at run time: no key is kept with the code.
QByteArray freshPrivateKey(unsigned int bits)
{
    EVP_PKEY *key = EVP_RSA_gen(bits);
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, size);
    BIO_free(bio);
    EVP_PKEY_free(key);
    return pem;
}

const QString &orderString()
{
    static const QString order = u"partner=\"2088101568358171\"&seller_id=\"pay@example.com\"&out_trade_no=\"WO20150312001\""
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

} // namespace

BENCHMARK(signOrderString)->ArgName("key_bits")->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);
BENCHMARK(firstSigningOfANewSigner)->ArgName("key_bits")->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
