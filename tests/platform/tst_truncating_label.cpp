/*
 * Checks that a label too narrow for its text shows a start of that text ending in an ellipsis
 * that fits its width, while text() keeps the whole string, and that text which fits, or wraps, is
 * shown unchanged.
 */
#include "platform/widgets/TruncatingLabel.h"
#include "tests/support/TestSupport.h"

using namespace Qt::StringLiterals;

// A store name too long for its half of an order row.
class TruncatingLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void longTextIsCutAtItsEnd()
    {
        TruncatingLabel label;
        label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const QString name = u"徐州宏达汽车销售服务有限公司"_s;
        label.setText(name);
        // Half the text's own width forces a cut: a name 280 wide gets a label 140 wide.
        label.resize(label.fontMetrics().horizontalAdvance(name) / 2, 20);

        const QString shown = label.shownText();
        QVERIFY(shown.endsWith(u'…'));
        // With the ellipsis chopped off, what is left must be the name's own start, so the cut is
        // at the end even with right alignment.
        QVERIFY(name.startsWith(shown.chopped(1)));
        QVERIFY(label.fontMetrics().horizontalAdvance(shown) <= label.width());
        QCOMPARE(label.text(), name);
    }

    void shortOrWrappingTextIsShownWhole()
    {
        TruncatingLabel label;
        label.setText(u"徐州"_s);
        label.resize(200, 20);
        QCOMPARE(label.shownText(), u"徐州"_s);

        label.setText(u"江苏省徐州市云龙区和平大道一百八十八号"_s);
        label.resize(60, 80);
        // With wrapping on, the text can take several lines in the 80-high box, so nothing is cut.
        label.setWordWrap(true);
        QCOMPARE(label.shownText(), label.text());
    }
};

VELMORA_TEST_MAIN(TruncatingLabelTest)
#include "tst_truncating_label.moc"
