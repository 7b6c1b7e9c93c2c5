/*
 * Styles widgets through ViewStyle and reads pixels from a grab of their parent, so each check
 * sees what was finally painted rather than the values that were set. It covers a flat look's
 * fill, border, pressed and disabled fills, the empty default look, and a corner radius.
 */
#include "platform/widgets/ViewStyle.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QPushButton>

// The looks the app describes instead of writing CSS, as they are drawn.
class ViewStyleTest : public QObject
{
    Q_OBJECT

private:
    // A fresh grab on every call, so a state changed just before is painted into the image read.
    static QColor pixel(QWidget &view, QPoint at) { return view.grab().toImage().pixelColor(at); }

private slots:
    void aFlatControlDrawsItsFillBorderAndStates()
    {
        QWidget back;
        ViewStyle::setBackgroundColor(&back, Qt::white);
        back.resize(120, 40);
        auto *button = new QPushButton(&back);
        button->setGeometry(back.rect());
        ViewStyle::FlatLook look{Qt::blue, Qt::white, Qt::red};
        look.borderWidth = 3;
        look.pressedBackground = Qt::green;
        look.disabledBackground = Qt::gray;
        ViewStyle::setFlatLook(button, look);
        QCOMPARE(pixel(back, {60, 20}), QColor(Qt::blue));
        // x = 1 falls inside the 3-wide border, so the border colour shows there, not the fill.
        QCOMPARE(pixel(back, {1, 20}), QColor(Qt::red));
        // setDown gives the pressed state without a click, so no release or clicked signal is
        // involved.
        button->setDown(true);
        QCOMPARE(pixel(back, {60, 20}), QColor(Qt::green));
        button->setDown(false);
        button->setEnabled(false);
        QCOMPARE(pixel(back, {60, 20}), QColor(Qt::gray));
    }

    // The default look has no fill and no border: what is behind shows.
    void theDefaultLookIsClear()
    {
        QWidget back;
        ViewStyle::setBackgroundColor(&back, Qt::yellow);
        back.resize(120, 40);
        auto *button = new QPushButton(&back);
        button->setGeometry(back.rect());
        ViewStyle::setTextColor(button, Qt::darkGreen);
        // The text colour set just before must not bring a fill or border with it.
        ViewStyle::setFlatLook(button, {});
        QCOMPARE(pixel(back, {1, 1}), QColor(Qt::yellow));
        QCOMPARE(pixel(back, {60, 20}), QColor(Qt::yellow));
    }

    void aRoundedBadgeLeavesItsCornersClear()
    {
        QWidget back;
        ViewStyle::setBackgroundColor(&back, Qt::white);
        back.resize(20, 20);
        auto *badge = new QLabel(&back);
        badge->setGeometry(back.rect());
        ViewStyle::FlatLook look{Qt::red, Qt::white};
        // A radius of 10 on a 20 by 20 badge makes it a circle: the centre (10, 10) is red, the
        // corner (0, 0) lies outside it and shows the white behind.
        look.cornerRadius = 10;
        ViewStyle::setFlatLook(badge, look);
        QCOMPARE(pixel(back, {10, 10}), QColor(Qt::red));
        QCOMPARE(pixel(back, {0, 0}), QColor(Qt::white));
    }
};

VELMORA_TEST_MAIN(ViewStyleTest)
#include "tst_view_style.moc"
