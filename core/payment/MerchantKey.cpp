#include "core/payment/MerchantKey.h"

#include "core/payment/PaymentSettings.h"
#include "core/payment/RSADataSigner.h"
#include "platform/base/ServiceSettings.h"

#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <openssl/crypto.h>

namespace {

// Ends libcrypto's state for the calling thread (its error queue and the like) when the
// work on a pool thread ends: the pool keeps its threads, and libcrypto frees a thread's
// state only when that thread exits, which the leak check at exit does not wait for.
struct OpenSslThreadState
{
    OpenSslThreadState() = default;
    OpenSslThreadState(const OpenSslThreadState &) = delete;
    OpenSslThreadState &operator=(const OpenSslThreadState &) = delete;
    ~OpenSslThreadState() { OPENSSL_thread_stop(); }
};

// On a worker thread: the file, the key in it and its full check.
MerchantKey::Signer readAndCheck(const QString &path)
{
    const OpenSslThreadState threadState;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("alipay: cannot read the merchant key file %s", qPrintable(path));
        return nullptr;
    }
    auto signer = std::make_shared<RSADataSigner>(file.readAll());
    if (!signer->hasUsableKey())
        return nullptr;
    return signer;
}

} // namespace

MerchantKey &MerchantKey::shared()
{
    // Made once, and kept until the process ends.
    static MerchantKey *key = new MerchantKey;
    return *key;
}

void MerchantKey::prepare()
{
    const quint64 generation = ServiceSettings::generation();
    if (m_prepared && generation == m_generation)
        return;
    m_prepared = true;
    m_generation = generation;
    const QString path = PaymentSettings::alipayPrivateKeyFile();
    if (path.isEmpty()) {
        qWarning("alipay: no merchant key file in the services settings");
        m_signer = QtFuture::makeReadyFuture<Signer>(nullptr);
        return;
    }
    m_signer = QtConcurrent::run(readAndCheck, path);
}

bool MerchantKey::isReady() const
{
    return m_prepared && m_signer.isFinished();
}

void MerchantKey::whenReady(QObject *context, std::function<void(Signer signer)> ready)
{
    prepare();
    if (m_signer.isFinished()) {
        ready(m_signer.result());
        return;
    }
    auto *watcher = new QFutureWatcher<Signer>(context);
    connect(watcher, &QFutureWatcher<Signer>::finished, context, [watcher, ready = std::move(ready)] {
        watcher->deleteLater();
        ready(watcher->result());
    });
    watcher->setFuture(m_signer);
}
