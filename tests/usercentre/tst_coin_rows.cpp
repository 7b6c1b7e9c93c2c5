/*
 * Tests the two row builders of the coin page. One turns a member reply's increase curve into
 * earning rows, each with a share measured against the largest coin amount in the reply; the other
 * turns a spending list into rows with a minus-signed amount. The helpers build replies in the
 * shape the earning builder reads, with the curve under data. The cases cover text or non-numeric
 * values, a reply with no coins at all, malformed replies and non-object elements.
 */
#include "tests/support/TestSupport.h"
#include "usercentre/VMVirtualCoinConsumeCellReformer.h"
#include "usercentre/VMVirtualCoinConsumeRow.h"
#include "usercentre/VMVirtualCoinIncreaseCellReformer.h"
#include "usercentre/VMVirtualCoinIncreaseRow.h"

#include <QJsonArray>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A success reply with the curve under data.increaseCurve; goldNum is filled in but never checked
// here.
QJsonObject memberReply(const QJsonArray &curve)
{
    return {{u"status"_s, u"0"_s}, {u"data"_s, QJsonObject{{u"goldNum"_s, 120}, {u"increaseCurve"_s, curve}}}};
}

// Times and coins are taken as QJsonValue so a case can pass numbers, numeric text or non-numeric
// text.
QJsonObject earning(const QString &name, const QJsonValue &times, const QJsonValue &coins)
{
    return {{u"name"_s, name}, {u"increaseNum"_s, times}, {u"increaseGold"_s, coins}};
}

QList<VMVirtualCoinIncreaseRow> earningRows(const QJsonObject &reply)
{
    QList<VMVirtualCoinIncreaseRow> rows;
    for (const auto &row : VMVirtualCoinIncreaseCellReformer().reformData(reply))
        rows.append(*listRowAs<VMVirtualCoinIncreaseRow>(row));
    return rows;
}

} // namespace

// The coin page's rows: ways of earning measured against the largest, and spending records.
class CoinRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void earningRowsShareTheLargestCoins()
    {
        const QList<VMVirtualCoinIncreaseRow> rows = earningRows(memberReply(
            {earning(u"注册奖励"_s, 1, 100), earning(u"分享奖励"_s, 3, 30), earning(u"洗车奖励"_s, u"2"_s, u"0"_s)}));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1).name, u"分享奖励"_s);
        QCOMPARE(rows.at(1).increaseTimes, 3);
        QCOMPARE(rows.at(1).increaseCount, 30);
        for (const VMVirtualCoinIncreaseRow &row : rows) {
            // topValue is the largest coin amount in the whole reply (100 here), and every row
            // carries it.
            QCOMPARE(row.topValue, 100.0);
            QCOMPARE(row.cellHeight(), 70.0);
        }
        const double board = 300;
        // The largest draws the whole line, its bubble's left edge at board - 57.
        QCOMPARE(rows.at(0).share(), 1.0);
        QCOMPARE(rows.at(0).bubbleX(board), board - 57);
        // The share is coins over topValue: 30 / 100 = 0.3.
        QCOMPARE(rows.at(1).share(), 0.3);
        // No coins: no line, the bubble where it starts.
        QCOMPARE(rows.at(2).share(), 0.0);
        // A zero share puts the bubble at -37 whatever the board width; a full share puts it at
        // board - 57.
        QCOMPARE(rows.at(2).bubbleX(board), -37.0);
        QCOMPARE(rows.at(1).timesText() + rows.at(1).coinsText(), u"3次 +30"_s);
        // The coins text carries its own leading space, so appending it to the times text reads
        // "3次 +30".
        QCOMPARE(rows.at(1).coinsText(), u" +30"_s);
    }

    void noCoinsAnywhereDividesByNothing()
    {
        const QList<VMVirtualCoinIncreaseRow> rows =
            earningRows(memberReply({earning(u"注册奖励"_s, 0, 0), earning(u"分享奖励"_s, 0, u"abc"_s)}));
        QCOMPARE(rows.size(), 2);
        for (const VMVirtualCoinIncreaseRow &row : rows) {
            QCOMPARE(row.topValue, 0.0);
            QCOMPARE(row.share(), 0.0);
            // Checks that the result is finite before comparing it, so a division by a zero
            // topValue cannot hide as NaN.
            QVERIFY(std::isfinite(row.bubbleX(300)));
            QCOMPARE(row.bubbleX(300), -37.0);
        }
    }

    void malformedMemberRepliesGiveNoRows()
    {
        // An empty reply, data that is not an object and a curve that is not an array each give no
        // rows.
        QVERIFY(VMVirtualCoinIncreaseCellReformer().reformData({}).isEmpty());
        QVERIFY(VMVirtualCoinIncreaseCellReformer().reformData({{u"data"_s, u"x"_s}}).isEmpty());
        QVERIFY(VMVirtualCoinIncreaseCellReformer()
                    .reformData({{u"data"_s, QJsonObject{{u"increaseCurve"_s, QJsonObject()}}}})
                    .isEmpty());
        // An element that is no object is an empty row, never a crash.
        const QList<VMVirtualCoinIncreaseRow> rows = earningRows(memberReply({42, earning(u"a"_s, 1, 5)}));
        // The non-object element still takes a row, and the other row's 5 coins are the largest,
        // giving a share of 1.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).name, QString());
        QCOMPARE(rows.at(0).share(), 0.0);
        QCOMPARE(rows.at(1).share(), 1.0);
    }

    void recordRowsShowWhatWasSpent()
    {
        // Three records: a numeric amount, an amount given as text and an empty object.
        const QJsonObject reply{{u"status"_s, u"0"_s},
                                {u"data"_s,
                                 QJsonArray{QJsonObject{{u"consumptionTime"_s, u"2015-03-12 10:00"_s},
                                                        {u"consumptionName"_s, u"洗车抵扣"_s},
                                                        {u"consumptionMoney"_s, 15}},
                                            QJsonObject{{u"consumptionTime"_s, u"2015-03-13"_s},
                                                        {u"consumptionName"_s, u"钣喷抵扣"_s},
                                                        {u"consumptionMoney"_s, u"15.50"_s}},
                                            QJsonObject{}}}};
        const ListRows rows = VMVirtualCoinConsumeCellReformer().reformData(reply);
        QCOMPARE(rows.size(), 3);
        const auto *first = listRowAs<VMVirtualCoinConsumeRow>(rows.at(0));
        QVERIFY(first);
        QCOMPARE(first->consumeDate, u"2015-03-12 10:00"_s);
        QCOMPARE(first->consumeDetail, u"洗车抵扣"_s);
        // The number 15 becomes the text "-15".
        QCOMPARE(first->consumeCount, u"-15"_s);
        QCOMPARE(first->cellHeight(), 60.0);
        // A text keeps its own form; a record without coins shows no stray sign.
        QCOMPARE(listRowAs<VMVirtualCoinConsumeRow>(rows.at(1))->consumeCount, u"-15.50"_s);
        QCOMPARE(listRowAs<VMVirtualCoinConsumeRow>(rows.at(2))->consumeCount, QString());
        // An empty data array gives no rows.
        QVERIFY(VMVirtualCoinConsumeCellReformer().reformData({{u"data"_s, QJsonArray()}}).isEmpty());
    }
};

VELMORA_LOGIC_TEST_MAIN(CoinRowsTest)
#include "tst_coin_rows.moc"
