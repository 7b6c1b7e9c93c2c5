#include "platform/widgets/Images.h"

#include "platform/base/Paths.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>
#include <QWidget>

namespace {

QPixmap load(const QString &path)
{
    if (!path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return QPixmap(path);
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    // Drawn at twice the point size, as on the phone's retina screens.
    const QSize points = renderer.defaultSize();
    QPixmap pixmap(points * 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(2);
    return pixmap;
}

QStringList candidates(const QString &name)
{
    const QString base = QFileInfo(name).suffix().isEmpty() ? name : name.left(name.lastIndexOf(u'.'));
    return {name, base + QStringLiteral(".png"), base + QStringLiteral(".svg")};
}

} // namespace

namespace Images {

QPixmap imageNamed(const QString &name)
{
    static QHash<QString, QPixmap> cache;
    if (name.isEmpty())
        return {};
    const QString key = Paths::resourcesDirectory() + u'/' + name;
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QPixmap found;
    for (const QString &candidate : candidates(name)) {
        const QString path = Paths::resourcePath(QStringLiteral("images/") + candidate);
        if (QFileInfo::exists(path)) {
            found = load(path);
            if (!found.isNull())
                break;
        }
    }
    cache.insert(key, found);
    return found;
}

void fillWithPattern(QWidget *view, const QPixmap &pattern)
{
    QPalette palette = view->palette();
    palette.setBrush(QPalette::Window, QBrush(pattern));
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

} // namespace Images
