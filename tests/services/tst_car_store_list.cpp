#include "services/VMCarStoreList.h"
#include "standin/StandinServer.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

QJsonArray stores(const QStringList &ids)
{
    QJsonArray page;
    for (const QString &id : ids) {
        page.append(QJsonObject{{u"id"_s, id},
                                {u"carStoreName"_s, u"门店 "_s + id},
                                {u"carStoreAddress"_s, u"睢宁县天虹大道158号"_s},
                                {u"highPraiseRate"_s, u"98%"_s},
                                {u"distance"_s, 1.5}});
    }
    return page;
}

} // namespace

// The partner-store list against the in-process stand-in: pages, their numbers, and
// the replies that are not pages.
class CarStoreListTest : public QObject
{
    Q_OBJECT

private:
    StandinFixture standin;
    std::unique_ptr<VMCarStoreList> list;

    // Fetches and waits for the answer: whether a page was added.
    bool fetch(bool refresh)
    {
        std::optional<bool> added;
        list->fetch(refresh, [&added](bool pageAdded) { added = pageAdded; });
        if (!QTest::qWaitFor([&added] { return added.has_value(); }, 10000))
            return false;
        return *added;
    }

    QList<int> pagesAsked() const
    {
        QList<int> pages;
        for (const StandinRequest &request : standin->requests(VMCarStoreList::washEndpoint()))
            pages.append(request.json.value(u"pageno"_s).toInt());
        return pages;
    }

    QStringList rowIds() const
    {
        QStringList ids;
        for (const VMCarStoreRow &row : list->rows())
            ids.append(row.storeID);
        return ids;
    }

private slots:
    void init()
    {
        standin.reset();
        standin->setRecording(true);
        list = std::make_unique<VMCarStoreList>(VMCarStoreList::washEndpoint(), u"117.9"_s, u"33.8"_s);
    }

    // The list has no end: an empty page adds nothing, and the next pull asks for the
    // page after it; a failed page keeps the rows and is not asked for again.
    void pagesGoOnPastAnEmptyPageAndAFailure()
    {
        standin->setReply(VMCarStoreList::washEndpoint(), StandinReply::success(stores({u"1"_s, u"2"_s})));
        QVERIFY(fetch(true));
        QCOMPARE(list->currentPage(), 1);
        QCOMPARE(rowIds(), (QStringList{u"1"_s, u"2"_s}));

        standin->setReply(VMCarStoreList::washEndpoint(), StandinReply::success(QJsonArray()));
        QVERIFY(fetch(false));
        QCOMPARE(rowIds().size(), 2);

        standin->setReply(VMCarStoreList::washEndpoint(),
                          StandinReply::raw(QByteArrayLiteral("oops"), QByteArrayLiteral("text/plain"), 500));
        QVERIFY(!fetch(false));
        QCOMPARE(list->currentPage(), 3);
        QCOMPARE(rowIds().size(), 2);

        standin->setReply(VMCarStoreList::washEndpoint(), StandinReply::success(stores({u"3"_s})));
        QVERIFY(fetch(false));
        QCOMPARE(rowIds(), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE(pagesAsked(), (QList<int>{1, 2, 3, 4}));

        // A refresh starts over at page 1 and replaces the rows.
        QVERIFY(fetch(true));
        QCOMPARE(rowIds(), QStringList{u"3"_s});
        QCOMPARE(list->currentPage(), 1);
    }

    // A refusal is not a page, even with stores in it: the rows stay and the caller hears so.
    void aRefusedReplyChangesNothing()
    {
        standin->setReply(VMCarStoreList::washEndpoint(), StandinReply::success(stores({u"1"_s})));
        QVERIFY(fetch(true));
        QJsonObject refused{{u"status"_s, u"1"_s}, {u"info"_s, u"系统繁忙"_s}, {u"data"_s, stores({u"9"_s})}};
        standin->setReply(VMCarStoreList::washEndpoint(), StandinReply::json(refused));
        QVERIFY(!fetch(true));
        QCOMPARE(rowIds(), QStringList{u"1"_s});
        QVERIFY(!fetch(false));
        QCOMPARE(rowIds(), QStringList{u"1"_s});
        QCOMPARE(list->currentPage(), 2);
    }

    void aFailedFirstPageLeavesTheCounterAtNothing()
    {
        standin->setReply(VMCarStoreList::washEndpoint(), StandinReply::failure(u"系统繁忙"_s));
        QVERIFY(!fetch(true));
        QCOMPARE(list->currentPage(), 0);
        QVERIFY(list->rows().isEmpty());
        standin->setReply(VMCarStoreList::washEndpoint(), StandinReply::success(stores({u"1"_s})));
        QVERIFY(fetch(false));
        QCOMPARE(pagesAsked(), (QList<int>{1, 1}));
    }

    // The position is the one known when the list was made; the filter's choice goes
    // into every later request.
    void requestsCarryThePositionAndTheFilter()
    {
        standin->setReply(VMCarStoreList::washEndpoint(), StandinReply::success(QJsonArray()));
        list->applyFilter({{u"地区条件"_s, u"全部"_s}, {u"排序条件"_s, u"距离优先"_s}});
        QVERIFY(fetch(true));
        const QJsonObject sent = standin->requests(VMCarStoreList::washEndpoint()).constLast().json;
        const QJsonObject expected{{u"cityId"_s, u"11067"_s},  {u"areaId"_s, u"1"_s}, {u"longitude"_s, u"117.9"_s},
                                   {u"latitude"_s, u"33.8"_s}, {u"pageno"_s, 1},      {u"pagesize"_s, 20},
                                   {u"condition"_s, 1}};
        QCOMPARE(sent, expected);
    }
};

VELMORA_LOGIC_TEST_MAIN(CarStoreListTest)
#include "tst_car_store_list.moc"
