#pragma once

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QString>

class QNetworkReply;
class StandinFixture;

// Talks to the in-process stand-in as the app does, waiting for each answer: a JSON POST to a
// client endpoint, a JPEG upload, a GET of an address it named.
class StandinClient
{
public:
    explicit StandinClient(const StandinFixture &standin)
        : m_standin(standin)
    {
    }

    // The parsed reply of a client endpoint.
    QJsonObject post(const QString &endpoint, const QJsonObject &params);
    // The same for any other path (the WeChat prepay order).
    QJsonObject postPath(const QString &path, const QJsonObject &params);
    // The reply of uploadImage for a small JPEG of the given colour.
    QJsonObject uploadPhoto(Qt::GlobalColor colour = Qt::darkBlue);
    // The HTTP status of a GET of `url`.
    int status(const QString &url);

private:
    QByteArray wait(QNetworkReply *reply, int *status = nullptr);

    const StandinFixture &m_standin;
    QNetworkAccessManager m_network;
};
