/*
 * Keeps a table of screen factories by route kind and turns routes into new screens, sending the
 * three scene kinds to the "Main" storyboard instead.
 */
#include "core/app/HomeRouteScreens.h"

#include "platform/widgets/Storyboard.h"

#include <QHash>

namespace {

QHash<HomeRoute::Kind, HomeRouteScreens::Factory> &factories()
{
    // Created on first use, so a registration finds the table ready whenever it runs.
    static QHash<HomeRoute::Kind, HomeRouteScreens::Factory> table;
    return table;
}

const QString mainStoryboard = QStringLiteral("Main");

} // namespace

namespace HomeRouteScreens {

void registerScreen(HomeRoute::Kind kind, Factory factory)
{
    // Registering a kind again replaces its earlier factory.
    factories().insert(kind, std::move(factory));
}

bool canOpen(const HomeRoute &route)
{
    const QString scene = HomeRoute::sceneIdentifier(route.kind);
    // Scene kinds ask only the storyboard; a factory registered for them is never used.
    if (!scene.isEmpty())
        return Storyboard::hasScene(mainStoryboard, scene);
    return route.kind != HomeRoute::Kind::None && factories().contains(route.kind);
}

Screen *screenForRoute(const HomeRoute &route)
{
    if (!canOpen(route))
        return nullptr;
    const QString scene = HomeRoute::sceneIdentifier(route.kind);
    if (!scene.isEmpty())
        return Storyboard::instantiateViewControllerWithIdentifier(mainStoryboard, scene);
    return factories().value(route.kind)(route);
}

} // namespace HomeRouteScreens
