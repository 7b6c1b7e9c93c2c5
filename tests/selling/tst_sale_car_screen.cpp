#include "core/app/HomeEntries.h"
#include "core/login/Config.h"
#include "core/login/loginViewController.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/refdata/ReferencePickerScreen.h"
#include "platform/widgets/AlbumDialog.h"
#include "platform/widgets/AlertController.h"
#include "platform/widgets/DatePicker.h"
#include "platform/widgets/ImagePickerController.h"
#include "platform/widgets/NavigationController.h"
#include "platform/widgets/ProgressOverlay.h"
#include "platform/widgets/SegmentedControl.h"
#include "platform/widgets/Storyboard.h"
#include "platform/widgets/TextField.h"
#include "platform/widgets/Window.h"
#include "selling/SellCarFormRows.h"
#include "selling/SellingRegistration.h"
#include "selling/VMSaleCarViewController.h"
#include "selling/publishUsedCarOrderViewController.h"
#include "selling/takeCarPhotoCell.h"
#include "standin/StandinServer.h"
#include "tests/core/refdata/PickerTestSupport.h"
#include "tests/support/TestPhotos.h"
#include "tests/support/TestSupport.h"
#include "ui/DateSheetView.h"
#include "ui/RJPopViewContainer.h"
#include "ui/VMTouchTableView.h"
#include "ui/carConfigretionSpotCell.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using PickerTestSupport::tapRow;

namespace {

// The same number is saved as the logged-in user in init, is expected as mobileNo in published
// bodies, and is the user whose lists carsOf reads.
const QString userNumber = u"13812345678"_s;

QImage photo(Qt::GlobalColor colour)
{
    // A small solid picture; each upload gets its own colour.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A tap as the window delivers it: to whatever widget lies under the point.
void tap(QWidget *widget, QPoint position)
{
    QWidget *window = widget->window();
    // The point is mapped into window coordinates and the click goes to the window handle, so
    // whatever widget lies on top at that spot gets it. A covered widget would not.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, position));
}

} // namespace

// The sell form as the user meets it: pushed on a real stack, its pickers on the
// reference data, its photos and its publication sent to the in-process stand-in.
class SaleCarScreenTest : public QObject
{
    Q_OBJECT

private:
    PickerStack stack{PickerStack::Server::Standin};
    // A guarded pointer that becomes null once the form is deleted; cleanup and several tests wait
    // on that.
    QPointer<VMSaleCarViewController> screen;

    QStringList messages() const { return stack.messages(); }
    QList<StandinRequest> published(const QString &endpoint = u"pubilshCar"_s) const
    {
        return stack->requests(endpoint);
    }
    // Returns the pop-up sheet found anywhere under the key window, or null while none exists.
    // Tests use that null to know the sheet has closed.
    RJPopViewContainer *popUp() const { return Window::keyWindow()->findChild<RJPopViewContainer *>(); }

    void open(VMSaleCarViewController *form)
    {
        screen = form;
        // Pushed without animation, so the form is on top as soon as the call returns.
        stack.nav()->pushViewController(form, false);
        QCOMPARE(stack.top(), form);
    }

    void tapScreenRow(const QString &title) { QVERIFY2(tapRow(screen->tableView(), title), qPrintable(title)); }

    // The row of a field: cells exist only on screen, so the test scrolls there first.
    IndexPath rowOf(TextField *field) const
    {
        // Section 1 rows follow the titles checked in sectionsRowsAndCards (VIN 0, mileage 4,
        // transfers 5, price 7), and section 3 holds the owner's fields.
        const QList<std::pair<TextField *, IndexPath>> rows = {
            {screen->vinCodeField(), {1, 0}},    {screen->carMileageField(), {1, 4}},
            {screen->ownedTimesField(), {1, 5}}, {screen->expectPriceField(), {1, 7}},
            {screen->ownerNameField(), {3, 0}},  {screen->ownerContactNumberField(), {3, 2}},
        };
        for (const auto &[rowField, indexPath] : rows) {
            if (rowField == field)
                return indexPath;
        }
        // A field not listed yields a default IndexPath.
        return {};
    }

