/*
 * Both helpers copy the stack into a list, change the list and set it back whole, with animation.
 * Popping keeps the screens up to and including `screen`; removal drops every occurrence of it.
 */
#include "ui/UINavigationController+popToSpecificController.h"

#include "platform/widgets/NavigationController.h"

void popToSpecificController(NavigationController *navigationController, Screen *screen)
{
    if (!navigationController)
        return;
    QList<Screen *> kept;
    for (Screen *s : navigationController->viewControllers()) {
        kept.append(s);
        if (s == screen)
            break;
    }
    navigationController->setViewControllers(kept, true);
}

void removeFromStack(NavigationController *navigationController, Screen *screen)
{
    if (!navigationController)
        return;
    QList<Screen *> kept = navigationController->viewControllers();
    // The stack is set only when something was removed, so a screen that is not on it causes no
    // animation.
    if (kept.removeAll(screen) > 0)
        navigationController->setViewControllers(kept, true);
}
