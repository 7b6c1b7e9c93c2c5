/*
 * Tests checkBoxView: its layout, a tap on the button over the whole view that toggles the state
 * and gives the text the navigation bar colour, and setChecked, which changes the state but no
 * colour.
 */
#include "platform/widgets/ImageView.h"
#include "tests/support/TestSupport.h"
#include "ui/UIColor+Velmora.h"
#include "ui/checkBoxView.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

class CheckBoxViewTest : public QObject
{
    Q_OBJECT

private:
    // The text colour is read from the label's palette role WindowText.
    static QColor textColour(checkBoxView &box) { return box.textLabel()->palette().color(QPalette::WindowText); }

private slots:
    void layout()
    {
        checkBoxView box;
        box.setGeometry(0, 0, 200, 30);
        box.setText(u"记住我"_s);
        box.show();
        QVERIFY(!box.checked());
        QCOMPARE(box.textLabel()->text(), u"记住我"_s);
        // A 20 px image at x 2, centred in the 30 px height: (30 - 20) / 2 = 5.
        QCOMPARE(box.checkImgView()->geometry(), QRect(2, 5, 20, 20));
        QCOMPARE(box.checkImgView()->contentMode(), ImageView::ContentMode::ScaleToFill);
        // 2 + 20 for the image, then a 10 px gap: 32.
        QCOMPARE(box.textLabel()->x(), 32);
        QCOMPARE(box.textLabel()->geometry().center().y(), box.rect().center().y());
        QCOMPARE(box.btn()->geometry(), box.rect());
        // The button covers the view, so any tap inside it reaches the button.
        QCOMPARE(box.childAt(100, 15), box.btn());
        QCOMPARE(textColour(box), UIColor::colorWithHex(0xAFAFAF));
    }

    void twoTapsLeaveItUncheckedInTheBarColour()
    {
        checkBoxView box;
        box.setGeometry(0, 0, 200, 30);
        box.show();
        // A tap lands on whatever lies at that point: the button over the whole view.
        QTest::mouseClick(box.childAt(100, 15), Qt::LeftButton, {}, QPoint(100, 15));
        QVERIFY(box.checked());
        QCOMPARE(textColour(box), UIColor::navigationbarColor());
        QTest::mouseClick(box.btn(), Qt::LeftButton, {}, QPoint(5, 15));
        QVERIFY(!box.checked());
        // Unchecking leaves the bar colour; the text never goes back to grey.
        QCOMPARE(textColour(box), UIColor::navigationbarColor());
    }

    void settingTheStateChangesNoColour()
    {
        checkBoxView box;
        // Not shown and never tapped, yet the state changes and the text stays grey.
        box.setChecked(true);
        QVERIFY(box.checked());
        QCOMPARE(textColour(box), UIColor::colorWithHex(0xAFAFAF));
    }
};

VELMORA_TEST_MAIN(CheckBoxViewTest)
#include "tst_check_box_view.moc"