    void type(TextField *field, const QString &text)
    {
        // The field's cell exists only while it is on screen. Scrolling first and then tapping
        // gives the field focus the way a user's tap would, before any text is entered.
        screen->tableView()->scrollToRowAtIndexPath(rowOf(field));
        QVERIFY(field->isVisible());
        tap(field, field->rect().center());
        QVERIFY(field->hasFocus());
        enter(field, text);
    }

    // Latin text through the keyboard, Chinese as the input method commits it.
    static void enter(QWidget *input, const QString &text)
    {
        // Any character at or above 0x80 sends the whole text as one input-method commit. So "12"
        // goes key by key, while "王先生" arrives in one event, as a Chinese input method delivers
        // it.
        bool latin = true;
        for (const QChar c : text)
            latin = latin && c.unicode() < 0x80;
        if (latin) {
            QTest::keyClicks(input, text);
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(input, &commit);
    }

    bool uploadPhoto(int slot, Qt::GlobalColor colour)
    {
        takeCarPhotoCell *cell = screen->takePhotoCell();
        const QSizeF board = cell->contentBoardView()->size();
        // Taps the centre of the slot's cell: column slot % 3 and row slot / 3, so slot 2 is at
        // 2.5/3 of the width and a quarter of the height.
        cell->takePhoto(QPointF(board.width() / 3 * (slot % 3 + 0.5), board.height() / 2 * (slot / 3 + 0.5)));
        // The tap presents a chooser; it is dismissed and the picture is handed straight to the
        // cell's picking callback as if the user had chosen it.
        screen->dismissViewControllerAnimated(false);
        cell->didFinishPickingMediaWithInfo(nullptr, photo(colour));
        // Returns false if the upload does not reach the Uploaded state within ten seconds.
        return QTest::qWaitFor([&] { return cell->photoState(slot) == takeCarPhotoCell::PhotoState::Uploaded; }, 10000);
    }

    // Everything but the field still being edited, which is the phone number.
    void fillForm()
    {
        // One photo, in the side slot, satisfies the rule that at least one photo is needed.
        QVERIFY(uploadPhoto(2, Qt::red));
        // Typed in lower case; the field and the sent body later hold it in upper case.
        type(screen->vinCodeField(), u"lsvau2180n2183294"_s);

        tapScreenRow(u"品牌信息"_s);
        // The brand picker goes three levels deep (brand, series, model), and the form is on top
        // again once the model is chosen.
        QVERIFY(tapRow(stack.table(), u"奥迪"_s));
        QVERIFY(tapRow(stack.table(), u"奥迪A3"_s));
        QVERIFY(tapRow(stack.table(), u"2023款 Sportback 35 TFSI 进取致雅型"_s));
        QTRY_COMPARE(stack.top(), screen.data());

        tapScreenRow(u"上牌时间"_s);
        QTRY_VERIFY(popUp() && popUp()->isShowing());
        popUp()->contentBoardView()->findChild<DateSheetView *>()->datePicker()->pickDate(QDate(2015, 6, 1));
        // Picking a date does not close the sheet; a click on its background does, and the sheet
        // is then destroyed.
        QTest::mouseClick(popUp()->backgroundView(), Qt::LeftButton, {}, QPoint(100, 100));
        QTRY_VERIFY(!popUp());

        tapScreenRow(u"所在城市"_s);
        QVERIFY(tapRow(stack.table(), u"江苏省"_s));
        // Choosing a province pushes a city list titled with that province.
        QTRY_COMPARE(stack.top()->title(), u"江苏省"_s);
        QVERIFY(tapRow(stack.table(), u"徐州市"_s));
        QTRY_COMPARE(stack.top(), screen.data());

        type(screen->carMileageField(), u"12"_s);
        type(screen->ownedTimesField(), u"3"_s);

        tapScreenRow(u"车辆颜色"_s);
        QVERIFY(tapRow(stack.table(), u"红色"_s));
        QTRY_COMPARE(stack.top(), screen.data());

        type(screen->expectPriceField(), u"8"_s);
        type(screen->ownerNameField(), u"王先生"_s);
        // Segment 1 is what the sent body reports as sex 1.
        screen->ownerSexSeg()->segmentButton(1)->click();
        screen->carDescriptionTextView()->setPlainText(u"一手车\n无事故"_s);
        type(screen->ownerContactNumberField(), u"13900001111"_s);
    }

    // The rows of one of the user's lists of published cars, as the stand-in keeps them.
    static QJsonArray carsOf(const QString &list)
    {
        RJBaseHttpRequestHelper helper(nullptr);
        std::optional<QJsonObject> reply;
        helper.post(
            ServerAddress::client(list), {{u"mobileNo"_s, userNumber}, {u"pageno"_s, 1}, {u"pagesize"_s, 20}},
            [&](const QJsonObject &answer) { reply = answer; }, [&](const HttpError &) { reply = QJsonObject(); });
        // A timeout, an error or a reply without a data array all yield an empty array.
        if (!QTest::qWaitFor([&] { return reply.has_value(); }, 10000))
            return {};
        return reply->value(u"data"_s).toArray();
    }

    bool publish(const QString &endpoint = u"pubilshCar"_s)
    {
        const qsizetype before = published(endpoint).size();
        screen->publishButton()->click();
        return QTest::qWaitFor([&] { return published(endpoint).size() > before; }, 10000);
    }

private slots:
    void initTestCase()
    {
        ReferencePickerScreen::setAnswerDelay(10);
        registerSelling();
    }

    void init()
    {
        stack.open();
        // Every test starts logged in as userNumber; the login test turns this off itself.
        Config::saveUserNo(userNumber);
        Config::saveUserLoinState(true);
        open(new VMSaleCarViewController);
    }

    void cleanup()
    {
        stack.close();
        // Polled, because the form's deletion is deferred after the stack closes; the next init
        // must not find the old form.
        QTRY_VERIFY(!screen);
    }

    void sectionsRowsAndCards()
    {
        VMTouchTableView *table = screen->tableView();
        // The sell form has no title; only the order variant sets one.
        QCOMPARE(screen->title(), QString());
        QCOMPARE(table->numberOfSections(), 5);
        QStringList titles;
        for (int section = 0; section < 5; ++section)
            titles.append(table->headerViewForSection(section)->findChild<QLabel *>()->text());
        QCOMPARE(titles, QStringList({u"车辆照片"_s, u"基本信息"_s, u"配置亮点"_s, u"我的联系方式"_s, u"车辆简介"_s}));
        QCOMPARE(PickerTestSupport::rowTexts(table, 1),
                 QStringList({u"车辆VIN码"_s, u"品牌信息"_s, u"上牌时间"_s, u"所在城市"_s, u"行驶里程"_s, u"过户次数"_s,
                              u"车辆颜色"_s, u"期望价格"_s}));
        // Each card lies under its section's first row.
        QList<int> rowTops;
        QList<int> cardTops;
        for (int section = 0; section < 5; ++section)
            rowTops.append(table->rectForRowAtIndexPath({section, 0}).top());
        for (QWidget *card : table->contentView()->findChildren<QWidget *>(u"card"_s, Qt::FindDirectChildrenOnly))
            cardTops.append(card->y());
        std::sort(cardTops.begin(), cardTops.end());
        // These offsets hold for the window's 375-point width and the current row heights, so any
        // layout change moves them.
        QCOMPARE(rowTops, QList<int>({31, 222, 611, 948, 1117}));
        QCOMPARE(cardTops, rowTops);
        QCOMPARE(table->rectForRowAtIndexPath({4, 0}).height(), 126);
        QCOMPARE(screen->vinCodeField()->placeholderText(), u"请输入VIN码"_s);
        QCOMPARE(screen->ownerSexSeg()->selectedSegmentIndex(), 0);
        QCOMPARE(screen->publishButton()->text(), u"马上发布"_s);
        // Margins of 8 on both sides: 8 + 359 + 8 = 375, the window's width.
        QCOMPARE(screen->publishButton()->geometry(), QRect(8, 20, 359, 48));
        QVERIFY(!screen->spotCell()->displayOnly());
        // Rows without a choice open nothing.
        tapScreenRow(u"行驶里程"_s);
        QCOMPARE(stack.top(), screen.data());
    }

    void notLoggedInOpensTheLoginAndSendsNothing()
    {
        Config::saveUserLoinState(false);
        screen->ownerNameField()->setText(u"王先生"_s);
        screen->publishButton()->click();
        // The login screen is pushed instead of publishing. No message appears, and on return the
        // typed name is still there and nothing was sent.
        QTRY_VERIFY(qobject_cast<loginViewController *>(stack.top()));
        QVERIFY(messages().isEmpty());
        stack.nav()->popViewControllerAnimated(false);
        QCOMPARE(stack.top(), screen.data());
        QCOMPARE(screen->ownerNameField()->text(), u"王先生"_s);
        QVERIFY(published().isEmpty());
    }

    void emptyFormAsksForAPhotoFirst()
    {
        screen->publishButton()->click();
        // The photo check comes first, so an empty form only shows its message.
        QTRY_VERIFY(messages().contains(u"请至少上传一张车辆照片"_s));
        QVERIFY(published().isEmpty());
        QCOMPARE(stack.top(), screen.data());
    }

    void datePickedShowsTheDayAndClosingLeavesItAlone()
    {
        tapScreenRow(u"上牌时间"_s);
        QPointer<RJPopViewContainer> sheet = popUp();
        QVERIFY(sheet);
        auto *dateSheet = sheet->contentBoardView()->findChild<DateSheetView *>();
        QCOMPARE(dateSheet->titleLabel()->text(), u"选择上牌日期"_s);
        QCOMPARE(dateSheet->datePicker()->date(), QDate::currentDate());
        // The 250-high sheet sits at the bottom of the 667-high window: 667 − 250 = 417.
        QCOMPARE(sheet->contentBoardView()->geometry(), QRect(0, 667 - 250, 375, 250));
        QTest::mouseClick(sheet->backgroundView(), Qt::LeftButton, {}, QPoint(100, 100));
        QTRY_VERIFY(!sheet);
        QVERIFY(screen->cardDateLabel()->text().isEmpty());
        // Closing without picking leaves licenceTime as the empty string it started with.
        QCOMPARE(screen->paraDic().value(u"licenceTime"_s), QJsonValue(u""_s));

        tapScreenRow(u"上牌时间"_s);
        sheet = popUp();
        sheet->contentBoardView()->findChild<DateSheetView *>()->datePicker()->pickDate(QDate(2015, 6, 1));
        // The pick applies at once: the card shows the Chinese date form and paraDic the dashed
        // form.
        QCOMPARE(screen->cardDateLabel()->text(), u"2015年06月01日"_s);
        QCOMPARE(screen->paraDic().value(u"licenceTime"_s), QJsonValue(u"2015-06-01"_s));

        // No date after today is offered.
        DatePicker *picker = sheet->contentBoardView()->findChild<DateSheetView *>()->datePicker();
        picker->pickDate(picker->maximumDate().addYears(1));
        // A date past the maximum is clamped to the maximum, and the clamped date is the one
        // written to licenceTime.
        QCOMPARE(picker->date(), picker->maximumDate());
        QVERIFY(picker->maximumDate() <= QDate::currentDate().addDays(1));
        QCOMPARE(screen->paraDic().value(u"licenceTime"_s),
                 QJsonValue(picker->maximumDate().toString(u"yyyy-MM-dd"_s)));
    }

    void publishingSendsTheWholeFormOfItsKinds()
    {
        fillForm();
        // Two highlights lit: the first and the third.
        SellCarFormRows *rows = screen->rows();
        // The highlight cell is scrolled on screen first, since its cell exists only while
        // visible.
        screen->tableView()->scrollToRowAtIndexPath({SellCarFormRows::SpotsSection, 0});
        carConfigretionSpotCell *spots = rows->spotCell();
        const QSizeF board = spots->contentBoardView()->size();
        // x is the centre of the spot's column of three, and height / 6 is the middle of the top
        // of three rows. Spots 0 and 2 therefore give flags 1, 0, 1 followed by six zeros.
        for (const int spot : {0, 2})
            tap(spots->contentBoardView(), QPointF(board.width() / 3 * (spot + 0.5), board.height() / 6).toPoint());
        QCOMPARE(spots->configureIds(), u"101000000"_s);
        // The phone number is still being typed when "马上发布" is tapped.
        type(screen->ownerContactNumberField(), QString());
        QVERIFY(screen->ownerContactNumberField()->hasFocus());
        enter(screen->ownerContactNumberField(), u"13700002222"_s);

        // The sent phone below is 13700002222, not the 13900001111 from fillForm, so text typed
        // right before publishing reaches the body.
        QVERIFY(publish());
        const QJsonObject body = published().constLast().json;
        const QStringList texts = {u"mobileNo"_s,
                                   u"forwardImage"_s,
                                   u"forwardThumbImage"_s,
                                   u"obliqueFrontImage"_s,
                                   u"obliqueFrontThumbImage"_s,
                                   u"sideImage"_s,
                                   u"sideThumbImage"_s,
                                   u"engineImage"_s,
                                   u"engineThumbImage"_s,
                                   u"middleControlImage"_s,
                                   u"middleControlThumbImage"_s,
                                   u"chairImage"_s,
                                   u"chairThumbImage"_s,
                                   u"vinNum"_s,
                                   u"modelId"_s,
                                   u"licenceTime"_s,
                                   u"cityId"_s,
                                   u"carColorId"_s,
                                   u"expectPrice"_s,
                                   u"name"_s,
                                   u"phone"_s,
                                   u"carContect"_s,
                                   u"longitude"_s,
                                   u"latitude"_s,
                                   u"drivingRange"_s,
                                   u"carColorName"_s,
                                   u"configureIds"_s};
        // The 27 string keys plus the two numbers, sex and transferTime, make 29, and the body has
        // no other keys.
        QCOMPARE(body.size(), texts.size() + 2);
        for (const QString &key : texts)
            QVERIFY2(body.value(key).isString(), qPrintable(key));
        QVERIFY(body.value(u"sex"_s).isDouble());
        QVERIFY(body.value(u"transferTime"_s).isDouble());

        const QJsonObject expected{
            {u"mobileNo"_s, userNumber},
            {u"vinNum"_s, u"LSVAU2180N2183294"_s},
            {u"modelId"_s, u"100001"_s},
            {u"licenceTime"_s, u"2015-06-01"_s},
            {u"cityId"_s, u"76"_s},
            {u"carColorId"_s, u"6"_s},
            {u"carColorName"_s, u"红色"_s},
            {u"drivingRange"_s, u"12"_s},
            {u"transferTime"_s, 3},
            {u"expectPrice"_s, u"8"_s},
            {u"name"_s, u"王先生"_s},
            {u"phone"_s, u"13700002222"_s},
            {u"sex"_s, 1},
            {u"carContect"_s, u"一手车\n无事故"_s},
            {u"configureIds"_s, u"101000000"_s},
            {u"longitude"_s, u"128.998"_s},
            {u"latitude"_s, u"31.876"_s},
            {u"forwardImage"_s, u""_s},
            {u"chairThumbImage"_s, u""_s},
        };
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(body.value(it.key()) == it.value(), qPrintable(it.key()));
        // The pair is the slot's (full, thumbnail) URL as the upload returned it; slot 2 is the
        // side photo.
        const std::pair<QString, QString> side = screen->takePhotoCell()->imagesUrlsArray().at(2);
        QVERIFY(!side.first.isEmpty());
        QCOMPARE(body.value(u"sideImage"_s).toString(), side.first);
        QCOMPARE(body.value(u"sideThumbImage"_s).toString(), side.second);

        // The stand-in took it: its message, back to the screen below, and the car in the user's list.
        QTRY_VERIFY(messages().contains(u"发布车辆成功！"_s));
        // After success the form pops back to the root, and nothing goes to the order endpoint.
        QTRY_COMPARE(stack.top(), stack.root());
        QVERIFY(stack->requests(u"pubilshCarOrder"_s).isEmpty());
        const QJsonArray mine = carsOf(u"myUploadCarList"_s);
        QCOMPARE(mine.size(), 1);
        QCOMPARE(mine.first().toObject().value(u"licenceTime"_s), QJsonValue(u"2015-06-01"_s));
        QVERIFY(carsOf(u"myReleaseCarList"_s).isEmpty());
    }

    void failureKeepsTheForm_data()
    {
        // The form's own message, shown whenever the reply carries no usable reason.
        const QString later = u"发布车辆失败，请稍后再试"_s;
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("said");
        QTest::newRow("refused with its reason")
            << StandinReply::failure(u"车辆VIN码须为17位大写字母或数字"_s) << u"车辆VIN码须为17位大写字母或数字"_s;
        QTest::newRow("refused without a reason")
            << StandinReply::json({{u"status"_s, u"1"_s}, {u"info"_s, u""_s}}) << later;
        // A reason made only of spaces counts as no reason at all.
        QTest::newRow("refused with a blank reason")
            << StandinReply::json({{u"status"_s, 1}, {u"info"_s, u"  "_s}}) << later;
        // A status that is not a plain value is treated as a failure without a reason.
        QTest::newRow("status as a list") << StandinReply::json(QJsonObject{{u"status"_s, QJsonArray{0}}}) << later;
        QTest::newRow("server error") << StandinReply::raw("oops", "text/plain", 500) << later;
        QTest::newRow("not json") << StandinReply::raw("<html></html>", "text/html") << later;
    }

    // A refusal says why when the server says; otherwise, and when the server is not
    // reached, the form's own text. Either way the form keeps what was entered.
    void failureKeepsTheForm()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, said);
        // Set before the form is filled, so only the publish request gets this reply.
        stack->setReply(u"pubilshCar"_s, reply);
        fillForm();
        // publish() only confirms that the request arrived; the message and the button state
        // follow once the reply is handled.
        QVERIFY(publish());
        QTRY_VERIFY(messages().contains(said));
        QTRY_VERIFY(screen->publishButton()->isEnabled());
        QCOMPARE(stack.top(), screen.data());
        // Once the reply is handled, the button is usable again and no progress overlay is left on
        // the form.
        QVERIFY(ProgressOverlay::overlaysIn(screen).isEmpty());
        QCOMPARE(screen->vinCodeField()->text(), u"LSVAU2180N2183294"_s);
        QCOMPARE(screen->ownerContactNumberField()->text(), u"13900001111"_s);
        QCOMPARE(screen->cardDateLabel()->text(), u"2015年06月01日"_s);
        // The user taps again: the same entries go again.
        stack->setReply(u"pubilshCar"_s, StandinReply::success());
        QVERIFY(publish());
        // The refused attempt and the retry sent bodies that compare equal.
        QCOMPARE(published().at(0).json, published().at(1).json);
    }

