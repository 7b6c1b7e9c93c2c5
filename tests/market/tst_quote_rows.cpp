/*
 * Checks VMQuotePriceCellReformer, which turns each quote in a reply's data array into a
 * VMQuotePriceRow. A quote comes in one of two shapes. The flat shape has quoteId and the store
 * keys at the top level. The nested shape has id and the store inside carStoreBean. The cases show
 * which keys each shape reads and which it ignores, with describe() flattening a row and shows()
 * giving the expected map for the baseline built by quote().
 */
#include "market/VMQuotePriceCellReformer.h"
#include "market/VMQuotePriceRow.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

QVariantMap describe(const VMQuotePriceRow &row)
{
    return {
        {u"Id"_s, row.Id},
        {u"createDate"_s, row.createDate},
        {u"payState"_s, row.payState},
        {u"store"_s, QStringList{row.storeImageUrl, row.storeName, row.storeAddress, row.storePraise}},
        {u"price"_s, row.price},
        {u"commission"_s, row.hasCommission ? row.commission : u"<none>"_s},
        {u"memo"_s, row.memo},
        {u"contact"_s, QStringList{row.contactName, row.contactNo}},
        {u"height"_s, row.cellHeight()},
    };
}

// Store keys used both at the top level and as carStoreBean; storeShown lists the row's image,
// name, address and praise in that order.
const QJsonObject store{{u"carStoreImage"_s, u"http://h/s.png"_s},
                        {u"carStoreName"_s, u"一号店"_s},
                        {u"carStoreAddress"_s, u"长街 1 号"_s},
                        {u"highPraiseRate"_s, u"98%"_s}};
const QStringList storeShown{u"http://h/s.png"_s, u"一号店"_s, u"长街 1 号"_s, u"98%"_s};

QJsonObject quote(const QJsonObject &extra)
{
    // Baseline quote: an empty commission text counts as no commission, and price 12.5 is expected
    // as "12.5 万".
    QJsonObject q{{u"sendTime"_s, u"2026-05-02 09:00"_s},
                  {u"state"_s, 0},
                  {u"price"_s, 12.5},
                  {u"commission"_s, u""_s},
                  {u"memo"_s, u"现车"_s},
                  {u"merchantInfoName"_s, u"王五"_s},
                  {u"merchantNo"_s, u"13800000000"_s}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        q.insert(it.key(), it.value());
    return q;
}

// Expected map for the baseline with the changes layered on top; height 414 without commission
// grows by 38 to 452 when the commission line shows.
QVariantMap shows(const QVariantMap &changes)
{
    QVariantMap map{{u"Id"_s, u"q1"_s},           {u"createDate"_s, u"2026-05-02 09:00"_s},
                    {u"payState"_s, u"未选中"_s}, {u"store"_s, storeShown},
                    {u"price"_s, u"12.5 万"_s},   {u"commission"_s, u"<none>"_s},
                    {u"memo"_s, u"现车"_s},       {u"contact"_s, QStringList{u"王五"_s, u"13800000000"_s}},
                    {u"height"_s, 414.0}};
    map.insert(changes);
    return map;
}

} // namespace

class QuoteRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void quoteRows_data()
    {
        QTest::addColumn<QJsonObject>("quote");
        QTest::addColumn<QVariantMap>("expected");

        // Flat shape: quoteId rather than id gives the Id, and the store is read from the
        // top-level keys.
        QJsonObject flat = quote({{u"quoteId"_s, u"q1"_s}, {u"id"_s, u"other"_s}});
        for (auto it = store.begin(); it != store.end(); ++it)
            flat.insert(it.key(), it.value());
        QTest::newRow("flat, no commission") << flat << shows({});
        // With carStoreBean present, the Id comes from id, and the top-level quoteId and
        // carStoreName are not read.
        QTest::newRow("nested: id and store from the nested object, flat keys ignored") << quote(
            {{u"id"_s, u"q1"_s}, {u"quoteId"_s, u"flat"_s}, {u"carStoreName"_s, u"别店"_s}, {u"carStoreBean"_s, store}})
                                                                                        << shows({});
        QTest::newRow("with commission, chosen")
            << quote({{u"id"_s, u"q1"_s}, {u"carStoreBean"_s, store}, {u"commission"_s, u"500"_s}, {u"state"_s, 1}})
            << shows({{u"commission"_s, u"500 元"_s}, {u"payState"_s, u"选中"_s}, {u"height"_s, 452.0}});
        // A numeric commission and a state given as the text "1" are read like their string and
        // number forms.
        QTest::newRow("numeric commission, state as text")
            << quote({{u"id"_s, u"q1"_s}, {u"carStoreBean"_s, store}, {u"commission"_s, 300}, {u"state"_s, u"1"_s}})
            << shows({{u"commission"_s, u"300 元"_s}, {u"payState"_s, u"选中"_s}, {u"height"_s, 452.0}});
        // State 2 has no text, and a non-string price or memo gives an empty text. A null
        // carStoreBean leaves every store field empty. The height stays at 414 because no
        // commission line shows.
        QTest::newRow("unknown state, missing texts, nested store not an object")
            << QJsonObject{{u"id"_s, u"q1"_s},
                           {u"carStoreBean"_s, QJsonValue::Null},
                           {u"state"_s, 2},
                           {u"price"_s, QJsonArray()},
                           {u"memo"_s, QJsonObject()}}
            << QVariantMap{
                   {u"Id"_s, u"q1"_s},         {u"createDate"_s, QString()},
                   {u"payState"_s, QString()}, {u"store"_s, QStringList{QString(), QString(), QString(), QString()}},
                   {u"price"_s, QString()},    {u"commission"_s, u"<none>"_s},
                   {u"memo"_s, QString()},     {u"contact"_s, QStringList{QString(), QString()}},
                   {u"height"_s, 414.0}};
    }
    void quoteRows()
    {
        QFETCH(QJsonObject, quote);
        QFETCH(QVariantMap, expected);
        const ListRows rows = VMQuotePriceCellReformer().reformData({{u"data"_s, QJsonArray{quote}}});
        QCOMPARE(rows.size(), 1);
        const auto *row = listRowAs<VMQuotePriceRow>(rows.first());
        QVERIFY(row);
        QCOMPARE(row->cellKind(), u"VMQuotePriceCell"_s);
        QCOMPARE(describe(*row), expected);
    }

    // An empty array, a string in place of the array and an empty reply all give no rows.
    void repliesWithoutQuotes()
    {
        QVERIFY(VMQuotePriceCellReformer().reformData({{u"data"_s, QJsonArray()}}).isEmpty());
        QVERIFY(VMQuotePriceCellReformer().reformData({{u"data"_s, u"x"_s}}).isEmpty());
        QVERIFY(VMQuotePriceCellReformer().reformData({}).isEmpty());
    }

    // The shape is chosen per quote, so a flat quote and a nested quote in one reply each keep
    // their own Id and store.
    void bothShapesInOneReply()
    {
        const ListRows rows = VMQuotePriceCellReformer().reformData(
            {{u"data"_s,
              QJsonArray{quote({{u"quoteId"_s, u"a"_s}}), quote({{u"id"_s, u"b"_s}, {u"carStoreBean"_s, store}})}}});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(listRowAs<VMQuotePriceRow>(rows.at(0))->Id, u"a"_s);
        QCOMPARE(listRowAs<VMQuotePriceRow>(rows.at(1))->Id, u"b"_s);
        QCOMPARE(listRowAs<VMQuotePriceRow>(rows.at(1))->storeName, u"一号店"_s);
    }
};

VELMORA_LOGIC_TEST_MAIN(QuoteRowsTest)
#include "tst_quote_rows.moc"
