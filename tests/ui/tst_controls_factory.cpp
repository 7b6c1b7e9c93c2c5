/*
 * Tests the builders of VMControlsFactory: the sizes, colours, texts and object names of titled
 * cells, text fields with unit or blank right views, the detail label, the segmented control, the
 * confirm button, shadowed cards with row separators and arrows, and the guide card of six
 * pictures. Child widgets are found by object name, so those names are part of what each builder
 * must keep. Every widget is owned by a unique_ptr or a local, so each test deletes what it built.
 */
#include "platform/widgets/ImageView.h"
#include "platform/widgets/Images.h"
#include "platform/widgets/LayerShadow.h"
#include "platform/widgets/SegmentedControl.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/Window.h"
#include "tests/support/TestSupport.h"
#include "ui/UIColor+Velmora.h"
#include "ui/VMControlsFactory.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Collects the y of every descendant named `name` (findChildren searches recursively) and sorts
// them, so the comparison does not depend on creation order.
QList<int> tops(QWidget *parent, const QString &name)
{
    QList<int> ys;
    for (QWidget *w : parent->findChildren<QWidget *>(name))
        ys.append(w->y());
    std::sort(ys.begin(), ys.end());
    return ys;
}

} // namespace

// The factory's pieces carry the sizes, colours and texts every screen relies on.
class ControlsFactoryTest : public QObject
{
    Q_OBJECT

private slots:
    void titledCellsPlaceTheirTitleAndCard()
    {
        std::unique_ptr<QWidget> cell(VMControlsFactory::cellWithTitle(u"车型"_s));
        cell->resize(375, 60);
        cell->show();
        auto *label = cell->findChild<QLabel *>(u"cellTitleLabel"_s);
        QVERIFY(label);
        QCOMPARE(label->text(), u"车型"_s);
        QCOMPARE(label->font().pixelSize(), 15);
        QCOMPARE(label->palette().color(QPalette::WindowText), UIColor::textColor());
        // The title sits at x 23 in every variant, the carded and imaged ones too.
        QCOMPARE(label->x(), 23);
        // The title follows the cell's height, centred.
        QCOMPARE(label->geometry().center().y(), cell->rect().center().y());
        cell->resize(375, 100);
        QCOMPARE(label->geometry().center().y(), cell->rect().center().y());

        // With a height of 54 the card is inset 8 at the left and 5 at the top, 44 high: 54 - 2*5.
        std::unique_ptr<QWidget> carded(VMControlsFactory::cellWithTitle(u"颜色"_s, 54.0));
        auto *card = carded->findChild<QWidget *>(u"card"_s);
        QVERIFY(card);
        QCOMPARE(card->geometry(), QRect(8, 5, Window::Width, 44));
        QVERIFY(card->isVisibleTo(carded.get()));
        // The card lies behind the title.
        QCOMPARE(carded->children().indexOf(card), 0);

        std::unique_ptr<QWidget> imaged(VMControlsFactory::cellWithTitle(u"车况"_s, Images::imageNamed(u"side.png"_s)));
        imaged->resize(375, 70);
        imaged->show();
        auto *image = imaged->findChild<ImageView *>(u"cellBackgroundImage"_s);
        QVERIFY(image);
        // The image is inset 8 at each side and 5 above and below: 375 - 16 by 70 - 10.
        QCOMPARE(image->geometry(), QRect(8, 5, 375 - 16, 60));
        QCOMPARE(image->contentMode(), ImageView::ContentMode::Center);
        QVERIFY(!image->image().isNull());
        QCOMPARE(imaged->findChild<QLabel *>(u"cellTitleLabel"_s)->x(), 23);
    }

