/*
 * Maps class names to factories in one process-wide table and builds a new reformer on each
 * lookup, so each list owns its own reformer.
 */
#include "core/lists/VMReformerRegistry.h"

#include "core/lists/VMBaseReformer.h"

#include <QHash>

namespace {

// Filled by the areas' registration functions.
QHash<QString, VMReformerRegistry::Factory> &factories()
{
    // A function-local static is built on first use, so registrations run from any static
    // initialiser still find the table.
    static QHash<QString, VMReformerRegistry::Factory> table;
    return table;
}

} // namespace

void VMReformerRegistry::registerReformer(const QString &className, Factory factory)
{
    factories().insert(className, std::move(factory));
}

std::unique_ptr<VMBaseReformer> VMReformerRegistry::reformerWithClassName(const QString &className)
{
    const auto it = factories().constFind(className);
    // An empty factory counts as unregistered and gives null, just as an unknown name does.
    return it == factories().cend() || !*it ? nullptr : (*it)();
}
