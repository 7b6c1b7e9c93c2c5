/*
 * Checks the drop-down menu bar: the default three-title layout, the sort grid that opens under a
 * title, titles that report at once, replacing a title's text, taps that arrive mid-animation,
 * grid sizing and menus built from a structure and mapper. Each test gets a fresh menu on a 375 ×
 * 667 screen from placeMenu, whose two callbacks append to reportedTitles and reportedChoices.
 * init empties both lists and switches animations off, so opening and closing finish at once
 * unless a test turns them back on. Taps go through the window, so whichever widget lies on top at
 * the point receives them.
 */
#include "platform/widgets/Animations.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "tests/support/TestSupport.h"
#include "ui/RJDropDownMenu.h"
#include "ui/UIColor+Velmora.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

// A tap as the window delivers it: to whatever widget lies under the point.
void tap(QWidget *widget, QPoint position)
{
    // Clicking the window handle rather than the widget lets hit-testing choose the receiver, so a
    // cell, title or dimming view covering the point gets the click, as on a device.
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, position));
}

// Returns the grid's choice labels as direct children of the scroll area's content widget, read in
// child order, which the tests treat as choice order; returns empty when no drop-down view or
// content widget exists, as after closing.
QList<QLabel *> gridCells(const RJDropDownMenu &menu)
{
    if (!menu.menuDropDownView() || !menu.menuDropDownView()->widget())
        return {};
    return menu.menuDropDownView()->widget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
}