    void unitFieldsShowUnitsOfOneOrThreeCharacters_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<QRect>("labelFrame");
        // One character: a 30 by 30 view with a 16 px label.
        QTest::newRow("次") << u"次"_s << QSize(30, 30) << QRect(8, 7, 16, 16);
        QTest::newRow("万") << u"万"_s << QSize(30, 30) << QRect(8, 7, 16, 16);
        // Three characters: a 60 px view with a 45 px label.
        QTest::newRow("万公里") << u"万公里"_s << QSize(60, 30) << QRect(8, 7, 45, 16);
        // Any other length leaves the view and its label at zero size; the label is still found.
        QTest::newRow("two characters") << u"公里"_s << QSize(0, 0) << QRect(0, 0, 0, 0);
        QTest::newRow("empty") << QString() << QSize(0, 0) << QRect(0, 0, 0, 0);
    }

    void unitFieldsShowUnitsOfOneOrThreeCharacters()
    {
        QFETCH(QString, unit);
        QFETCH(QSize, viewSize);
        QFETCH(QRect, labelFrame);
        std::unique_ptr<TextField> field(VMControlsFactory::fieldWithTitledRightView(unit, u"请输入"_s));
        field->resize(200, 44);
        field->show();
        QCOMPARE(field->placeholderText(), u"请输入"_s);
        QVERIFY(field->rightView());
        QCOMPARE(field->rightView()->size(), viewSize);
        auto *label = field->rightView()->findChild<QLabel *>(u"unitLabel"_s);
        QCOMPARE(label->geometry(), labelFrame);
        QCOMPARE(label->text(), unit);
        // The text keeps clear of the unit, and the unit sits at the right edge.
        QCOMPARE(field->textMargins().right(), viewSize.width());
        // The view is placed only when it has a size; 199 is the last column of the 200 px field.
        if (!viewSize.isEmpty())
            QCOMPARE(field->rightView()->geometry().right(), 199);
    }

    void fieldsAreRightAlignedAndClearWhenEditingBegins()
    {
        Window window;
        TextField *field = VMControlsFactory::fieldWithBlankRightViewOfPlaceHoldText(u"请输入姓名"_s);
        field->setParent(&window);
        QCOMPARE(field->font().pixelSize(), 13);
        QCOMPARE(field->palette().color(QPalette::Text), UIColor::textColor());
        QCOMPARE(field->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(field->hasFrame(), false);
        // A blank 5 by 30 view keeps the text off the right edge.
        QCOMPARE(field->rightView()->size(), QSize(5, 30));
        QCOMPARE(field->placeholderText(), u"请输入姓名"_s);

        field->resize(200, 44);
        window.show();
        // Focus only comes with an active window; without the wait, hasFocus would stay false.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Starts unfocused, so the click is a real focus-in.
        field->clearFocus();
        field->setText(u"张三"_s);
        QTest::mouseClick(field, Qt::LeftButton);
        QTRY_VERIFY(field->hasFocus());
        // The text is wiped when editing begins.
        QCOMPARE(field->text(), QString());
    }

    void labelSegmentAndConfirmButton()
    {
        std::unique_ptr<QLabel> detail(VMControlsFactory::detailLableOfTableViewCell());
        QCOMPARE(detail->font().pixelSize(), 13);
        QCOMPARE(detail->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        QVERIFY(detail->text().isEmpty());

        // Each segment is 70 wide, and the first is selected from the start.
        std::unique_ptr<SegmentedControl> segment(VMControlsFactory::segmentWithTitle({u"新车"_s, u"二手车"_s}, 70));
        QCOMPARE(segment->numberOfSegments(), 2);
        QCOMPARE(segment->titleForSegmentAtIndex(1), u"二手车"_s);
        QCOMPARE(segment->selectedSegmentIndex(), 0);
        QCOMPARE(segment->widthForSegmentAtIndex(0), 70.0);
        QCOMPARE(segment->widthForSegmentAtIndex(1), 70.0);
        QCOMPARE(segment->tintColor(), UIColor::navigationbarColor());
        QSignalSpy changed(segment.get(), &SegmentedControl::valueChanged);
        // A click on the second segment's button selects it and emits valueChanged exactly once.
        segment->segmentButton(1)->click();
        QCOMPARE(segment->selectedSegmentIndex(), 1);
        QCOMPARE(changed.size(), 1);

        std::unique_ptr<SegmentedControl> empty(VMControlsFactory::segmentWithTitle({}, 70));
        QCOMPARE(empty->numberOfSegments(), 0);
        // With no titles, nothing is selected: -1.
        QCOMPARE(empty->selectedSegmentIndex(), -1);

        std::unique_ptr<QPushButton> confirm(VMControlsFactory::confirmButtonWithTitle(u"提交订单"_s));
        QCOMPARE(confirm->text(), u"提交订单"_s);
        QCOMPARE(confirm->font().pixelSize(), 20);
        // Filled with the confirm colour, under a screen's own style sheet too.
        QWidget screen;
        screen.setStyleSheet(u"QWidget { background: #f1f1f1; }"_s);
        confirm->setParent(&screen);
        confirm->setGeometry(0, 0, 200, 44);
        screen.resize(200, 44);
        const QColor fill = screen.grab().toImage().pixelColor(4, 4);
        // The pixel at (4, 4) must be strongly red: red above 200, green and blue below 150.
        QVERIFY2(fill.red() > 200 && fill.green() < 150 && fill.blue() < 150, qPrintable(fill.name()));
        // Disabled, it is grey: nothing in it says a tap would work.
        confirm->setEnabled(false);
        const QColor disabled = screen.grab().toImage().pixelColor(4, 4);
        // Grey: all three channels within 10 of one another, and red below 215, darker than the
        // #f1f1f1 screen behind it.
        QVERIFY2(qAbs(disabled.red() - disabled.green()) < 10 && qAbs(disabled.green() - disabled.blue()) < 10
                     && disabled.red() < 215,
                 qPrintable(disabled.name()));
        confirm->setEnabled(true);
        // Detached before the shadow check, so screen, destroyed first, does not delete a button
        // the unique_ptr deletes again.
        confirm->setParent(nullptr);
        auto *shadow = qobject_cast<LayerShadow *>(confirm->graphicsEffect());
        QVERIFY(shadow);
        QCOMPARE(shadow->color(), UIColor::shadowColor());
        QCOMPARE(shadow->offset(), QPointF(0, 1));
        QCOMPARE(shadow->radius(), 2.0);
        QCOMPARE(shadow->opacity(), 1.0);
    }

    void cardKeepsTheShadowOfItsFirstSize()
    {
        std::unique_ptr<QWidget> card(VMControlsFactory::backGroundViewWithHeight(100));
        QCOMPARE(card->geometry(), QRect(0, 0, Window::Width, 100));
        QCOMPARE(card->palette().color(QPalette::Window), QColor(255, 255, 255));
        auto *shadow = qobject_cast<LayerShadow *>(card->graphicsEffect());
        QVERIFY(shadow);
        QCOMPARE(shadow->color(), QColor(0xBF, 0xBF, 0xBF));
        QCOMPARE(shadow->offset(), QPointF(0, 1));
        QCOMPARE(shadow->opacity(), 1.0);
        QCOMPARE(shadow->radius(), 2.0);
        // After growing to 300 the shadow path keeps the first height of 100.
        card->resize(Window::Width, 300);
        QCOMPARE(shadow->shadowPath().boundingRect(), QRectF(0, 0, Window::Width, 100));
    }

    void rowCardsHaveSeparatorsAndArrows_data()
    {
        QTest::addColumn<double>("rowHeight");
        QTest::addColumn<unsigned>("rows");
        QTest::addColumn<QList<int>>("arrowRows");
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<int>>("separatorTops");
        QTest::addColumn<QList<int>>("arrowTops");
        // Rows of 44 give a height of 132. Separators sit 2 px above each inner row end (42, 86).
        // Arrows are centred in rows 0 and 2: (44 - 12) / 2 = 16, and 88 + 16 = 104.
        QTest::newRow("three rows") << 44.0 << 3u << QList<int>{0, 2} << 132 << QList<int>{42, 86}
                                    << QList<int>{16, 104};
        QTest::newRow("one row") << 44.0 << 1u << QList<int>{0} << 44 << QList<int>{} << QList<int>{16};
        // No rows gives a height of 0, yet row 1's arrow is still made, at 44 + 16 = 60.
        QTest::newRow("no rows keeps the arrows") << 44.0 << 0u << QList<int>{1} << 0 << QList<int>{} << QList<int>{60};
        // A repeated row gets two arrows at one place: 50 + (50 - 12) / 2 = 69.
        QTest::newRow("a row twice") << 50.0 << 2u << QList<int>{1, 1} << 100 << QList<int>{48} << QList<int>{69, 69};
    }

    void rowCardsHaveSeparatorsAndArrows()
    {
        QFETCH(double, rowHeight);
        QFETCH(unsigned, rows);
        QFETCH(QList<int>, arrowRows);
        QFETCH(int, height);
        QFETCH(QList<int>, separatorTops);
        QFETCH(QList<int>, arrowTops);
        std::unique_ptr<QWidget> card(VMControlsFactory::backGroundViewWithRowHeight(rowHeight, rows, arrowRows));
        QCOMPARE(card->height(), height);
        QCOMPARE(tops(card.get(), u"cardSeparator"_s), separatorTops);
        QCOMPARE(tops(card.get(), u"cardArrow"_s), arrowTops);
        for (QWidget *separator : card->findChildren<QWidget *>(u"cardSeparator"_s))
            QCOMPARE(separator->geometry(), QRect(16, separator->y(), Window::Width - 32, 2));
        for (auto *arrow : card->findChildren<ImageView *>(u"cardArrow"_s)) {
            // Arrows are 12 px square, 44 from the window's right edge.
            QCOMPARE(arrow->geometry(), QRect(Window::Width - 44, arrow->y(), 12, 12));
            QVERIFY(!arrow->image().isNull());
        }
    }

    void guideCardCentresSixPicturesInThirds()
    {
        std::unique_ptr<QWidget> card(VMControlsFactory::saleCarPickPotoBackGroundView());
        QCOMPARE(card->height(), 154);
        const QList<ImageView *> pictures = card->findChildren<ImageView *>(u"guidePicture"_s);
        QCOMPARE(pictures.size(), 6);
        // Each picture is centred in its third within a pixel; the +0.5 turns QRect's integer
        // centre into the middle of the pixel span.
        const double third = Window::Width / 3.0;
        for (int k = 0; k < 6; ++k) {
            QVERIFY(!pictures.at(k)->image().isNull());
            QCOMPARE(pictures.at(k)->size(), QSize(80, 60));
            QVERIFY(qAbs(pictures.at(k)->geometry().center().x() + 0.5 - third * (k % 3 + 0.5)) <= 1);
        }
        QCOMPARE(pictures.at(0)->y(), pictures.at(2)->y());
        // The second row lies 77 below the first, half of the card's 154.
        QCOMPARE(pictures.at(3)->y() - pictures.at(0)->y(), 77);
    }
};

VELMORA_TEST_MAIN(ControlsFactoryTest)
#include "tst_controls_factory.moc"
