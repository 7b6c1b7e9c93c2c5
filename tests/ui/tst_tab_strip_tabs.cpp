/*
 * Tests the grey tab strip: equal-width buttons built from a list of titles, a tabTapped signal
 * carrying the tapped index, and a current tab that changes only through setCurrentIndex.
 */
#include "platform/widgets/Window.h"
#include "tests/support/TestSupport.h"
#include "ui/TabStrip.h"
#include "ui/UIColor+Velmora.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

// The grey tab strip over the order lists and the coin page.
class TabStripTabsTest : public QObject
{
    Q_OBJECT

private:
    static QList<bool> current(const TabStrip &strip)
    {
        QList<bool> marks;
        // A button counts as current when its text colour is the navigation-bar colour; the list
        // holds one flag per button.
        for (const QPushButton *button : strip.buttons())
            marks.append(button->palette().color(QPalette::ButtonText) == UIColor::navigationbarColor());
        return marks;
    }

private slots:
    void equalTabsTheFirstCurrent()
    {
        TabStrip strip({u"新车订单"_s, u"二手车订单"_s, u"二手车信息"_s});
        // Given the full window width and the strip's fixed height, and shown, so that the buttons
        // are laid out.
        strip.resize(Window::Width, TabStrip::height);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QCOMPARE(strip.buttons().size(), 3);
        QCOMPARE(strip.buttons().at(1)->text(), u"二手车订单"_s);
        // Long and short titles take the same width.
        QVERIFY(qAbs(strip.buttons().at(0)->width() - strip.buttons().at(1)->width()) <= 1);
        QCOMPARE(strip.currentIndex(), 0);
        QCOMPARE(current(strip), (QList<bool>{true, false, false}));
    }

    // A tap is reported; which tab is current is the screen's to say.
    void tapsAreReportedTheScreenMarks()
    {
        TabStrip strip({u"赚取记录"_s, u"消费记录"_s});
        QSignalSpy tapped(&strip, &TabStrip::tabTapped);
        strip.buttons().at(1)->click();
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped.first().first().toInt(), 1);
        // The tap by itself leaves the first tab marked.
        QCOMPARE(current(strip), (QList<bool>{true, false}));
        strip.setCurrentIndex(1);
        QCOMPARE(current(strip), (QList<bool>{false, true}));
        // Indexes out of range, 2 and -1, are ignored, so tab 1 stays current.
        strip.setCurrentIndex(2);
        strip.setCurrentIndex(-1);
        QCOMPARE(strip.currentIndex(), 1);
        QCOMPARE(current(strip), (QList<bool>{false, true}));
    }
};

VELMORA_TEST_MAIN(TabStripTabsTest)
#include "tst_tab_strip_tabs.moc"
