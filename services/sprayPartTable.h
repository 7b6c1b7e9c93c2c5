#pragma once

#include "services/VMSprayPartCode.h"

#include <QHash>
#include <QList>
#include <QString>

// The page of the part picker that shows a part, by its place from the left.
enum class VMSprayPartPage { LeftSide = 0, RightSide = 1, FrontSide = 2, BackSide = 3, TopSide = 4, OtherAreas = 5 };

// What is done to a part: paint only, or repair and paint.
enum class VMSprayWork { Paint, RepairAndPaint };

struct VMSprayPart
{
    VMSprayPartCode code;
    QString codeText;   // as the part pages report it
    QString name;       // shown to the customer; also finds a part's rows again
    QString requestKey; // names the part's prices and, with a suffix, its service
    VMSprayPartPage page;
    bool paintOnly; // no repair-and-paint offer
};

// The fixed table of the 23 car-body parts of a body-repair order.
class sprayPartTable
{
public:
    sprayPartTable() = delete;

    // Every part, in the table's order.
    static const QList<VMSprayPart> &parts();
    static const VMSprayPart &part(VMSprayPartCode code);
    // The parts of one picker page, in the order the page tests its buttons.
    static QList<VMSprayPartCode> partsOfPage(VMSprayPartPage page);

    // The two look-ups the order screen keeps: code text to name, name to request key.
    static QHash<QString, QString> codeToServiceNameDic();
    static QHash<QString, QString> serviceNameToParaDic();

    // "front_guard_paint", "front_guard_both"; a paint-only part is always "_paint".
    static QString serviceKey(VMSprayPartCode code, VMSprayWork work);
};
