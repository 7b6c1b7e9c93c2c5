#pragma once

#include "platform/base/Application.h"

#include <QPointer>
#include <QString>

#include <functional>

#include "platform/widgets/Window.h"

// An application delegate that is handed the window built from the main storyboard.
class WindowApplicationDelegate : public ApplicationDelegate
{
public:
    Window *window() const { return m_window; }
    void setWindow(Window *window) { m_window = window; }

private:
    QPointer<Window> m_window;
};

// What a process showing the app's screens sets up once its QApplication exists: the
// app's font, Qt's own texts in Chinese (qtbase_zh_CN from the system's Qt translations),
// and freed image memory going back to the system.
void setUpApplication();

// Runs the app: makes the Qt application, the delegate, the window with the main
// storyboard's initial scene, finishes launching and runs the event loop.
// With --exit-after-first-frame it prints what the first frame showed and quits; with
// --exit-after-idle-work it prints that too, then what the idle work queued by then cost,
// once it is done, and quits.
int applicationMain(int argc, char *argv[], const std::function<WindowApplicationDelegate *()> &makeDelegate,
                    const QString &mainStoryboard = QStringLiteral("Main"));
