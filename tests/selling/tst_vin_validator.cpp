#include "selling/VinValidator.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// The rule on a real line edit, as typing and pasting reach it.
class VinValidatorTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QLineEdit> field;

private slots:
    void init()
    {
        field = std::make_unique<QLineEdit>();
        field->setValidator(new VinValidator(field.get()));
        field->show();
        field->setFocus();
    }

    void cleanup() { field.reset(); }

    void typedLettersBecomeCapitals()
    {
        QTest::keyClicks(field.get(), u"lsvau2180n2183294"_s);
        QCOMPARE(field->text(), u"LSVAU2180N2183294"_s);
    }

    void eighteenthCharacterIsRefused()
    {
        QTest::keyClicks(field.get(), u"LSVAU2180N2183294"_s);
        QTest::keyClicks(field.get(), u"X"_s);
        QCOMPARE(field->text(), u"LSVAU2180N2183294"_s);
        // Deleting from the front still works, and then there is room again.
        field->setCursorPosition(0);
        QTest::keyClick(field.get(), Qt::Key_Delete);
        QCOMPARE(field->text().size(), 16);
        field->end(false);
        QTest::keyClicks(field.get(), u"q"_s);
        QCOMPARE(field->text(), u"SVAU2180N2183294Q"_s);
    }

    void pasteFurtherForwardIsTakenWhole()
    {
        QTest::keyClicks(field.get(), u"LSVAU2180N2183294"_s);
        field->setCursorPosition(3);
        field->insert(u"abc"_s);
        QCOMPARE(field->text(), u"LSVABCAU2180N2183294"_s);
        // Past the 17th character nothing changes any more, not even a deletion.
        field->end(false);
        QTest::keyClick(field.get(), Qt::Key_Backspace);
        QCOMPARE(field->text().size(), 20);
        // A text set by the program, such as the field emptied when editing begins, is taken.
        field->setText(QString());
        QCOMPARE(field->text(), QString());
    }
};

VELMORA_TEST_MAIN(VinValidatorTest)
#include "tst_vin_validator.moc"