    void orderVariantPostsTheSameBodyElsewhere()
    {
        fillForm();
        QVERIFY(publish());
        const QJsonObject saleBody = published().constLast().json;
        // Success pops the first form and it is destroyed, so a second sell form can be pushed in
        // its place.
        QTRY_VERIFY(!screen);

        // Reached from the sell form's bar item, as the storyboard's scene.
        open(new VMSaleCarViewController);
        // The bar action pushes the order variant, and screen then follows the variant, since it
        // is itself a VMSaleCarViewController.
        screen->releaseButton()->trigger();
        QTRY_VERIFY(qobject_cast<publishUsedCarOrderViewController *>(stack.top()));
        screen = qobject_cast<publishUsedCarOrderViewController *>(stack.top());
        QCOMPARE(screen->title(), u"发布二手车信息"_s);
        // The variant has no release action and no right bar items, so it cannot push a further
        // variant.
        QVERIFY(!screen->releaseButton());
        QVERIFY(screen->rightBarItems().isEmpty());
        fillForm();
        QVERIFY(publish(u"pubilshCarOrder"_s));
        QJsonObject orderBody = published(u"pubilshCarOrder"_s).constLast().json;
        // Each form uploaded its own photo.
        for (const QString &key : {u"sideImage"_s, u"sideThumbImage"_s}) {
            QVERIFY(!orderBody.value(key).toString().isEmpty());
            // Only the side-photo keys differ, since each form uploaded separately; they are
            // copied over so the rest compares as a whole.
            orderBody.insert(key, saleBody.value(key));
        }
        QCOMPARE(orderBody, saleBody);
        // The sell endpoint still holds only the first form's request.
        QCOMPARE(published().size(), 1);
        QTRY_VERIFY(messages().contains(u"发布车辆成功！"_s));
        // Back to the sell form that led to it; each car in its own list.
        QTRY_VERIFY(stack.top() && !qobject_cast<publishUsedCarOrderViewController *>(stack.top()));
        QCOMPARE(carsOf(u"myUploadCarList"_s).size(), 1);
        QCOMPARE(carsOf(u"myReleaseCarList"_s).size(), 1);
    }

