#pragma once

#include <QtGlobal>

class QObject;

// Ends the app-wide objects while the Qt application is still whole. Qt deletes the
// application object's children only after the application has shut down, too late for
// anything that owns a network access manager: its thread would go on delivering events
// (a peer closing a kept-alive connection, say) into an application being torn down.
// Every main makes one on the stack right after its QApplication.
class ApplicationTeardown
{
public:
    ApplicationTeardown() = default;
    // Deletes the objects handed to own(), the latest first.
    ~ApplicationTeardown();
    Q_DISABLE_COPY_MOVE(ApplicationTeardown)

    // Parents `object` to the application and deletes it when the teardown runs, if it is still there.
    static void own(QObject *object);
};
