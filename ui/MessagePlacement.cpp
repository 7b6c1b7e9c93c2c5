#include "ui/MessagePlacement.h"

#include "platform/widgets/ProgressOverlay.h"

#include <QList>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <algorithm>

namespace {

const char keptClear[] = "keepsMessagesClear";
// The space left between a message and what it keeps clear of, and the step by which
// places are tried away from the middle.
constexpr int gap = 8;

// What a new message must not cover in `host`: the other messages, shown or fading,
// and the part on screen of each marked control.
QList<QRect> takenIn(const QWidget *host, const ProgressOverlay *message)
{
    QList<QRect> taken;
    for (const ProgressOverlay *other : host->findChildren<ProgressOverlay *>(Qt::FindDirectChildrenOnly)) {
        if (other != message && other->isVisible() && other->mode() == ProgressOverlay::Mode::Text)
            taken.append(other->bezelRect());
    }
    for (const QWidget *control : host->findChildren<QWidget *>()) {
        if (!control->property(keptClear).toBool() || !control->isVisible())
            continue;
        const QRect shown = control->visibleRegion().boundingRect();
        if (!shown.isEmpty())
            taken.append(QRect(control->mapTo(host, shown.topLeft()), shown.size()));
    }
    return taken;
}

bool isFree(const QRect &box, const QList<QRect> &taken)
{
    const QRect spaced = box.adjusted(-gap, -gap, gap, gap);
    return std::none_of(taken.cbegin(), taken.cend(), [&spaced](const QRect &r) { return r.intersects(spaced); });
}

} // namespace

namespace MessagePlacement {

void keepClearOf(QWidget *control)
{
    control->setProperty(keptClear, true);
}

QPoint offsetFor(const QWidget *host, const ProgressOverlay *message)
{
    const QList<QRect> taken = takenIn(host, message);
    const QRect middle = message->bezelRect().translated(-message->offset());
    const QRect room = host->rect();
    // The middle, then ever further below and above it, while the box stays in the window.
    for (int away = 0; away < room.height(); away += gap) {
        bool inside = false;
        for (int dy : {away, -away}) {
            const QRect box = middle.translated(0, dy);
            if (!room.contains(box))
                continue;
            inside = true;
            if (isFree(box, taken))
                return QPoint(0, dy);
        }
        if (!inside)
            break;
    }
    return {};
}

} // namespace MessagePlacement
