/*
 * Qt Test cases for the market car list cell, driven by small JSON records. Records go through
 * VMCarListRow::fromRecord into VMCarListCell::cellWithRow, or straight into the brand-name and
 * stock-order factories, and the tests then read back label text, visibility and geometry. Copies
 * are checked against their originals, and the reformer registry is checked from reply to rows to
 * a single reused cell. A data-driven case confirms that long titles fit beside the marks.
 */
#include "core/lists/ListRow.h"
#include "core/lists/VMBaseReformer.h"
#include "core/lists/VMReformerRegistry.h"
#include "market/MarketRegistration.h"
#include "market/VMCarListCell.h"
#include "market/VMCarListReformer.h"
#include "market/VMCarListRow.h"
#include "platform/widgets/ImageView.h"
#include "tests/support/TestSupport.h"
#include "ui/singelServiceDetail.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// What a label shows: its text, or "<hidden>".
QString shown(const QLabel *label)
{
    // Folds visibility and text into one string, so a single QCOMPARE checks both; a visible label
    // with empty text compares equal to QString().
    return label->isHidden() ? u"<hidden>"_s : label->text();
}

// A used car (carType 1) on special offer. carid and fixedPrice are strings while commission,
// price and drivingRange are numbers, so the row has to read both kinds; carImage is empty.
QJsonObject usedCar()
{
    return {{u"carid"_s, u"9"_s},
            {u"commission"_s, 5000},
            {u"brandName"_s, u"宝马"_s},
            {u"seriesName"_s, u"宝马3系"_s},
            {u"modelName"_s, u"2023款 320Li M运动套装"_s},
            {u"drivingRange"_s, 2.5},
            {u"price"_s, 21.8},
            {u"fixedPrice"_s, u"32.5"_s},
            {u"licenceTime"_s, u"2023-04"_s},
            {u"carType"_s, 1},
            {u"specialOfferState"_s, 1},
            {u"bargainState"_s, 0},
            {u"carImage"_s, u""_s}};
}

} // namespace

