#pragma once

#include "core/lists/ListRow.h"

class QJsonObject;

// Turns one page reply into rows: one per element of the reply's `data`, in order,
// each a widget-free value carrying its height and its cell kind. Reformers keep no
// state between replies; generic lists find theirs by class name (VMReformerRegistry).
class VMBaseReformer
{
public:
    virtual ~VMBaseReformer();
    virtual ListRows reformData(const QJsonObject &reply) const = 0;
};
