/*
 * Keeps the fixed table of car-body parts and answers lookups on it. Each entry ties a part code
 * to the text the part pages report, the name shown to the customer, the key used in requests, the
 * picker page that shows the part, and whether it is paint-only. part() searches the table entry
 * by entry. partsOfPage() returns a hand-written order that can differ from the table's. The two
 * dictionaries are rebuilt on every call, and serviceKey() joins a request key with the work done.
 */
#include "services/sprayPartTable.h"

using namespace Qt::StringLiterals;

namespace {

using C = VMSprayPartCode;
using P = VMSprayPartPage;

// Entries in the order parts() returns. The last flag is paintOnly, and it is set only for the
// four OtherAreas parts.
const QList<VMSprayPart> table = {
    {C::a, u"a"_s, u"前保险杠"_s, u"front_guard"_s, P::FrontSide, false},
    {C::a1, u"a1"_s, u"右前保险杠"_s, u"right_front_guard"_s, P::FrontSide, false},
    {C::a2, u"a2"_s, u"左前保险杠"_s, u"left_front_guard"_s, P::FrontSide, false},
    {C::b, u"b"_s, u"后保险杠"_s, u"back_guard"_s, P::BackSide, false},
    {C::b1, u"b1"_s, u"右后保险杠"_s, u"right_back_guard"_s, P::BackSide, false},
    {C::b2, u"b2"_s, u"左后保险杠"_s, u"left_back_guard"_s, P::BackSide, false},
    {C::i, u"i"_s, u"车顶"_s, u"roof"_s, P::TopSide, false},
    {C::h, u"h"_s, u"后车盖"_s, u"trunk_cover"_s, P::TopSide, false},
    {C::g, u"g"_s, u"前车盖"_s, u"engine_cover"_s, P::TopSide, false},
    {C::e1, u"e1"_s, u"左前车门"_s, u"left_front_door"_s, P::LeftSide, false},
    {C::f1, u"f1"_s, u"左后车门"_s, u"left_back_door"_s, P::LeftSide, false},
    {C::c1, u"c1"_s, u"左前翼子板"_s, u"left_front_wing"_s, P::LeftSide, false},
    {C::j1, u"j1"_s, u"左裙边"_s, u"left_boder"_s, P::LeftSide, false},
    {C::d1, u"d1"_s, u"左后翼子板"_s, u"left_back_wing"_s, P::LeftSide, false},
    {C::f2, u"f2"_s, u"右后车门"_s, u"right_back_door"_s, P::RightSide, false},
    {C::e2, u"e2"_s, u"右前车门"_s, u"right_front_door"_s, P::RightSide, false},
    {C::d2, u"d2"_s, u"右后翼子板"_s, u"right_back_wing"_s, P::RightSide, false},
    {C::j2, u"j2"_s, u"右裙边"_s, u"right_boder"_s, P::RightSide, false},
    {C::c2, u"c2"_s, u"右前翼子板"_s, u"right_front_wing"_s, P::RightSide, false},
    {C::leftMirror, u"leftMirror"_s, u"左后视镜"_s, u"left_rear"_s, P::OtherAreas, true},
    {C::rightMirror, u"rightMirror"_s, u"右后视镜"_s, u"right_rear"_s, P::OtherAreas, true},
    {C::doorKnob, u"doorKnob"_s, u"门把手"_s, u"handle"_s, P::OtherAreas, true},
    {C::wholeCar, u"wholeCar"_s, u"整车改色"_s, u"body"_s, P::OtherAreas, true},
};

} // namespace

const QList<VMSprayPart> &sprayPartTable::parts()
{
    return table;
}

const VMSprayPart &sprayPartTable::part(VMSprayPartCode code)
{
    // A linear scan; there are few entries, and each code appears exactly once.
    for (const VMSprayPart &entry : table) {
        if (entry.code == code)
            return entry;
    }
    // A code missing from the table is declared impossible. The return below only gives this path
    // a reference to return.
    Q_UNREACHABLE();
    return table.first();
}

QList<VMSprayPartCode> sprayPartTable::partsOfPage(VMSprayPartPage page)
{
    switch (page) {
    // These lists follow the page's button order, not the table's. The right side is f2, e2, c2,
    // j2, d2 here, but f2, e2, d2, j2, c2 in the table.
    case P::LeftSide:
        return {C::e1, C::f1, C::c1, C::j1, C::d1};
    case P::RightSide:
        return {C::f2, C::e2, C::c2, C::j2, C::d2};
    case P::FrontSide:
        return {C::a, C::a1, C::a2};
    case P::BackSide:
        return {C::b, C::b1, C::b2};
    case P::TopSide:
        return {C::i, C::h, C::g};
    case P::OtherAreas:
        return {C::leftMirror, C::rightMirror, C::doorKnob, C::wholeCar};
    }
    // Reached only for a value outside the enum.
    return {};
}

// For example, "a1" maps to "右前保险杠". Every codeText in the table is distinct, so no entry
// overwrites another.
QHash<QString, QString> sprayPartTable::codeToServiceNameDic()
{
    QHash<QString, QString> dic;
    for (const VMSprayPart &entry : table)
        dic.insert(entry.codeText, entry.name);
    return dic;
}

// The names are distinct too, so each name keeps its own request key. For example, "整车改色" maps to
// "body".
QHash<QString, QString> sprayPartTable::serviceNameToParaDic()
{
    QHash<QString, QString> dic;
    for (const VMSprayPart &entry : table)
        dic.insert(entry.name, entry.requestKey);
    return dic;
}

QString sprayPartTable::serviceKey(VMSprayPartCode code, VMSprayWork work)
{
    const VMSprayPart &entry = part(code);
    // paintOnly overrides the work chosen. serviceKey(wholeCar, RepairAndPaint) gives
    // "body_paint", while serviceKey(a, RepairAndPaint) gives "front_guard_both".
    const bool paint = entry.paintOnly || work == VMSprayWork::Paint;
    return (paint ? u"%1_paint"_s : u"%1_both"_s).arg(entry.requestKey);
}
