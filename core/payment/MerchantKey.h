#pragma once

#include <QFuture>
#include <QObject>

#include <functional>
#include <memory>

class DataSigner;

// The merchant's private key for Alipay order strings, read from the file the services
// settings name, parsed and fully checked once per process on a worker thread (the check
// alone takes tens of milliseconds for a 2048-bit key), and kept as a signer. Settings that
// name another file (tests) make it again.
class MerchantKey : public QObject
{
    Q_OBJECT
public:
    using Signer = std::shared_ptr<const DataSigner>;

    static MerchantKey &shared();

    // Starts reading and checking the key, unless that is done or under way for these settings.
    void prepare();
    // Runs `ready` on the main thread with the signer, or with null when there is no usable
    // key: at once when the key is ready, else when its check ends, unless `context` is gone
    // by then. The main thread never waits for the check.
    void whenReady(QObject *context, std::function<void(Signer signer)> ready);
    bool isReady() const;

private:
    MerchantKey() = default;

    QFuture<Signer> m_signer;
    bool m_prepared = false;
    quint64 m_generation = 0;
};
