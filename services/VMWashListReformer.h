#pragma once

#include "core/lists/VMBaseReformer.h"

#include <QList>

struct VMWashServiceRow;

// Turns a `washServiceList` reply into service rows (VMWashServiceRow), one per element
// of its `data`, in order, none chosen. It does not judge the reply; its caller does.
class VMWashListReformer : public VMBaseReformer
{
public:
    ListRows reformData(const QJsonObject &reply) const override;
    // The same rows as values, for the order that keeps its choices in them.
    QList<VMWashServiceRow> serviceRows(const QJsonObject &reply) const;
};
