#include "core/lists/VMReformerRegistry.h"

#include "core/lists/VMBaseReformer.h"
#include "market/VMCarListReformer.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

template<typename Reformer>
std::unique_ptr<VMBaseReformer> make()
{
    return std::make_unique<Reformer>();
}

// One line per reformer of the app.
QHash<QString, VMReformerRegistry::Factory> &factories()
{
    static QHash<QString, VMReformerRegistry::Factory> table{
        {u"VMCarListReformer"_s, make<VMCarListReformer>},
    };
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
    return it == factories().cend() || !*it ? nullptr : (*it)();
}
