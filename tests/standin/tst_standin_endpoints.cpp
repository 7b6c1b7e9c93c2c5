#include "standin/StandinServer.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

class StandinEndpointsTest : public QObject
{
    Q_OBJECT

private:
    StandinFixture standin;
    QNetworkAccessManager network;

    QByteArray wait(QNetworkReply *reply)
    {
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished() && !finished.wait(5000))
            qWarning("no answer from the stand-in");
        reply->deleteLater();
        return reply->readAll();
    }

    QJsonObject post(const QString &endpoint, const QJsonObject &params)
    {
        QNetworkRequest request(QUrl(standin.baseUrl() + StandinServer::clientPath(endpoint)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json"_ba);
        return QJsonDocument::fromJson(wait(network.post(request, QJsonDocument(params).toJson()))).object();
    }

    QJsonObject upload(const QByteArray &bytes)
    {
        auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"uploadImage\""_ba);
        part.setBody(bytes);
        multiPart->append(part);
        QNetworkReply *reply =
            network.post(QNetworkRequest(QUrl(standin.baseUrl() + StandinServer::clientPath(u"uploadImage"_s))),
                         multiPart);
        multiPart->setParent(reply);
        return QJsonDocument::fromJson(wait(reply)).object();
    }

    QImage fetchImage(const QString &url)
    {
        QImage image;
        image.loadFromData(wait(network.get(QNetworkRequest(QUrl(url)))));
        return image;
    }

    // Asks for a code and reads it off the stand-in's console, as a person trying the app would.
    QString sendCode(const QString &mobileNo)
    {
        QSignalSpy said(&standin.server(), &StandinServer::said);
        const QJsonObject reply = post(u"sendRegCode"_s, {{u"mobileNo"_s, mobileNo}});
        if (reply.value(u"status"_s).toString() != u"0"_s || said.isEmpty())
            return {};
        const QString line = said.last().first().toString();
        const QRegularExpressionMatch match =
            QRegularExpression(u"^验证码 %1: (\\d{6})$"_s.arg(mobileNo)).match(line);
        return match.captured(1);
    }

private slots:
    void init() { standin.reset(); }

    void loginTakesTheCodeSentToThatNumber()
    {
        const QString code = sendCode(u"13812345678"_s);
        QCOMPARE(code.size(), 6);
        QCOMPARE(post(u"login"_s, {{u"mobileNo"_s, u"13912345678"_s}, {u"pw"_s, code}}).value(u"status"_s).toString(),
                 u"1"_s);
        QCOMPARE(post(u"login"_s, {{u"mobileNo"_s, u"13812345678"_s}, {u"pw"_s, u""_s}}).value(u"status"_s).toString(),
                 u"1"_s);
        const QJsonObject ok = post(u"login"_s, {{u"mobileNo"_s, u"13812345678"_s}, {u"pw"_s, code}});
        QCOMPARE(ok.value(u"status"_s).toString(), u"0"_s);
        // The code is spent by the login.
        QCOMPARE(post(u"login"_s, {{u"mobileNo"_s, u"13812345678"_s}, {u"pw"_s, code}}).value(u"status"_s).toString(),
                 u"1"_s);
    }

    void aNewCodeReplacesTheOldOne()
    {
        const QString first = sendCode(u"13812345678"_s);
        QString second = sendCode(u"13812345678"_s);
        while (second == first)
            second = sendCode(u"13812345678"_s);
        QCOMPARE(post(u"login"_s, {{u"mobileNo"_s, u"13812345678"_s}, {u"pw"_s, first}}).value(u"status"_s).toString(),
                 u"1"_s);
        QCOMPARE(post(u"login"_s, {{u"mobileNo"_s, u"13812345678"_s}, {u"pw"_s, second}}).value(u"status"_s).toString(),
                 u"0"_s);
    }

    void noCodeForAMalformedNumber()
    {
        QSignalSpy said(&standin.server(), &StandinServer::said);
        const QJsonObject reply = post(u"sendRegCode"_s, {{u"mobileNo"_s, u"1381234"_s}});
        QCOMPARE(reply.value(u"status"_s).toString(), u"1"_s);
        QVERIFY(said.isEmpty());
    }

    void setPushAnswersWithTheNumber()
    {
        const QJsonObject params{{u"mobileNo"_s, u"13812345678"_s}, {u"baiduChannelId"_s, u"c"_s},
                                 {u"baiduUserId"_s, u"u"_s}, {u"LoginType"_s, 1}};
        QCOMPARE(post(u"setPush"_s, params).value(u"status"_s).toString(), u"0"_s);
        QCOMPARE(standin->requests(u"setPush"_s).value(0).json, params);
        QCOMPARE(post(u"setPush"_s, {}).value(u"status"_s).toString(), u"1"_s);
    }

    void adInfoListCoversEveryKindOfAdvertisement()
    {
        const QJsonObject reply = post(u"adInfoList"_s, {});
        QCOMPARE(reply.value(u"status"_s).toString(), u"0"_s);
        const QJsonArray ads = reply.value(u"data"_s).toArray();
        QSet<int> types;
        bool carList = false;
        bool oneCar = false;
        for (const QJsonValue &value : ads) {
            const QJsonObject ad = value.toObject();
            QVERIFY(ad.value(u"carId"_s).isString());
            QVERIFY(ad.value(u"imagePath"_s).toString().startsWith(standin.baseUrl() + u"/images/"_s));
            const QString carId = ad.value(u"carId"_s).toString();
            if (carId.isEmpty())
                types.insert(ad.value(u"type"_s).toString().toInt());
            carList = carList || carId == u"0"_s;
            oneCar = oneCar || (!carId.isEmpty() && carId != u"0"_s);
        }
        QCOMPARE(types, (QSet<int>{1, 2, 3, 4, 5, 6, 7}));
        QVERIFY(carList);
        QVERIFY(oneCar);
        QVERIFY(!ads.first().toObject().value(u"memo"_s).toString().isEmpty());

        const QImage banner = fetchImage(ads.first().toObject().value(u"imagePath"_s).toString());
        QVERIFY(!banner.isNull());
        QVERIFY(banner.width() > banner.height());
    }

    void uploadImageServesTheImageAndAThumbnail()
    {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 10);

        const QJsonObject reply = upload(jpeg);
        QCOMPARE(reply.value(u"status"_s).toString(), u"0"_s);
        const QJsonObject data = reply.value(u"data"_s).toObject();
        QCOMPARE(fetchImage(data.value(u"imagePath"_s).toString()).size(), image.size());
        const QImage thumbnail = fetchImage(data.value(u"breviaryImagePath"_s).toString());
        QVERIFY(!thumbnail.isNull());
        QVERIFY(thumbnail.width() <= 200 && thumbnail.height() <= 200);
    }

    void uploadOfSomethingElseIsRefused()
    {
        QCOMPARE(upload("GIF89a not a jpeg").value(u"status"_s).toString(), u"1"_s);
    }
};

VELMORA_TEST_MAIN(StandinEndpointsTest)
#include "tst_standin_endpoints.moc"
