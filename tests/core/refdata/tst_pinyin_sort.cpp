/*
 * Checks how reference models work out their index letter and sort string, and how
 * LTPinyinSortModelFactory groups models into lettered sections. A model built from a name alone
 * takes both keys from the name's pinyin. A stored reading, or a letter and sort string set
 * directly, takes the place of that pinyin. The factory sorts on construction: sortedSections
 * holds the section letters and sortedItems holds each section's models at the same index, and
 * sectionsOf flattens them into one line per section.
 */
#include "core/refdata/LTPinyinSortModelFactory.h"
#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/TNCityModel.h"
#include "tests/support/TestSupport.h"

using namespace Qt::StringLiterals;

namespace {

// A city with only its name set, so both sort keys must come from the name.
std::shared_ptr<TNCityModel> city(const QString &name)
{
    auto item = std::make_shared<TNCityModel>();
    item->name = name;
    return item;
}

// A brand as the brand list makes it: lettered by its initial, ordered by its id.
std::shared_ptr<TNCarBrandModel> brand(const QString &id, const QString &name, char16_t initial)
{
    auto item = std::make_shared<TNCarBrandModel>();
    item->code = id;
    item->name = name;
    // An initial of 0 leaves the letter unset; see letterUnsetTakesBothFromTheName.
    item->setFirstLetter(initial);
    item->setSortString(id);
    return item;
}

// Sections as "B:保定,北京" lines, one per section.
QStringList sectionsOf(const LTPinyinSortModelFactory &factory)
{
    QStringList lines;
    for (int s = 0; s < factory.sortedSections.size(); ++s) {
        QStringList names;
        // Names come in the order the factory sorted them within the section.
        for (const auto &item : factory.sortedItems.at(s))
            names.append(item->name);
        lines.append(factory.sortedSections.at(s) + u':' + names.join(u','));
    }
    return lines;
}

} // namespace

