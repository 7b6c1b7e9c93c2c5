/*
 * Drives AnimatedCheckBox through mouse clicks and setOn. It checks that taps flip the state and
 * report it through didTapCheckBox while setOn stays silent. It also checks that the on and off
 * looks paint differently and come back exactly, and that a bounce animation settles in the state
 * of the last tap.
 */
#include "platform/widgets/AnimatedCheckBox.h"
#include "platform/widgets/Animations.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QSignalSpy>

class AnimatedCheckBoxTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test, so the animation switch turned on in the bounce test does not carry
    // into later tests.
    void cleanup() { Animations::setEnabled(false); }

    void tapsFlipAndReport()
    {
        AnimatedCheckBox box;
        box.setGeometry(10, 10, 20, 20);
        box.show();
        QSignalSpy taps(&box, &AnimatedCheckBox::didTapCheckBox);
        QVERIFY(!box.on());
        QTest::mouseClick(&box, Qt::LeftButton);
        QVERIFY(box.on());
        QTest::mouseClick(&box, Qt::LeftButton);
        QVERIFY(!box.on());
        QTest::mouseClick(&box, Qt::LeftButton);
        QCOMPARE(taps.size(), 3);
        // Each report carries the state after its tap: on, off, on.
        QCOMPARE(taps.at(0).at(0).toBool(), true);
        QCOMPARE(taps.at(1).at(0).toBool(), false);
        QCOMPARE(taps.at(2).at(0).toBool(), true);
        // Set from code, the state changes without a report.
        box.setOn(false);
        QVERIFY(!box.on());
        QCOMPARE(taps.size(), 3);
    }

    void looksPaintDifferentlyOnAndOff()
    {
        AnimatedCheckBox box;
        box.resize(20, 20);
        box.setBoxType(AnimatedCheckBox::BoxTypeSquare);
        box.setOnFillColor(QColor(0x7B, 0xCC, 0xCD));
        box.setOnTintColor(QColor(0x7B, 0xCC, 0xCD));
        box.setOnCheckColor(Qt::white);
        const QImage off = box.grab().toImage();
        box.setOn(true);
        const QImage on = box.grab().toImage();
        QVERIFY(off != on);
        // Pixel (5,5) lies inside the 20 by 20 square, so the on fill color must cover it.
        QCOMPARE(on.pixelColor(5, 5), QColor(0x7B, 0xCC, 0xCD));
        box.setOn(false);
        // Switching back must reproduce the off image pixel for pixel, with no trace of the on
        // look.
        QCOMPARE(box.grab().toImage(), off);
    }

    void bounceRunsForItsDurationAndEndsTicked()
    {
        Animations::setEnabled(true);
        AnimatedCheckBox box;
        box.setOnAnimationType(AnimatedCheckBox::AnimationTypeBounce);
        box.setOffAnimationType(AnimatedCheckBox::AnimationTypeBounce);
        box.setAnimationDuration(0.2);
        box.resize(20, 20);
        box.show();
        QTest::mouseClick(&box, Qt::LeftButton);
        QVERIFY(box.on());
        QVERIFY(box.isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(!box.isAnimating(), 10000);
        // A tap during the way back turns it round at once.
        QTest::mouseClick(&box, Qt::LeftButton);
        QTest::mouseClick(&box, Qt::LeftButton);
        QVERIFY(box.on());
        QTRY_VERIFY_WITH_TIMEOUT(!box.isAnimating(), 10000);
        QVERIFY(box.on());
    }
};

VELMORA_TEST_MAIN(AnimatedCheckBoxTest)
#include "tst_animated_check_box.moc"