QColor textColorOf(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// Builds the menu's data shape: a "titles" key holding the bar's titles, plus one key per title
// that maps to its list of choices.
QVariantMap structure(const QMap<QString, QStringList> &choices, const QStringList &titles)
{
    QVariantMap map{{u"titles"_s, titles}};
    for (auto it = choices.begin(); it != choices.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

} // namespace

class DropDownMenuTest : public QObject
{
    Q_OBJECT

private:
    // Owns the screen, and through parenting also the menu placed on it.
    std::unique_ptr<QWidget> screen;
    QStringList reportedTitles;
    QStringList reportedChoices;

    // A list screen with the bar on top, as the car list places it.
    RJDropDownMenu *placeMenu(RJDropDownMenu *menu)
    {
        // Assigning a new screen deletes the previous one, and with it the previous test's menu.
        screen = std::make_unique<QWidget>();
        screen->resize(375, 667);
        menu->setParent(screen.get());
        menu->setGeometry(0, 0, 375, 32);
        menu->setSelctedNoSubMenuTitle([this](const QString &title) { reportedTitles.append(title); });
        menu->setDidChangeSelectedSubMenus([this](const QString &choice) { reportedChoices.append(choice); });
        screen->show();
        return menu;
    }

private slots:
    void init()
    {
        reportedTitles.clear();
        reportedChoices.clear();
        // Without animations, each open and close is done by the time tap returns, so the checks
        // right after a tap see the final state.
        Animations::setEnabled(false);
    }

    void builtInTitles()
    {
        auto *menu = placeMenu(new RJDropDownMenu);
        QCOMPARE(menu->dataDic().value(u"titles"_s).toStringList(),
                 QStringList({u"默认排序"_s, u"全部品牌"_s, u"高级筛选"_s}));
        QCOMPARE(menu->mapperDic(), QVariantMap());
        // 100 is the index read as no title selected; every close puts it back to 100.
        QCOMPARE(menu->currentSelectedTitleIndex(), 100u);
        QVERIFY(!menu->menuDropViewShowed());
        QCOMPARE(menu->titleLablesArray().size(), 3);
        QCOMPARE(menu->titleImagesArray().size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QLabel *label = menu->titleLablesArray().at(i);
            const ImageView *arrow = menu->titleImagesArray().at(i);
            QCOMPARE(label->text(), menu->dataDic().value(u"titles"_s).toStringList().at(i));
            QCOMPARE(textColorOf(label), QColor(Qt::white));
            // Each title sits in its third of the bar, centred on the bar's height, its arrow 4 points after it.
            QVERIFY(label->geometry().left() >= i * 125 && arrow->geometry().right() < (i + 1) * 125);
            // In a 32-point bar from y 0, QRect's centre is (0 + 31) / 2 = 15.
            QCOMPARE(label->geometry().center().y(), 15);
            QCOMPARE(arrow->size(), QSize(16, 16));
            // QRect::right() is left + width − 1, so the gap is arrow left minus (label right +
            // 1).
            QCOMPARE(arrow->geometry().left() - label->geometry().right() - 1, 4);
            QCOMPARE(arrow->image().toImage(), Images::imageNamed(u"home_down"_s).toImage());
            QVERIFY(!arrow->image().isNull());
        }
        // No drop-down view exists until a grid title is tapped.
        QVERIFY(!menu->menuDropDownView());
    }

    void sortGridReportsTheChosenOrder()
    {
        auto *menu = placeMenu(new RJDropDownMenu);
        // x 40 lies in the first third, the sort title.
        tap(menu, {40, 16});
        QVERIFY(menu->menuDropViewShowed());
        QCOMPARE(menu->currentSelectedTitleIndex(), 0u);
        // The grid sits just under the 32-point bar and is 80 high, two rows of 40.
        QCOMPARE(menu->menuDropDownView()->geometry(), QRect(0, 32, 375, 80));
        QVERIFY(menu->backgroundView()->isVisible());

        // Five choices: four of a quarter of the screen in the first row, one in the second.
        const QList<QLabel *> cells = gridCells(*menu);
        QStringList texts;
        for (const QLabel *cell : cells)
            texts.append(cell->text());
        QCOMPARE(texts, QStringList({u"默认排序"_s, u"价格最低"_s, u"价格最高"_s, u"车龄最短"_s, u"里程最少"_s}));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(cells.at(i)->geometry().top(), 0);
            // 375 / 4 = 93.75, so integer cell widths must land within one point of it.
            QVERIFY(qAbs(cells.at(i)->width() - 93.75) < 1);
        }
        // The fifth choice wraps to x 0 of the second row, at y 40.
        QCOMPARE(cells.at(4)->geometry(), QRect(0, 40, cells.at(0)->width(), 40));
        // The current choice is drawn in the theme colour, every other one in the text colour.
        QCOMPARE(textColorOf(cells.at(0)), UIColor::themeColor());
        QCOMPARE(textColorOf(cells.at(2)), UIColor::textColor());

        tap(cells.at(2), {10, 10});
        QCOMPARE(reportedChoices, QStringList({u"价格最高"_s}));
        QCOMPARE(menu->titleLablesArray().at(0)->text(), u"价格最高"_s);
        QVERIFY(!menu->menuDropDownView());
        QVERIFY(!menu->backgroundView()->isVisible());
        // Picking a choice closes the grid and resets the index; the sort title is a grid title,
        // so it reports nothing to reportedTitles.
        QCOMPARE(menu->currentSelectedTitleIndex(), 100u);
        QVERIFY(reportedTitles.isEmpty());

        // The next opening marks the chosen order.
        tap(menu, {40, 16});
        QCOMPARE(textColorOf(gridCells(*menu).at(2)), UIColor::themeColor());
        QCOMPARE(textColorOf(gridCells(*menu).at(0)), UIColor::textColor());
        // Tapping the open grid's own title again closes it and reports no choice.
        tap(menu, {40, 16});
        QVERIFY(!menu->menuDropDownView());
        QCOMPARE(reportedChoices.size(), 1);
    }

    void titlesThatActAtOnce()
    {
        auto *menu = placeMenu(new RJDropDownMenu);
        // x 187 lies in the middle third, the brand title, which reports at once and opens no
        // grid.
        tap(menu, {187, 16});
        QCOMPARE(reportedTitles, QStringList({u"全部品牌"_s}));
        QVERIFY(!menu->menuDropDownView());
        QCOMPARE(menu->currentSelectedTitleIndex(), 100u);

        // With the sort grid open, the filter title reports and closes the grid.
        tap(menu, {40, 16});
        QVERIFY(menu->menuDropViewShowed());
        // x 330 lies in the last third, the filter title.
        tap(menu, {330, 16});
        QCOMPARE(reportedTitles, QStringList({u"全部品牌"_s, u"高级筛选"_s}));
        QVERIFY(!menu->menuDropDownView());
        QVERIFY(!menu->backgroundView()->isVisible());
        tap(menu, {40, 16});
        QVERIFY(menu->menuDropViewShowed());

        // A tap on the dimming view closes the grid and reports nothing.
        tap(menu->backgroundView(), {200, 400});
        QVERIFY(!menu->menuDropDownView());
        QCOMPARE(reportedTitles.size(), 2);
        QVERIFY(reportedChoices.isEmpty());
    }

    void setTitleTextFromFindsTheConfiguredTitle()
    {
        auto *menu = placeMenu(new RJDropDownMenu);
        QLabel *brand = menu->titleLablesArray().at(1);
        const int left = brand->geometry().left();
        // Arguments are the configured title to find, then the text to show.
        menu->setTitleTextFrom(u"全部品牌"_s, u"阿尔法·罗密欧"_s);
        QCOMPARE(brand->text(), u"阿尔法·罗密欧"_s);
        // A longer text grows to the right and pushes the arrow along.
        QCOMPARE(brand->geometry().left(), left);
        QCOMPARE(menu->titleImagesArray().at(1)->geometry().left(), brand->geometry().right() + 1 + 4);

        // Setting it back works because the lookup uses the configured title, not the label's
        // current text.
        menu->setTitleTextFrom(u"全部品牌"_s, u"全部品牌"_s);
        QCOMPARE(brand->text(), u"全部品牌"_s);
        // Neither the shown text nor part of a title matches, so both calls change nothing.
        menu->setTitleTextFrom(u"阿尔法·罗密欧"_s, u"x"_s);
        menu->setTitleTextFrom(u"品牌"_s, u"x"_s);
        for (const QLabel *label : menu->titleLablesArray())
            QVERIFY(label->text() != u"x"_s);
        // The tap still reports the configured title, not the label's text.
        menu->setTitleTextFrom(u"全部品牌"_s, u"宝马"_s);
        tap(menu, {187, 16});
        QCOMPARE(reportedTitles, QStringList({u"全部品牌"_s}));
    }

    void secondTapWhileOpeningIsIgnored()
    {
        auto *menu = placeMenu(new RJDropDownMenu);
        // With animations on, opening takes time, and a second tap during it is ignored: the view
        // exists but is not yet marked shown.
        Animations::setEnabled(true);
        tap(menu, {40, 16});
        tap(menu, {40, 16});
        QVERIFY(menu->menuDropDownView());
        QVERIFY(!menu->menuDropViewShowed());
        // QTRY polls until the opening animation ends.
        QTRY_VERIFY(menu->menuDropViewShowed());
        QCOMPARE(menu->menuDropDownView()->geometry(), QRect(0, 32, 375, 80));

        // Closing also animates, so the view stays until the animation ends.
        tap(menu, {40, 16});
        QVERIFY(menu->menuDropDownView());
        QTRY_VERIFY(!menu->menuDropDownView());
        QCOMPARE(menu->currentSelectedTitleIndex(), 100u);
        QVERIFY(!menu->backgroundView()->isVisible());
    }

    void gridItemSizes_data()
    {
        QTest::addColumn<int>("choices");
        QTest::addColumn<int>("itemWidth");
        QTest::addColumn<int>("rows");
        // Cell width is 375 divided by up to four columns, within one point: 375, 187.5 and 93.75.
        // Nine choices fill rows of 4, 4 and 1.
        QTest::newRow("one") << 1 << 375 << 1;
        QTest::newRow("two") << 2 << 188 << 1;
        QTest::newRow("four") << 4 << 94 << 1;
        QTest::newRow("nine") << 9 << 94 << 3;
    }

    void gridItemSizes()
    {
        QFETCH(int, choices);
        QFETCH(int, itemWidth);
        QFETCH(int, rows);
        QStringList list;
        for (int i = 0; i < choices; ++i)
            list.append(u"选项%1"_s.arg(i));
        // One title with the generated choices and an empty mapper; that title spans the whole
        // bar, so x 300 reaches it.
        auto *menu = placeMenu(new RJDropDownMenu(structure({{u"颜色"_s, list}}, {u"颜色"_s}), {}));
        tap(menu, {300, 16});
        const QList<QLabel *> cells = gridCells(*menu);
        QCOMPARE(cells.size(), choices);
        for (const QLabel *cell : cells) {
            QVERIFY(qAbs(cell->width() - itemWidth) <= 1);
            QCOMPARE(cell->height(), 40);
        }
        // Rows stack at 40 points each, so for nine choices the last cell ends at 3 × 40 = 120,
        // past the 80-point view.
        QCOMPARE(cells.last()->geometry().bottom() + 1, rows * 40);
        // Two rows show; further rows are scrolled to.
        menu->menuDropDownView()->ensureWidgetVisible(cells.last(), 0, 0);
        tap(cells.last(), {5, 5});
        QCOMPARE(reportedChoices, QStringList({list.last()}));
    }

    void builtInCodeFormWithMapper()
    {
        // Under titleMapper, a title maps to the value its tap reports.
        const QVariantMap mapper{{u"titleMapper"_s, QVariantMap{{u"城市"_s, u"11067"_s}}}};
        // Three titles: 排序 has two choices, 城市 an empty list and 车型 no entry.
        auto *menu = placeMenu(new RJDropDownMenu(
            structure({{u"排序"_s, {u"升序"_s, u"降序"_s}}, {u"城市"_s, {}}}, {u"排序"_s, u"城市"_s, u"车型"_s}),
            mapper));
        QCOMPARE(menu->mapperDic(), mapper);
        // Code-built bars keep 10 points between a title and its arrow.
        QCOMPARE(menu->titleImagesArray().at(0)->geometry().left() - menu->titleLablesArray().at(0)->geometry().right()
                     - 1,
                 10);
        // x 187 is the second third, 城市, whose empty list acts at once and is reported through the
        // mapper.
        tap(menu, {187, 16});
        tap(menu, {300, 16}); // no entry in the structure: acts at once, unmapped
        QCOMPARE(reportedTitles, QStringList({u"11067"_s, u"车型"_s}));

        // Choices are reported as configured, never mapped.
        tap(menu, {60, 16});
        tap(gridCells(*menu).at(1), {5, 5});
        QCOMPARE(reportedChoices, QStringList({u"降序"_s}));
    }

    // With two titles, each takes 187.5 points: x 60 hits the first and x 250 the second.
    void anotherGridTitleWhileOpeningEndsWithOneGrid()
    {
        auto *menu = placeMenu(new RJDropDownMenu(
            structure({{u"排序"_s, {u"升序"_s, u"降序"_s}}, {u"颜色"_s, {u"红"_s, u"蓝"_s, u"绿"_s}}},
                      {u"排序"_s, u"颜色"_s}),
            {}));
        Animations::setEnabled(true);
        tap(menu, {60, 16});
        tap(menu, {250, 16});
        QTRY_VERIFY(menu->menuDropViewShowed());
        // The second tap, during the first grid's opening, ends with one scroll area holding the
        // second title's three cells.
        QCOMPARE(screen->findChildren<QScrollArea *>().size(), 1);
        QCOMPARE(gridCells(*menu).size(), 3);
        QCOMPARE(menu->currentSelectedTitleIndex(), 1u);

        // With the grid open, the other title reloads it in place.
        tap(menu, {60, 16});
        QCOMPARE(gridCells(*menu).size(), 2);
        QVERIFY(menu->menuDropViewShowed());
        QCOMPARE(menu->currentSelectedTitleIndex(), 0u);
    }
};

VELMORA_TEST_MAIN(DropDownMenuTest)
#include "tst_drop_down_menu.moc"
