/*
 * Renders a demo picture as a diagonal colour gradient with its title centred in bold white. Each
 * picture is served from a route that draws it on the first request and reuses the bytes after
 * that.
 */
#include "standin/endpoints/DemoPictures.h"

#include "standin/StandinServer.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <memory>

namespace DemoPictures {

QByteArray png(const Picture &picture, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const QColor base(picture.colour);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, base.lighter(130));
    gradient.setColorAt(1, base.darker(120));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // Text height follows the picture's height: 300 pixels high gives 42-pixel text, and anything
    // up to 90 pixels high stays at the 12-pixel floor.
    font.setPixelSize(qMax(12, size.height() / 7));
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, picture.title);
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void addRoutes(StandinServer &server, const QHash<QString, Picture> &byPath, QSize size)
{
    for (auto it = byPath.cbegin(); it != byPath.cend(); ++it) {
        // There is one shared buffer per route, so every copy of the handler shares one drawing;
        // an empty buffer means it is not drawn yet.
        auto drawn = std::make_shared<QByteArray>();
        server.addRoute(it.key(), StandinServer::Accepts::Get,
                        [picture = it.value(), size, drawn](const StandinRequest &) {
                            if (drawn->isEmpty())
                                *drawn = png(picture, size);
                            return StandinReply::raw(*drawn, QByteArrayLiteral("image/png"));
                        });
    }
}

} // namespace DemoPictures
