/*
 * Keeps one process-wide table that maps a storyboard name and scene identifier pair to a factory.
 * Registering replaces any factory under the same pair. Each instantiation runs the factory anew,
 * and an unknown pair gives null. The initial scene is stored under a reserved identifier, so it
 * is looked up like any other scene.
 */
#include "platform/widgets/Storyboard.h"

#include <QHash>

namespace {
using SceneKey = QPair<QString, QString>;
QHash<SceneKey, Storyboard::SceneFactory> &scenes()
{
    static QHash<SceneKey, Storyboard::SceneFactory> table;
    return table;
}
// The initial scene is kept under an identifier no scene can have.
const QString initialSceneId = QStringLiteral("\u0001initial");
} // namespace

namespace Storyboard {

void registerInitialScene(const QString &storyboard, SceneFactory factory)
{
    scenes().insert({storyboard, initialSceneId}, std::move(factory));
}

void registerScene(const QString &storyboard, const QString &identifier, SceneFactory factory)
{
    scenes().insert({storyboard, identifier}, std::move(factory));
}

bool hasScene(const QString &storyboard, const QString &identifier)
{
    return scenes().contains({storyboard, identifier});
}

Screen *instantiateInitialViewController(const QString &storyboard)
{
    return instantiateViewControllerWithIdentifier(storyboard, initialSceneId);
}

Screen *instantiateViewControllerWithIdentifier(const QString &storyboard, const QString &identifier)
{
    const auto it = scenes().constFind({storyboard, identifier});
    // The factory is run on every call, so each call returns whatever the factory builds at that
    // moment.
    return it == scenes().constEnd() ? nullptr : (*it)();
}

} // namespace Storyboard
