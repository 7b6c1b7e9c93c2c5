#include "platform/widgets/Images.h"

#include "platform/base/Paths.h"

#include <QFileInfo>
#include <QGuiApplication>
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
    // Drawn for the screen's pixel density (twice the point size on a retina phone), no finer.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 2.0;
    const QSize points = renderer.defaultSize();
    QPixmap pixmap((QSizeF(points) * ratio).toSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// The SVG before the PNG of the same name: drawing one needs no image plugins, where the
// first PNG read loads the whole list of them.
QStringList candidates(const QString &name)
{
    const QString base = QFileInfo(name).suffix().isEmpty() ? name : name.left(name.lastIndexOf(u'.'));
    return {name, base + QStringLiteral(".svg"), base + QStringLiteral(".png")};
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
