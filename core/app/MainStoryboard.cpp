#include "core/app/MainStoryboard.h"

#include "core/app/ViewController.h"
#include "market/VMCarListViewController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/Storyboard.h"

void registerMainStoryboard()
{
    const QString main = QStringLiteral("Main");
    Storyboard::registerInitialScene(main, [] { return new NavigationController(new ViewController); });
    Storyboard::registerScene(main, QStringLiteral("carListVc"), [] { return new VMCarListViewController; });
}
