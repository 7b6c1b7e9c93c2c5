#pragma once

#include <QList>

class QJsonObject;
class QWidget;

// Turns one page reply into new, filled rows: one per element of the reply's `data`,
// in order. The rows belong to the caller; rows of lists whose rows differ in height
// carry their height as `cellHeight`. Reformers keep no state between replies.
class VMBaseReformer
{
public:
    virtual ~VMBaseReformer();
    virtual QList<QWidget *> reformData(const QJsonObject &reply) const = 0;
};
