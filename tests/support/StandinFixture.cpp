#include "tests/support/StandinFixture.h"

#include "platform/base/PaymentNoticeSender.h"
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
    // The payment services sign with the same keys; a test that pays by Alipay gives them the
    // merchant's public key (setMerchantPublicKey).
    m_server->state().payServices().setKeys({keys.weChatApiKey, keys.alipayPrivatePem, {}});
    if (m_server->start() == 0)
        qFatal("stand-in server: no free loopback port");
    qputenv("VELMORA_SERVER", baseUrl().toUtf8());
    qputenv("VELMORA_VALUATION_SERVER", baseUrl().toUtf8());
}

StandinFixture::~StandinFixture() = default;

QString StandinFixture::baseUrl() const
{
    return m_server->baseUrl();
}

void StandinFixture::reset()
{
    // A payment notice the last case set off (or a resend of one refused) would otherwise land
    // in this case's demo state.
    if (!QTest::qWaitFor([] { return PaymentNoticeSender::shared().pendingCount() == 0; }, 60000))
        qWarning("stand-in server: a payment notice of the last case is still on its way");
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
