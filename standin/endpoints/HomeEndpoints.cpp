/*
 * Serves the home screen's carousel. registerHome reads the ads from ads.json, draws a banner PNG
 * for each with banner(), gives it to the server as an image and keeps the returned path. The
 * adInfoList endpoint answers with those ads, and each path is turned into a full address by the
 * server at request time.
 */
#include "standin/StandinServer.h"
#include "standin/endpoints/Endpoints.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>

namespace {

// A banner in the carousel's proportions; drawn once per process, the same every time.
QByteArray banner(const QString &title, const QString &subtitle, const QString &colour)
{
    // Banners are cached for the process under title, subtitle and colour joined with newlines, so
    // two ads with the same three texts share one PNG.
    static QHash<QString, QByteArray> drawn;
    const QString key = title + QLatin1Char('\n') + subtitle + QLatin1Char('\n') + colour;
    if (const auto found = drawn.constFind(key); found != drawn.cend())
        return *found;

    QImage image(750, 300, QImage::Format_RGB32);
    const QColor base(colour);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, base.lighter(125));
    gradient.setColorAt(1, base.darker(125));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 40));
    // A translucent white circle centred near the top-right corner; with radius 180 it runs past
    // the right and top edges, so only part of it shows.
    painter.drawEllipse(QPointF(640, 60), 180, 180);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(56);
    font.setBold(true);
    painter.setFont(font);
    // The title is in 56-pixel bold and the subtitle below it in 30-pixel regular type, both
    // left-aligned from x 48 in boxes 660 pixels wide.
    painter.drawText(QRect(48, 70, 660, 90), Qt::AlignLeft | Qt::AlignVCenter, title);
    font.setPixelSize(30);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(48, 170, 660, 60), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    drawn.insert(key, png);
    return png;
}

} // namespace

namespace Endpoints {

void registerHome(StandinServer &server)
{
    QJsonArray ads;
    const QJsonArray data = server.loadData(QStringLiteral("ads.json")).toArray();
    for (qsizetype i = 0; i < data.size(); ++i) {
        const QJsonObject entry = data.at(i).toObject();
        // Images are numbered from 1 in the file's order, so the third entry becomes ad-3.png.
        const QString path = server.addImage(QStringLiteral("ad-%1.png").arg(i + 1),
                                             banner(entry.value(QStringLiteral("title")).toString(),
                                                    entry.value(QStringLiteral("subtitle")).toString(),
                                                    entry.value(QStringLiteral("colour")).toString()),
                                             QByteArrayLiteral("image/png"));
        // A field missing from an entry comes out as an empty string.
        QJsonObject ad{
            {QStringLiteral("imagePath"), path},
            {QStringLiteral("carId"), entry.value(QStringLiteral("carId")).toString()},
            {QStringLiteral("type"), entry.value(QStringLiteral("type")).toString()},
            {QStringLiteral("memo"), entry.value(QStringLiteral("memo")).toString()},
        };
        ads.append(ad);
    }

    server.addEndpoint(QStringLiteral("adInfoList"), [&server, ads](const StandinRequest &) {
        // Whole addresses only now: the port is known once the server listens.
        QJsonArray answer;
        for (const QJsonValue &value : ads) {
            QJsonObject ad = value.toObject();
            ad.insert(QStringLiteral("imagePath"), server.url(ad.value(QStringLiteral("imagePath")).toString()));
            answer.append(ad);
        }
        return StandinReply::success(answer);
    });
}

} // namespace Endpoints