    void refusedPhotoKeepsThePickerAndTheForm_data()
    {
        QTest::addColumn<bool>("notAnImage");
        QTest::addColumn<QString>("message");
        // The file is not a picture at all; the other row writes a JPEG whose header claims 20000
        // × 20000.
        QTest::newRow("not an image") << true << u"无法打开这张图片，请换一张"_s;
        QTest::newRow("too large") << false << u"这张图片太大，请换一张"_s;
    }

    // A refused file keeps the album open under the reason; leaving it returns to the
    // form as it was typed.
    void refusedPhotoKeepsThePickerAndTheForm()
    {
        QFETCH(bool, notAnImage);
        QFETCH(QString, message);
        const QString path = TestSupport::dataDirectory() + u"/refused.jpg"_s;
        QVERIFY(notAnImage ? TestPhotos::writeNotAnImage(path)
                           : TestPhotos::writeJpegClaiming(path, QSize(20000, 20000)));
        type(screen->vinCodeField(), u"lsvau2180n2183294"_s);
        type(screen->carMileageField(), u"12"_s);

        screen->tableView()->scrollToRowAtIndexPath({0, 0});
        takeCarPhotoCell *cell = screen->takePhotoCell();
        // (40, 30) lies in the first cell of the board, slot 0, which is the one checked as still
        // empty at the end.
        tap(cell->contentBoardView(), QPoint(40, 30));
        // The tap presents a source chooser; choosing the album presents the picker in its place.
        auto *sheet = qobject_cast<AlertController *>(screen->presentedViewController());
        QVERIFY(sheet);
        QVERIFY(sheet->tapButton(u"从相册选择"_s));
        QPointer<ImagePickerController> picker =
            qobject_cast<ImagePickerController *>(screen->presentedViewController());
        QVERIFY(picker);
        // The album's file name field takes the focus, and a focused field keeps its text on selectFile().
        QApplication::focusWidget()->clearFocus();
        picker->fileDialog()->selectFile(path);
        // Invokes the dialog's accept slot as its OK button would; the refused file leaves the
        // picker presented, with the reason shown under it.
        QVERIFY(QMetaObject::invokeMethod(picker->fileDialog(), "accept"));
        QCOMPARE(screen->presentedViewController(), picker.data());
        QVERIFY(picker->fileDialog()->isVisible());
        QVERIFY(picker->messageLabel()->isVisible());
        QCOMPARE(picker->messageLabel()->text(), message);

        QTest::keyClick(picker->fileDialog(), Qt::Key_Escape);
        // Escape closes the album; the picker is destroyed and the guarded pointer becomes null.
        QTRY_VERIFY(!picker);
        QCOMPARE(stack.top(), screen.data());
        QCOMPARE(cell->photoState(0), takeCarPhotoCell::PhotoState::Empty);
        QCOMPARE(screen->vinCodeField()->text(), u"LSVAU2180N2183294"_s);
        QCOMPARE(screen->carMileageField()->text(), u"12"_s);
    }

