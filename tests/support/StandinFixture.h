#pragma once

#include <memory>

#include <QByteArray>
#include <QString>

class StandinServer;

// The stand-in business server in this test process, on a free loopback port, with the
// app pointed at it (VELMORA_SERVER, VELMORA_VALUATION_SERVER), recording the requests it
// receives for requests(). Keep one per test object
// and call reset() in init() so every case starts from the demo data.
class StandinFixture
{
public:
    StandinFixture();
    ~StandinFixture();

    StandinServer &server() const { return *m_server; }
    StandinServer *operator->() const { return m_server.get(); }
    QString baseUrl() const;
    void reset();
    // The merchant's public key, with which the payment services check Alipay order strings.
    void setMerchantPublicKey(const QByteArray &publicKeyPem);

private:
    std::unique_ptr<StandinServer> m_server;
};
