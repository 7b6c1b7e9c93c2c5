#include "tests/support/StandinFixture.h"

#include "platform/base/PayServiceClient.h"
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/payservice/PayNoticeSender.h"
#include "tests/support/PaymentTestSettings.h"

#include <QTest>
#include <QtGlobal>

StandinFixture::StandinFixture()
    : m_server(std::make_unique<StandinServer>(QStringLiteral(VELMORA_STANDIN_DATA)))
{
    // Tests read back what the app sent; the executable keeps nothing.
    m_server->setRecording(true);
    // The payment stand-ins of this process sign their notices with these (PaymentTestSettings).
    const PaymentTestSettings::NoticeKeys &keys = PaymentTestSettings::noticeKeys();
    m_server->setPaymentNoticeKeys({keys.alipayPublicPem, keys.weChatApiKey});
    // The payment services sign with the same keys, and check order strings with the merchant's
    // public key of this process (another one through setMerchantPublicKey).
    m_server->state().payServices().setKeys({keys.weChatApiKey, keys.alipayPrivatePem, keys.merchantPublicPem});
    if (m_server->start() == 0)
        qFatal("stand-in server: no free loopback port");
    qputenv("VELMORA_SERVER", baseUrl().toUtf8());
    qputenv("VELMORA_VALUATION_SERVER", baseUrl().toUtf8());
    PaymentTestSettings::setPayServiceUrl(baseUrl());
}

StandinFixture::~StandinFixture() = default;

QString StandinFixture::baseUrl() const
{
    return m_server->baseUrl();
}

void StandinFixture::reset()
{
    // A payment the last case left asking, or a notice the services owe for one, would otherwise
    // land in this case's state.
    if (!QTest::qWaitFor([] { return PayServiceClient::shared().pendingCount() == 0; }, 60000))
        qWarning("stand-in server: a payment of the last case is still asked");
    if (!QTest::qWaitFor([this] { return m_server->payNotices().inFlight() == 0; }, 60000))
        qWarning("stand-in server: a notice of the payment services is still on its way");
    m_server->reset();
}

void StandinFixture::setMerchantPublicKey(const QByteArray &publicKeyPem)
{
    ServiceKeys keys = m_server->state().payServices().keys();
    keys.merchantPublicKeyPem = publicKeyPem;
    m_server->state().payServices().setKeys(keys);
}
