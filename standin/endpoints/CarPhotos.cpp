/*
 * Draws and serves the demo cars' photos as PNGs. addRoutes registers a full-size route and a
 * thumbnail route for each photo number of each car, at path(). Each route's handler calls
 * photo(). photo() paints the car with drawCar() in its body colour, scales it for a thumbnail,
 * encodes it with png() and caches the bytes for the process, so each distinct image is drawn
 * once, on its first request.
 */
#include "standin/endpoints/CarPhotos.h"

#include "standin/StandinServer.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The thumbnail keeps the photo's 4:3 ratio (640×480 becomes 200×150), so the scaling in photo()
// that ignores aspect ratio does not distort the car.
constexpr int photoWidth = 640;
constexpr int photoHeight = 480;
constexpr int thumbnailWidth = 200;
constexpr int thumbnailHeight = 150;

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A simple car seen from the side, on a backdrop that differs from photo to photo.
QImage drawCar(const QColor &body, int number)
{
    static const QList<QPair<QColor, QColor>> backdrops = {
        {QColor(0xBF, 0xE3, 0xF5), QColor(0x9E, 0xA7, 0xAD)}, {QColor(0xF7, 0xE1, 0xC4), QColor(0x8D, 0x86, 0x7B)},
        {QColor(0xD9, 0xE8, 0xD0), QColor(0x70, 0x80, 0x6A)}, {QColor(0xE6, 0xE0, 0xF0), QColor(0x7C, 0x78, 0x8A)},
        {QColor(0xF0, 0xF0, 0xF0), QColor(0xA0, 0xA0, 0xA0)},
    };
    // Photo numbers start from 1, so photo 1 takes the first of the five backdrops and photo 6
    // wraps back to it.
    const auto &[sky, ground] = backdrops.at((number - 1) % backdrops.size());
    QImage image(photoWidth, photoHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient backdrop(0, 0, 0, photoHeight);
    backdrop.setColorAt(0, sky);
    // The stops at 0.62 and 0.63 make an almost hard horizon: on the 480-pixel height the sky ends
    // near y 298 and the ground starts near y 302.
    backdrop.setColorAt(0.62, sky.lighter(108));
    backdrop.setColorAt(0.63, ground);
    backdrop.setColorAt(1, ground.darker(120));
    painter.fillRect(image.rect(), backdrop);

    // Even photos show the car's other side.
    if (number % 2 == 0) {
        // Translating by the width and then flipping x maps each x to 640 − x, so the path drawn
        // below comes out mirrored; the headlight at x 548–570 lands at 70–92.
        painter.translate(photoWidth, 0);
        painter.scale(-1, 1);
    }
    // A body lighter than 200 on the 0–255 lightness scale gets a fixed grey outline rather than a
    // darkened body colour.
    const QColor outline = body.lightness() > 200 ? QColor(0x70, 0x70, 0x70) : body.darker(160);
    painter.setPen(QPen(outline, 3));
    painter.setBrush(body);
    QPainterPath shape;
    shape.moveTo(80, 330);
    shape.lineTo(80, 270);
    shape.quadTo(90, 240, 150, 232);
    shape.lineTo(220, 228);
    shape.lineTo(280, 170);
    shape.quadTo(300, 160, 340, 160);
    shape.lineTo(430, 160);
    shape.quadTo(460, 162, 480, 180);
    shape.lineTo(530, 232);
    shape.quadTo(570, 238, 575, 270);
    shape.lineTo(575, 330);
    shape.closeSubpath();
    painter.drawPath(shape);

    painter.setBrush(QColor(0x2B, 0x3A, 0x4A, 220));
    painter.setPen(QPen(outline, 2));
    QPainterPath windows;
    windows.moveTo(240, 228);
    windows.lineTo(290, 178);
    windows.lineTo(370, 178);
    windows.lineTo(370, 228);
    windows.closeSubpath();
    windows.moveTo(385, 228);
    windows.lineTo(385, 178);
    windows.lineTo(440, 178);
    windows.quadTo(455, 180, 465, 192);
    windows.lineTo(500, 228);
    windows.closeSubpath();
    painter.drawPath(windows);

    painter.setPen(QPen(outline, 2));
    painter.drawLine(QPointF(378, 232), QPointF(378, 320));
    painter.setBrush(QColor(0xFF, 0xE0, 0x8A));
    painter.drawEllipse(QRectF(548, 250, 22, 14));
    for (const double centre : {175.0, 480.0}) {
        painter.setBrush(QColor(0x22, 0x22, 0x22));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(centre, 330), 45, 45);
        painter.setBrush(QColor(0xB8, 0xBC, 0xC2));
        painter.drawEllipse(QPointF(centre, 330), 22, 22);
    }
    painter.end();
    return image;
}

QByteArray photo(const QString &colour, int number, bool thumbnail)
{
    static QHash<QString, QByteArray> drawn;
    const QString key = QStringLiteral("%1/%2/%3").arg(colour).arg(number).arg(thumbnail);
    // The key holds colour, number and size together, so a car photo's full image and thumbnail
    // are cached separately.
    if (const auto found = drawn.constFind(key); found != drawn.cend())
        return *found;
    // A colour name Qt cannot parse gives a grey car instead of a failed request.
    const QColor body = QColor::isValidColorName(colour) ? QColor::fromString(colour) : QColor(Qt::gray);
    QImage image = drawCar(body, number);
    if (thumbnail)
        image = image.scaled(thumbnailWidth, thumbnailHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QByteArray bytes = png(image);
    drawn.insert(key, bytes);
    return bytes;
}

int photoCount(const QJsonObject &car)
{
    // A missing or non-integer photoCount counts as 1, and the result is clamped to 1–9: 0 gives
    // 1, 12 gives 9.
    return qBound(1, car.value(QStringLiteral("photoCount")).toInt(1), 9);
}

} // namespace

namespace CarPhotos {

QString path(const QString &carId, int number, bool thumbnail)
{
    // For car id 42, photo 3 and a thumbnail this gives /images/car-42-3-s.png; the full photo has
    // no -s.
    return QStringLiteral("/images/car-%1-%2%3.png")
        .arg(carId)
        .arg(number)
        .arg(thumbnail ? QStringLiteral("-s") : QString());
}

void addRoutes(StandinServer &server, const QList<QJsonObject> &cars)
{
    for (const QJsonObject &car : cars) {
        const QString carId = car.value(QStringLiteral("carid")).toString();
        const QString colour = car.value(QStringLiteral("colorHex")).toString();
        for (int number = 1; number <= photoCount(car); ++number) {
            for (const bool thumbnail : {false, true}) {
                // Each car gets twice its photo count in routes, e.g. 6 for three photos; the
                // handler captures only colour, number and size, and nothing is drawn until first
                // asked.
                server.addRoute(path(carId, number, thumbnail), StandinServer::Accepts::Get,
                                [colour, number, thumbnail](const StandinRequest &) {
                                    return StandinReply::raw(photo(colour, number, thumbnail),
                                                             QByteArrayLiteral("image/png"));
                                });
            }
        }
    }
}

} // namespace CarPhotos
