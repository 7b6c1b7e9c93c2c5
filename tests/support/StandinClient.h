#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QString>

#include <functional>

class QNetworkReply;
class StandinFixture;

// Talks plain HTTP to the in-process stand-in, as the app does, for the stand-in's own tests.
class StandinClient
{
public:
    explicit StandinClient(const StandinFixture &standin);
    // A stand-in elsewhere (a process of its own), at whatever address `baseUrl` gives at the time.
    explicit StandinClient(std::function<QString()> baseUrl)
        : m_baseUrl(std::move(baseUrl))
    {
    }

    // POST of `params` to a client endpoint name ("login") or a whole path; the reply object.
    QJsonObject post(const QString &endpoint, const QJsonObject &params);
    // POST of a form to a whole path; the reply body.
    QByteArray postForm(const QString &path, const QByteArray &form);
    // GET of a path with its query; the reply object.
    QJsonObject get(const QString &pathAndQuery);
    // The `data` array of a successful reply, empty otherwise.
    QJsonArray list(const QString &endpoint, const QJsonObject &params);
    // The reply of uploadImage for a small JPEG of the given colour.
    QJsonObject uploadPhoto(Qt::GlobalColor colour = Qt::darkBlue);
    // The uploadImage request as the app sends it, one JPEG part; the reply is the caller's.
    static QNetworkReply *postUpload(QNetworkAccessManager &network, const QString &baseUrl, const QByteArray &jpeg);
    // The HTTP status of a GET of a whole address the stand-in named.
    int status(const QString &url);
    // The sell form as the app sends it for `mobileNo`, every entry valid, with one photo in
    // the side slot (`sideImage`, `sideThumbImage`: paths the stand-in gave for an upload).
    static QJsonObject sellForm(const QString &mobileNo, const QString &phone, const QString &sideImage,
                                const QString &sideThumbImage);

private:
    QByteArray wait(QNetworkReply *reply, int *status = nullptr);
    std::function<QString()> m_baseUrl;
    QNetworkAccessManager m_network;
};
