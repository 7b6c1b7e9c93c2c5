#include "tests/support/StandinFixture.h"

#include "standin/StandinServer.h"

#include <QtGlobal>

StandinFixture::StandinFixture()
    : m_server(std::make_unique<StandinServer>(QStringLiteral(VELMORA_STANDIN_DATA)))
{
    // Tests read back what the app sent; the executable keeps nothing.
    m_server->setRecording(true);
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
    m_server->reset();
}
