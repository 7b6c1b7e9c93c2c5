#pragma once

#include <QString>

#include <functional>

class Screen;

// Screens made by scene identifier, as the app's storyboards name them. The app
// registers each scene's factory; the layout itself is built in code.
namespace Storyboard {

using SceneFactory = std::function<Screen *()>;

void registerInitialScene(const QString &storyboard, SceneFactory factory);
void registerScene(const QString &storyboard, const QString &identifier, SceneFactory factory);
bool hasScene(const QString &storyboard, const QString &identifier);
// A new screen, or null when the storyboard has no such scene.
Screen *instantiateInitialViewController(const QString &storyboard);
Screen *instantiateViewControllerWithIdentifier(const QString &storyboard, const QString &identifier);

} // namespace Storyboard
