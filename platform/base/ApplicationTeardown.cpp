/*
 * Objects handed to own() are parented to the application and kept as guarded pointers. The
 * teardown deletes them, newest first.
 */
#include "platform/base/ApplicationTeardown.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>

namespace {

QList<QPointer<QObject>> &owned()
{
    static QList<QPointer<QObject>> objects;
    return objects;
}

} // namespace

ApplicationTeardown::~ApplicationTeardown()
{
    // A pointer that Qt has already nulled deletes nothing.
    while (!owned().isEmpty())
        delete owned().takeLast().data();
}

void ApplicationTeardown::own(QObject *object)
{
    object->setParent(QCoreApplication::instance());
    owned().append(object);
}
