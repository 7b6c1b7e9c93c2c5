/*
 * Registers the storyboard "Main", whose first scene is a navigation stack holding the home view
 * controller.
 */
#include "core/CoreRegistration.h"

#include "core/app/ViewController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Storyboard.h"

using namespace Qt::StringLiterals;

void registerCore()
{
    Storyboard::registerInitialScene(u"Main"_s, [] { return new NavigationController(new ViewController); });
}