    void leavingWhileTypingRunsNothingIntoTheGoneForm()
    {
        type(screen->expectPriceField(), u"8"_s);
        // The field keeps focus while its form is popped, and the form must still be destroyed and
        // the root reached.
        QVERIFY(screen->expectPriceField()->hasFocus());
        stack.nav()->popViewControllerAnimated(false);
        QTRY_VERIFY(!screen);
        QCOMPARE(stack.top(), stack.root());
    }

    void homeSellEntryOpensTheForm()
    {
        // The form is removed first, so the entry has to push a new one onto the root.
        stack.nav()->popToRootViewControllerAnimated(false);
        QTRY_VERIFY(!screen);
        QVERIFY(HomeEntries::sellCar().open(stack.root()));
        QVERIFY(qobject_cast<VMSaleCarViewController *>(stack.top()));
        QVERIFY(!qobject_cast<publishUsedCarOrderViewController *>(stack.top()));
        // The plain sell form posts to pubilshCar, while the storyboard still provides the order
        // scene that releaseButton opens.
        QCOMPARE(qobject_cast<VMSaleCarViewController *>(stack.top())->publishEndpoint(), u"pubilshCar"_s);
        QVERIFY(Storyboard::hasScene(u"Main"_s, u"publishUsedCarOrder"_s));
    }
};

VELMORA_TEST_MAIN(SaleCarScreenTest)
#include "tst_sale_car_screen.moc"