// Each slot builds its own cells and owns them through std::unique_ptr, so no state carries over
// between slots except what initTestCase sets up.
class CarListCellTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first slot, so what it registers is in place for every
    // case, including the by-name reformer lookup below.
    void initTestCase() { registerMarket(); }

    // Shows how the record's numbers become text: price 21.8 becomes "21.8万", drivingRange 2.5
    // becomes "2.5万公里", and seriesName "宝马3系" loses its leading brand "宝马" to give "宝马 3系".
    void listRowShowsItsRecord()
    {
        std::unique_ptr<VMCarListCell> cell(VMCarListCell::cellWithRow(VMCarListRow::fromRecord(usedCar())));
        QCOMPARE(cell->cellHeight(), 90.0);
        QCOMPARE(cell->carId(), u"9"_s);
        QCOMPARE(cell->commissionPrice(), QJsonValue(5000));
        QCOMPARE(shown(cell->carBrand()), u"宝马 3系"_s);
        QCOMPARE(shown(cell->carModel()), u"2023款 320Li M运动套装"_s);
        QCOMPARE(shown(cell->carPrice()), u"21.8万"_s);
        QCOMPARE(shown(cell->miles()), u"2.5万公里"_s);
        QCOMPARE(shown(cell->carCardDate()), u"2023-04"_s);
        QCOMPARE(shown(cell->carTypeLabel()), u"二手车"_s);
        QCOMPARE(shown(cell->priviousPriceLabel()), u"上牌价"_s);
        QCOMPARE(shown(cell->priviousPrice()), u"32.5万"_s);
        QCOMPARE(shown(cell->priceLabel()), u"一口价"_s);
        QCOMPARE(shown(cell->specialLabel()), u"特价车"_s);
        // The commission waits, hidden, for purpose mode.
        QCOMPARE(cell->commissionLabel()->text(), u"佣金5000元"_s);
        QVERIFY(cell->commissionLabel()->isHidden());
    }

    void newCarRowKeepsTheLayoutCaption()
    {
        QJsonObject record = usedCar();
        // carType is given as the string "0" rather than a number, and the row still reads it as a
        // new car.
        record.insert(u"carType"_s, u"0"_s);
        // With fixedPrice empty and carType new, the second price and the used-car details are
        // hidden, but the caption label stays visible.
        record.insert(u"fixedPrice"_s, u""_s);
        std::unique_ptr<VMCarListCell> cell(VMCarListCell::cellWithRow(VMCarListRow::fromRecord(record)));
        QCOMPARE(shown(cell->carTypeLabel()), u"新车"_s);
        QCOMPARE(shown(cell->priviousPriceLabel()), u"指导价"_s);
        QCOMPARE(shown(cell->specialLabel()), u"团购车"_s);
        for (const QLabel *label : {cell->miles(), cell->carCardDate(), cell->priviousPrice(), cell->priceLabel()})
            QVERIFY(label->isHidden());
    }

    void copyCarriesTheCarAndShowsTheCommission()
    {
        std::unique_ptr<VMCarListCell> cell(VMCarListCell::cellWithRow(VMCarListRow::fromRecord(usedCar())));
        QPixmap photo(40, 30);
        photo.fill(Qt::red);
        cell->carImage()->setImage(photo);
        std::unique_ptr<VMCarListCell> copy(cell->copy());
        QCOMPARE(copy->carId(), u"9"_s);
        // Equal cache keys mean the copy holds the same pixmap data as the original, not a redrawn
        // image.
        QCOMPARE(copy->carImage()->image().cacheKey(), photo.cacheKey());
        for (const auto &[original, copied] : {std::pair{cell->carBrand(), copy->carBrand()},
                                               {cell->carModel(), copy->carModel()},
                                               {cell->miles(), copy->miles()},
                                               {cell->carPrice(), copy->carPrice()},
                                               {cell->carCardDate(), copy->carCardDate()},
                                               {cell->carTypeLabel(), copy->carTypeLabel()}})
            QCOMPARE(copied->text(), original->text());
        QCOMPARE(copy->commissionPrice(), QJsonValue(5000));
        // The copy formats the commission differently from the row ("佣金￥5000" rather than
        // "佣金5000元") and makes it visible.
        QCOMPARE(shown(copy->commissionLabel()), u"佣金￥5000"_s);
        // A copy reports no row height, unlike the 90 of a cell built from a row.
        QCOMPARE(copy->cellHeight(), 0.0);
        // The layout's own marks, not the row's, but the row's second price with its
        // caption; a card behind everything at (8, 5).
        QCOMPARE(shown(copy->specialLabel()), QString());
        QCOMPARE(shown(copy->priviousPriceLabel()), u"上牌价"_s);
        QCOMPARE(shown(copy->priviousPrice()), u"32.5万"_s);
        QWidget *card = copy->findChild<QWidget *>(u"card"_s);
        QVERIFY(card);
        QCOMPARE(card->geometry(), QRect(8, 5, 375, 80));
        // Index 0 among the children is painted first, which is what keeps the card beneath the
        // labels.
        QCOMPARE(copy->children().indexOf(card), 0);
        // Independent of its original.
        cell.reset();
        QCOMPARE(copy->carBrand()->text(), u"宝马 3系"_s);
    }

    // A wanted model has no price: its copy shows no caption without one either.
    void copyOfAWantedModelHasNoPriceCaption()
    {
        std::unique_ptr<VMCarListCell> wanted(VMCarListCell::cellWithBrandName(u"宝马"_s, u"宝马3系"_s, u"320Li"_s));
        std::unique_ptr<VMCarListCell> copy(wanted->copy());
        QCOMPARE(shown(copy->priviousPriceLabel()), u"<hidden>"_s);
        QCOMPARE(shown(copy->priviousPrice()), u"<hidden>"_s);
    }

    void orderRows()
    {
        // Three arguments give a wanted model: it has no car id, shows a default image, and hides
        // every price and mark label.
        std::unique_ptr<VMCarListCell> intention(VMCarListCell::cellWithBrandName(u"宝马"_s, u"宝马3系"_s, u"320Li"_s));
        QCOMPARE(intention->cellHeight(), 90.0);
        QCOMPARE(intention->carId(), QString());
        QCOMPARE(shown(intention->carBrand()), u"宝马 3系"_s);
        QCOMPARE(shown(intention->carModel()), u"320Li"_s);
        QVERIFY(!intention->carImage()->image().isNull());
        for (const QLabel *label : {intention->carPrice(), intention->miles(), intention->carCardDate(),
                                    intention->carTypeLabel(), intention->specialLabel(), intention->priviousPrice(),
                                    intention->priceLabel(), intention->priviousPriceLabel()})
            QVERIFY(label->isHidden());

        // With a fourth argument, the price appears as given, with no "万" suffix, under the
        // guide-price caption.
        std::unique_ptr<VMCarListCell> model(
            VMCarListCell::cellWithBrandName(u"本田"_s, u"雅阁"_s, u"260TURBO 精英版"_s, u"17.98"_s));
        QCOMPARE(shown(model->carBrand()), u"本田 雅阁"_s);
        QCOMPARE(shown(model->carPrice()), u"17.98"_s);
        QCOMPARE(shown(model->priviousPriceLabel()), u"指导价"_s);
        QVERIFY(model->miles()->isHidden());

        // Of these arguments, 13.18 becomes the guide price, "77" the car id, and 800 the
        // commission. "白色" and "睢宁恒通汽车" become the colour and dealer rows, and 12.5 becomes the
        // offer row.
        std::unique_ptr<VMCarListCell> stock(VMCarListCell::managerOrderExistNewCarCellWithBrandName(
            u"丰田"_s, u"卡罗拉"_s, u"1.5L 精英版"_s, 13.18, u"77"_s, 800, u"1"_s, u"白色"_s, u"睢宁恒通汽车"_s, 12.5));
        QCOMPARE(stock->cellHeight(), 244.0);
        QCOMPARE(stock->carId(), u"77"_s);
        QCOMPARE(stock->commissionPrice(), QJsonValue(800));
        QCOMPARE(shown(stock->carPrice()), u"指导价：￥13.18"_s);
        // The expected texts below depend on findChildren returning the detail rows in the order
        // the cell made them.
        const QList<singelServiceDetail *> details = stock->findChildren<singelServiceDetail *>();
        QStringList texts;
        for (const singelServiceDetail *detail : details) {
            texts.append(detail->serviceNameLabel()->text() + u'=' + detail->countLabel()->text());
            QCOMPARE(detail->geometry().left(), 8);
            QCOMPARE(detail->height(), 38);
        }
        QCOMPARE(
            texts,
            QStringList({u"车身颜色=白色"_s, u"车商=睢宁恒通汽车"_s, u"优惠价=12.5 万元"_s, u"建议佣金=800 元"_s}));
        // The rows stack 38 apart with no gap: 87, 125, 163, 201.
        QCOMPARE(details.at(0)->geometry().top(), 87);
        QCOMPARE(details.at(3)->geometry().top(), 201);
        // Only the last detail row leaves out its separator line.
        QVERIFY(!details.at(3)->showLineView());
    }

    void reformerByClassNameMakesRowsAReusedCellShows()
    {
        // The data array holds a full record, a bare string and an empty object, and all three
        // still produce a row.
        const QJsonObject reply{{u"status"_s, u"0"_s},
                                {u"data"_s, QJsonArray{usedCar(), QJsonValue(u"x"_s), QJsonObject{}}}};
        std::unique_ptr<VMBaseReformer> reformer = VMReformerRegistry::reformerWithClassName(u"VMCarListReformer"_s);
        QVERIFY(reformer);
        const ListRows rows = reformer->reformData(reply);
        QCOMPARE(rows.size(), 3);
        for (const auto &row : rows) {
            QCOMPARE(row->cellHeight(), 90.0);
            QCOMPARE(row->cellKind(), u"VMCarListCell"_s);
        }
        QCOMPARE(listRowAs<VMCarListRow>(rows.at(0))->carBrand, u"宝马 3系"_s);

        // One cell shows the rows in turn: a malformed record leaves nothing of the car before it.
        VMCarListCell cell;
        cell.showRow(*rows.at(0));
        // Showing the commission by hand checks that the next showRow resets visibility, not just
        // text.
        cell.commissionLabel()->show();
        QCOMPARE(cell.carBrand()->text(), u"宝马 3系"_s);
        QCOMPARE(cell.priviousPriceLabel()->text(), u"上牌价"_s);
        // The empty object clears every car text. Without a carType, it gets the same caption as a
        // new car.
        cell.showRow(*rows.at(2));
        for (const QLabel *label :
             {cell.carBrand(), cell.carModel(), cell.carPrice(), cell.miles(), cell.carCardDate(), cell.carTypeLabel()})
            QCOMPARE(label->text(), QString());
        QCOMPARE(cell.priviousPriceLabel()->text(), u"指导价"_s);
        QVERIFY(cell.commissionLabel()->isHidden());
        QCOMPARE(cell.carId(), QString());

        // A reply with no data array yields no rows.
        QVERIFY(VMCarListReformer().reformData({{u"status"_s, u"0"_s}}).isEmpty());
        // An unregistered class name gives a null reformer rather than a fallback.
        QVERIFY(!VMReformerRegistry::reformerWithClassName(u"VMNoSuchReformer"_s));
    }

    // Long brand and series names show whole, in a smaller type if need be, or cut short with "…".
    void longTitlesFitTheirRow_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("series");
        QTest::addColumn<int>("specialOfferState");
        QTest::addColumn<bool>("whole");
        QTest::newRow("MINI COUNTRYMAN beside a mark") << u"MINI"_s << u"COUNTRYMAN"_s << 1 << true;
        QTest::newRow("MINI COUNTRYMAN") << u"MINI"_s << u"COUNTRYMAN"_s << 0 << true;
        QTest::newRow("far too long") << u"梅赛德斯-奔驰"_s << u"梅赛德斯-AMG GLE Coupe 特别版长轴距"_s << 1 << false;
    }

    void longTitlesFitTheirRow()
    {
        QFETCH(QString, brand);
        QFETCH(QString, series);
        QFETCH(int, specialOfferState);
        QFETCH(bool, whole);
        QJsonObject record = usedCar();
        record.insert(u"brandName"_s, brand);
        record.insert(u"seriesName"_s, series);
        record.insert(u"specialOfferState"_s, specialOfferState);
        const VMCarListRow row = VMCarListRow::fromRecord(record);
        std::unique_ptr<VMCarListCell> cell(VMCarListCell::cellWithRow(row));
        const QLabel *title = cell->carBrand();
        // The drawn text must fit the label's own width, whether it was shrunk or cut.
        QVERIFY(title->fontMetrics().horizontalAdvance(title->text()) <= title->width());
        // Never under the marks beside it.
        const QLabel *mark = specialOfferState ? cell->specialLabel() : cell->carTypeLabel();
        QVERIFY(title->geometry().right() < mark->geometry().left());
        // The tooltip carries the full title only when the visible text was cut.
        QCOMPARE(title->text() == row.carBrand, whole);
        QCOMPARE(title->toolTip(), whole ? QString() : row.carBrand);
        // Cutting keeps the start, so the brand always stays readable.
        QVERIFY(title->text().startsWith(brand));
    }
};

// The class is declared in this .cpp, so its moc output is included right after.
VELMORA_TEST_MAIN(CarListCellTest)
#include "tst_car_list_cell.moc"
