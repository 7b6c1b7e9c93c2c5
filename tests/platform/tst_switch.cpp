#include "platform/widgets/Animations.h"
#include "platform/widgets/Switch.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

// The phone's on/off switch: a tap flips it and its knob follows; a state set in code
// puts the knob in place at once.
class SwitchTest : public QObject
{
    Q_OBJECT

private slots:
    void tapsFlipItAndTheKnobFollows()
    {
        Switch toggle;
        QCOMPARE(toggle.size(), QSize(51, 31));
        QVERIFY(toggle.isCheckable());
        toggle.setChecked(true);
        QCOMPARE(toggle.knobPosition(), 1.0);
        toggle.show();
        QSignalSpy toggled(&toggle, &QAbstractButton::toggled);

        QTest::mouseClick(&toggle, Qt::LeftButton);
        QVERIFY(!toggle.isChecked());
        QCOMPARE(toggle.knobPosition(), 0.0);

        // With animations on, the knob slides over.
        Animations::setEnabled(true);
        QTest::mouseClick(&toggle, Qt::LeftButton);
        QVERIFY(toggle.isChecked());
        QVERIFY(toggle.knobPosition() < 1.0);
        QTRY_COMPARE(toggle.knobPosition(), 1.0);
        Animations::setEnabled(false);
        QCOMPARE(toggled.size(), 2);
    }
};

VELMORA_TEST_MAIN(SwitchTest)
#include "tst_switch.moc"
