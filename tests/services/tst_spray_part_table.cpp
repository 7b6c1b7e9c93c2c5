/*
 * Checks the spray part table: for each of the 23 parts, its code and the code's text form, its
 * display name, its request key, its page, and whether it can only be painted. The data function
 * lists every part. The test round-trips each code through its text, then compares the part
 * record, the page list and both lookup dictionaries, and derives the two service keys. Further
 * tests check that no code or name repeats, that unknown text gives no code, and the button order
 * on each page.
 */
#include "services/sprayPartTable.h"
#include "tests/support/TestSupport.h"

#include <QApplication>

using namespace Qt::StringLiterals;

// Registers the page enum so that QTest can keep it in a data column.
Q_DECLARE_METATYPE(VMSprayPartPage)

class SprayPartTableTest : public QObject
{
    Q_OBJECT

private slots:
    void everyPartAsTheBusinessNamesIt_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("requestKey");
        QTest::addColumn<VMSprayPartPage>("page");
        QTest::addColumn<bool>("paintOnly");
        using P = VMSprayPartPage;
        // One row per part. The code and the key are Latin-1 text, converted with
        // QString::fromLatin1 when the rows are added.
        const struct
        {
            const char *code;
            QString name;
            const char *key;
            P page;
            bool paintOnly;
        } rows[] = {
            {"a", u"前保险杠"_s, "front_guard", P::FrontSide, false},
            {"a1", u"右前保险杠"_s, "right_front_guard", P::FrontSide, false},
            {"a2", u"左前保险杠"_s, "left_front_guard", P::FrontSide, false},
            {"b", u"后保险杠"_s, "back_guard", P::BackSide, false},
            {"b1", u"右后保险杠"_s, "right_back_guard", P::BackSide, false},
            {"b2", u"左后保险杠"_s, "left_back_guard", P::BackSide, false},
            {"i", u"车顶"_s, "roof", P::TopSide, false},
            {"h", u"后车盖"_s, "trunk_cover", P::TopSide, false},
            {"g", u"前车盖"_s, "engine_cover", P::TopSide, false},
            {"e1", u"左前车门"_s, "left_front_door", P::LeftSide, false},
            {"f1", u"左后车门"_s, "left_back_door", P::LeftSide, false},
            {"c1", u"左前翼子板"_s, "left_front_wing", P::LeftSide, false},
            {"j1", u"左裙边"_s, "left_boder", P::LeftSide, false},
            {"d1", u"左后翼子板"_s, "left_back_wing", P::LeftSide, false},
            {"f2", u"右后车门"_s, "right_back_door", P::RightSide, false},
            {"e2", u"右前车门"_s, "right_front_door", P::RightSide, false},
            {"d2", u"右后翼子板"_s, "right_back_wing", P::RightSide, false},
            {"j2", u"右裙边"_s, "right_boder", P::RightSide, false},
            {"c2", u"右前翼子板"_s, "right_front_wing", P::RightSide, false},
            {"leftMirror", u"左后视镜"_s, "left_rear", P::OtherAreas, true},
            {"rightMirror", u"右后视镜"_s, "right_rear", P::OtherAreas, true},
            {"doorKnob", u"门把手"_s, "handle", P::OtherAreas, true},
            {"wholeCar", u"整车改色"_s, "body", P::OtherAreas, true},
        };
        // Each data row is named by its code, so a failure names the part.
        for (const auto &row : rows)
            QTest::newRow(row.code) << QString::fromLatin1(row.code) << row.name << QString::fromLatin1(row.key)
                                    << row.page << row.paintOnly;
    }

    void everyPartAsTheBusinessNamesIt()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, requestKey);
        QFETCH(VMSprayPartPage, page);
        QFETCH(bool, paintOnly);

        const std::optional<VMSprayPartCode> partCode = sprayPartCodeFromText(code);
        QVERIFY(partCode);
        // Converting text to a code and back must give the same text.
        QCOMPARE(sprayPartCodeText(*partCode), code);
        const VMSprayPart &part = sprayPartTable::part(*partCode);
        QCOMPARE(part.name, name);
        QCOMPARE(part.requestKey, requestKey);
        QCOMPARE(part.page, page);
        QCOMPARE(part.paintOnly, paintOnly);
        QVERIFY(sprayPartTable::partsOfPage(page).contains(*partCode));

        // The code-to-name and name-to-key dictionaries must agree with the part record.
        QCOMPARE(sprayPartTable::codeToServiceNameDic().value(code), name);
        QCOMPARE(sprayPartTable::serviceNameToParaDic().value(name), requestKey);

        // Painting always uses the request key plus _paint. Repair and paint uses _both, except on
        // paint-only parts.
        QCOMPARE(sprayPartTable::serviceKey(*partCode, VMSprayWork::Paint), requestKey + u"_paint"_s);
        // The paint-only parts are never asked for a repair.
        QCOMPARE(sprayPartTable::serviceKey(*partCode, VMSprayWork::RepairAndPaint),
                 requestKey + (paintOnly ? u"_paint"_s : u"_both"_s));
    }

    void tableHasTwentyThreeDistinctParts()
    {
        // Both dictionaries having 23 entries means no two parts share a code or a name.
        QCOMPARE(sprayPartTable::parts().size(), 23);
        QCOMPARE(sprayPartTable::codeToServiceNameDic().size(), 23);
        QCOMPARE(sprayPartTable::serviceNameToParaDic().size(), 23);
        // Unknown text and the empty string give no code.
        QVERIFY(!sprayPartCodeFromText(u"z9"_s));
        QVERIFY(!sprayPartCodeFromText(QString()));
    }

    void pagesListTheirButtonsInTheirOwnOrder()
    {
        using C = VMSprayPartCode;
        QCOMPARE(sprayPartTable::partsOfPage(VMSprayPartPage::LeftSide), QList<C>({C::e1, C::f1, C::c1, C::j1, C::d1}));
        // The right side's order differs from the order of the data rows above, so each page's
        // list is checked in full.
        QCOMPARE(sprayPartTable::partsOfPage(VMSprayPartPage::RightSide),
                 QList<C>({C::f2, C::e2, C::c2, C::j2, C::d2}));
        QCOMPARE(sprayPartTable::partsOfPage(VMSprayPartPage::FrontSide), QList<C>({C::a, C::a1, C::a2}));
        QCOMPARE(sprayPartTable::partsOfPage(VMSprayPartPage::BackSide), QList<C>({C::b, C::b1, C::b2}));
        QCOMPARE(sprayPartTable::partsOfPage(VMSprayPartPage::TopSide), QList<C>({C::i, C::h, C::g}));
        QCOMPARE(sprayPartTable::partsOfPage(VMSprayPartPage::OtherAreas),
                 QList<C>({C::leftMirror, C::rightMirror, C::doorKnob, C::wholeCar}));
    }
};

VELMORA_TEST_MAIN(SprayPartTableTest)
#include "tst_spray_part_table.moc"
