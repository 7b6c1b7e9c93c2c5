/*
 * Tests the store filter sheet and the request parameters it narrows.
 * VMCarStoreListParameters::make builds the default request from a position. Each group of the
 * sheet's buttons keeps one choice, and confirm hands a choice object to its callback. applyFilter
 * then folds that object into the parameters. Cancel and confirm run separate callbacks, and a
 * sheet built without them must still accept both taps.
 */
#include "services/VMCarStoreListParameters.h"
#include "services/VMFilterStoreView.h"
#include "tests/support/TestSupport.h"
#include "ui/UIColor+Velmora.h"

#include <QApplication>
#include <QPushButton>

using namespace Qt::StringLiterals;

class FilterStoreViewTest : public QObject
{
    Q_OBJECT

private slots:
    void parametersStartAsTheListAsksThem()
    {
        // These are the parameters before any filter: areaId "11182" and condition 1.
        const QJsonObject parameters = VMCarStoreListParameters::make(u"117.997566"_s, u"33.88829"_s);
        const QJsonObject expected{{u"cityId"_s, u"11067"_s},
                                   {u"areaId"_s, u"11182"_s},
                                   {u"longitude"_s, u"117.997566"_s},
                                   {u"latitude"_s, u"33.88829"_s},
                                   {u"pageno"_s, 1},
                                   {u"pagesize"_s, 20},
                                   {u"condition"_s, 1}};
        QCOMPARE(parameters, expected);
    }

    // Which buttons are tapped (-1: none) and what the filtered request then sends.
    void choicesNarrowTheRequest_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("areaId");
        QTest::addColumn<int>("condition");
        // Even with nothing tapped, confirming sets areaId to "0", which differs from make's
        // default.
        QTest::newRow("nothing tapped") << -1 << -1 << u"0"_s << 1;
        QTest::newRow("全部 in both") << 0 << 0 << u"1"_s << 0;
        QTest::newRow("市区, 好评优先") << 1 << 1 << u"1"_s << 0;
        QTest::newRow("the third of each") << 2 << 2 << u"0"_s << 1;
        QTest::newRow("area only") << 1 << -1 << u"1"_s << 1;
    }

    void choicesNarrowTheRequest()
    {
        QFETCH(int, area);
        QFETCH(int, sort);
        QFETCH(QString, areaId);
        QFETCH(int, condition);

        std::optional<QJsonObject> confirmed;
        bool cancelled = false;
        VMFilterStoreView sheet([&] { cancelled = true; }, [&](const QJsonObject &choice) { confirmed = choice; });
        const QList<QPushButton *> areas{sheet.allLocationButton(), sheet.cityButton(), sheet.townButton()};
        const QList<QPushButton *> sorts{sheet.allConditionButton(), sheet.reputaionButton(), sheet.distanceButton()};
        // A later tap in the same group replaces the earlier one.
        if (area >= 0) {
            // A different button in the group is tapped first, so only the later tap may stay
            // marked. For example, area 2 taps index 0 and then index 2.
            areas.at((area + 1) % 3)->click();
            areas.at(area)->click();
        }
        if (sort >= 0)
            sorts.at(sort)->click();
        for (int i = 0; i < 3; ++i) {
            // Only the chosen area button takes the theme colour and the rest are black. With area
            // -1 all three are black.
            const QColor expected = i == area ? UIColor::themeColor() : QColor(Qt::black);
            QCOMPARE(areas.at(i)->palette().color(QPalette::ButtonText), expected);
        }
        sheet.confirmButton()->click();
        QVERIFY(confirmed);
        QVERIFY(!cancelled);

        // Fresh parameters with position "1" and "2" show that applyFilter changes only the
        // filtered keys and leaves longitude as it was.
        QJsonObject parameters = VMCarStoreListParameters::make(u"1"_s, u"2"_s);
        VMCarStoreListParameters::applyFilter(parameters, *confirmed);
        QCOMPARE(parameters.value(u"areaId"_s), QJsonValue(areaId));
        QCOMPARE(parameters.value(u"condition"_s), QJsonValue(condition));
        QCOMPARE(parameters.value(u"longitude"_s), QJsonValue(u"1"_s));
    }

    void cancelRunsOnlyTheCancelBlock()
    {
        int cancels = 0;
        int confirms = 0;
        VMFilterStoreView sheet([&] { ++cancels; }, [&](const QJsonObject &) { ++confirms; });
        sheet.cityButton()->click();
        sheet.cancelButton()->click();
        QCOMPARE(cancels, 1);
        QCOMPARE(confirms, 0);
        // With no callbacks given, both taps must return without effect.
        VMFilterStoreView bare({}, {});
        bare.cancelButton()->click();
        bare.confirmButton()->click();
    }
};

VELMORA_TEST_MAIN(FilterStoreViewTest)
#include "tst_filter_store_view.moc"
