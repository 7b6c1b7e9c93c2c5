/*
 * Writes the info line, under velmora.app, for an entry point that has no factory.
 */
#include "core/app/EntryPoint.h"

#include "core/app/AppLogging.h"

namespace EntryPoints {

void logMissing(const QString &name)
{
    qCInfo(lcApp).noquote() << "no screen registered for" << name;
}

} // namespace EntryPoints
