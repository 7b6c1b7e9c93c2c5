#pragma once

#include "core/lists/VMBaseReformer.h"

#include <QList>

struct VMCarStoreRow;

// Turns a `washStoreList` or `sprayStoreList` page into store rows (VMCarStoreRow), one
// per element of its `data`, in order, none chosen, each as high as its address needs.
// It does not judge the reply; its caller does.
class VMCarStoreListReformer : public VMBaseReformer
{
public:
    ListRows reformData(const QJsonObject &reply) const override;
    // The same rows as values.
    QList<VMCarStoreRow> storeRows(const QJsonObject &reply) const;
};