class PinyinSortTest : public QObject
{
    Q_OBJECT

private slots:
    void sortKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sortString");
        QTest::addColumn<QChar>("letter");
        // Pinyin is upper-cased, without tone marks, with one space between syllables; in every
        // row here the letter is the first character of the sort string.
        QTest::newRow("Chinese") << u"北京"_s << u"BEI JING"_s << QChar(u'B');
        QTest::newRow("Chinese with a tone mark dropped") << u"徐州市"_s << u"XU ZHOU SHI"_s << QChar(u'X');
        QTest::newRow("Latin") << u"smart"_s << u"SMART"_s << QChar(u'S');
        QTest::newRow("digits") << u"911"_s << u"911"_s << QChar(u'9');
        // Latin text and digits are upper-cased and run into the neighbouring syllables with no
        // space: "宝马3系" gives "BAO MA3XI".
        QTest::newRow("mixed") << u"宝马3系"_s << u"BAO MA3XI"_s << QChar(u'B');
        // Text with no Latin form is kept as written, and its first character becomes the letter.
        QTest::newRow("no Latin form") << u"한국"_s << u"한국"_s << QChar(u'한');
    }

    void sortKeys()
    {
        QFETCH(QString, name);
        QFETCH(QString, sortString);
        QFETCH(QChar, letter);
        auto item = city(name);
        QCOMPARE(QChar(item->firstLetter()), letter);
        QCOMPARE(item->sortString(), sortString);
    }

    void keyStartingWithNulIsWorkedOutOnce()
    {
        // 0 means "not worked out": such a name takes "#" and keeps it.
        auto item = city(QString(QChar(u'\0')) + u"北京"_s);
        QCOMPARE(item->firstLetter(), u'#');
        item->setSortString(u"KEPT"_s);
        QCOMPARE(item->firstLetter(), u'#');
        // A sort string set by hand is kept as given.
        QCOMPARE(item->sortString(), u"KEPT"_s);
    }

    void storedReadingDecidesBoth()
    {
        auto changsha = city(u"长沙市"_s);
        // The stored reading wins over the name's own pinyin for both keys.
        changsha->setStoredReading(u"CHANG SHA SHI"_s);
        QCOMPARE(changsha->firstLetter(), u'C');
        QCOMPARE(changsha->sortString(), u"CHANG SHA SHI"_s);
        // No stored reading: the name's pinyin, as before.
        auto beijing = city(u"北京"_s);
        // An empty stored reading counts as none.
        beijing->setStoredReading(QString());
        QCOMPARE(beijing->firstLetter(), u'B');
        QCOMPARE(beijing->sortString(), u"BEI JING"_s);
    }

    void letterUnsetTakesBothFromTheName()
    {
        // A brand stored without an initial keeps its id as sort string only until
        // its letter is first read.
        auto item = brand(u"16"_s, u"大众"_s, 0);
        QCOMPARE(item->firstLetter(), u'D');
        QCOMPARE(item->sortString(), u"DA ZHONG"_s);
    }

    void sections_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sections");
        // "保定" (BAO DING) comes before "北京" (BEI JING) because A precedes E in the second letter.
        QTest::newRow("two B cities in pinyin order")
            << QStringList{u"北京"_s, u"广州"_s, u"保定"_s} << QStringList{u"B:保定,北京"_s, u"G:广州"_s};
        // Sections run from A to Z with "#" last. "911" and "한국" have letters outside A to Z and
        // go under "#". Within S, "SHANG HAI" precedes "SMART" because H precedes M.
        QTest::newRow("letters, then the rest under #")
            << QStringList{u"911"_s, u"上海"_s, u"smart"_s, u"安徽"_s, u"한국"_s, u"Model 3"_s}
            << QStringList{u"A:安徽"_s, u"M:Model 3"_s, u"S:上海,smart"_s, u"#:911,한국"_s};
        QTest::newRow("upper case before lower case inside a section")
            << QStringList{u"suzhou"_s, u"苏州"_s} << QStringList{u"S:苏州,suzhou"_s};
        // No items give no sections, rather than empty ones.
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }

    void sections()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, sections);
        QList<std::shared_ptr<TNCityModel>> items;
        for (const QString &name : names)
            items.append(city(name));
        LTPinyinSortModelFactory factory(LTPinyinSortModelFactory::itemsOf(items));
        QCOMPARE(sectionsOf(factory), sections);
        // The two lists must have the same length, so every section index has its items.
        QCOMPARE(factory.sortedItems.size(), factory.sortedSections.size());

        // Sorting a second time leaves the sections unchanged.
        factory.sort();
        QCOMPARE(sectionsOf(factory), sections);
    }

    void brandsBySectionLetterAndIdAsText()
    {
        auto unlimited = std::make_shared<TNCarBrandModel>();
        unlimited->name = u"不限"_s;
        // The unlimited entry's '*' letter gets a section of its own ahead of the letters.
        unlimited->setSortString(u"0"_s);
        unlimited->setFirstLetter(u'*');
        const QList<std::shared_ptr<TNCarBrandModel>> brands{
            brand(u"9"_s, u"标致"_s, u'B'), brand(u"16"_s, u"大众"_s, u'D'),  brand(u"10"_s, u"保时捷"_s, u'B'),
            brand(u"4"_s, u"宝马"_s, u'B'), brand(u"53"_s, u"smart"_s, u's'), unlimited,
        };
        LTPinyinSortModelFactory factory(LTPinyinSortModelFactory::itemsOf(brands));
        // Within B the ids compare as text: "10" < "4" < "9" gives 保时捷, 宝马, 标致. The lower-case 's'
        // of smart is not an upper-case letter, so it goes under "#".
        QCOMPARE(sectionsOf(factory), QStringList({u"*:不限"_s, u"B:保时捷,宝马,标致"_s, u"D:大众"_s, u"#:smart"_s}));
    }
};

VELMORA_LOGIC_TEST_MAIN(PinyinSortTest)
#include "tst_pinyin_sort.moc"
