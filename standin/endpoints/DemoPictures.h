#pragma once

#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QString>

class StandinServer;

// Pictures the stand-in draws for its demo data (stores, dealers, the default avatar,
// the share image): a PNG filled with a colour and a title written across it.
namespace DemoPictures {

struct Picture
{
    QString title;
    QString colour; // "#1E88E5"
};

QByteArray png(const Picture &picture, QSize size);
// Serves each picture at its path; each is drawn on its first request.
void addRoutes(StandinServer &server, const QHash<QString, Picture> &byPath, QSize size);

} // namespace DemoPictures
