#pragma once

#include <QString>

#include <functional>
#include <memory>

class VMBaseReformer;

// Reformers by class name, as generic lists are told which reformer turns their
// replies into rows. Each area registers its reformers in its registration function.
class VMReformerRegistry
{
public:
    using Factory = std::function<std::unique_ptr<VMBaseReformer>()>;

    VMReformerRegistry() = delete;

    // A later registration of the same name replaces the earlier one.
    static void registerReformer(const QString &className, Factory factory);
    // A new reformer of that class, or none when no reformer has that name.
    static std::unique_ptr<VMBaseReformer> reformerWithClassName(const QString &className);
};
