/*
 * Tests SellCarForm's logic away from any screen: the default request dictionary, how text entries
 * are stored and with which JSON kind, the order of validation and what it writes, the login gate,
 * and the dates a picked moment turns into. complete() builds entries that pass every check, and
 * each test spoils or replaces parts of them. Validation fills the given dictionary in place, so
 * several tests check what it wrote as well as its verdict. The date tests switch the process time
 * zone with TZ and tzset and restore it afterwards.
 */
#include "selling/SellCarForm.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QJsonArray>

#include <cstdlib>
#include <ctime>

using namespace Qt::StringLiterals;
using SellCarForm::Entries;
using SellCarForm::Validation;
using Verdict = SellCarForm::Validation::Verdict;

namespace {

const QString vin17 = u"LSVAU2180N2183294"_s;

// Passes every check: six photo pairs, one per slot, with only the side slot filled.
Entries complete()
{
    Entries entries;
    entries.loggedIn = true;
    entries.userNo = u"13812345678"_s;
    entries.hasOnePicAtLeast = true;
    // Six empty pairs; validation spreads them onto the twelve photo keys.
    entries.photoPaths = QList<std::pair<QString, QString>>(6);
    entries.photoPaths[2] = {u"/images/side.jpg"_s, u"/images/side-small.jpg"_s};
    entries.vin = vin17;
    entries.brand = u"2016款 1.6L 自动舒适型"_s;
    entries.registrationDate = u"2015年06月01日"_s;
    entries.city = u"杭州"_s;
    entries.mileage = u"12"_s;
    entries.transfers = u"3"_s;
    entries.colour = u"白色"_s;
    entries.price = u"8"_s;
    entries.name = u"王先生"_s;
    entries.phone = u"13812345678"_s;
    entries.configureIds = u"101000000"_s;
    entries.sexIndex = 1;
    entries.description = u"一手车，无事故"_s;
    return entries;
}

} // namespace

class SellCarFormTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultsHoldEveryKeyOfItsKind()
    {
        const QJsonObject paraDic = SellCarForm::defaultParaDic(u"13812345678"_s);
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
                                   u"latitude"_s};
        // The 24 string keys plus the numbers sex and transferTime make 26.
        QCOMPARE(paraDic.size(), texts.size() + 2);
        for (const QString &key : texts)
            QVERIFY2(paraDic.value(key).isString(), qPrintable(key));
        QCOMPARE(paraDic.value(u"mobileNo"_s), QJsonValue(u"13812345678"_s));
        QCOMPARE(paraDic.value(u"sideImage"_s), QJsonValue(u""_s));
        QCOMPARE(paraDic.value(u"longitude"_s), QJsonValue(u"128.998"_s));
        QCOMPARE(paraDic.value(u"latitude"_s), QJsonValue(u"31.876"_s));
        QCOMPARE(paraDic.value(u"sex"_s), QJsonValue(0));
        QCOMPARE(paraDic.value(u"transferTime"_s), QJsonValue(1));
        // These three keys are absent until they are written: mileage and colour while editing,
        // the highlights on a successful validation.
        for (const QString &later : {u"drivingRange"_s, u"carColorName"_s, u"configureIds"_s})
            QVERIFY(!paraDic.contains(later));

        // Before anyone logged in there is no number: the key is there, empty.
        QCOMPARE(SellCarForm::defaultParaDic(QString()).value(u"mobileNo"_s), QJsonValue(u""_s));
    }

    void textEntriesKeepTheirKinds_data()
    {
        QTest::addColumn<SellCarForm::TextEntry>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("sent");
        using E = SellCarForm::TextEntry;
        QTest::newRow("mileage stays text") << E::Mileage << u"12"_s << u"drivingRange"_s << QJsonValue(u"12"_s);
        QTest::newRow("price") << E::Price << u"8"_s << u"expectPrice"_s << QJsonValue(u"8"_s);
        QTest::newRow("name") << E::Name << u"王先生"_s << u"name"_s << QJsonValue(u"王先生"_s);
        QTest::newRow("phone") << E::Phone << u"0571-1234"_s << u"phone"_s << QJsonValue(u"0571-1234"_s);
        QTest::newRow("vin") << E::Vin << vin17 << u"vinNum"_s << QJsonValue(vin17);
        // Transfers are stored as a number; empty text gives 0.
        QTest::newRow("transfers a number") << E::Transfers << u"3"_s << u"transferTime"_s << QJsonValue(3);
        QTest::newRow("transfers emptied") << E::Transfers << u""_s << u"transferTime"_s << QJsonValue(0);
        // Twenty digits do not fit the number type, and this also gives 0 rather than a clamped
        // value.
        QTest::newRow("transfers too long")
            << E::Transfers << u"99999999999999999999"_s << u"transferTime"_s << QJsonValue(0);
    }

    void textEntriesKeepTheirKinds()
    {
        QFETCH(SellCarForm::TextEntry, entry);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QJsonValue, sent);
        // The number only needs to make a complete dictionary; its value plays no part.
        QJsonObject paraDic = SellCarForm::defaultParaDic(u"1"_s);
        SellCarForm::writeTextEntry(paraDic, entry, text);
        QCOMPARE(paraDic.value(key), sent);
    }

    // Each row leaves its own entry and every later one wrong: the message is that of the
    // first step that fails, so the rows together give the order.
    void validationStopsAtTheFirstFailure_data()
    {
        QTest::addColumn<int>("firstWrong");
        QTest::addColumn<QString>("message");
        const QStringList messages = {u"请至少上传一张车辆照片"_s, u"请输入正确的VIN码"_s,   u"请输入品牌信息"_s,
                                      u"请输入上牌时间"_s,         u"请输入所在城市"_s,      u"请输入行驶里程"_s,
                                      u"请输入过户次数"_s,         u"请输入车辆颜色"_s,      u"请输入期望价格"_s,
                                      u"请输入所有人姓名"_s,       u"请输入所有人联系方式"_s};
        for (int step = 0; step < messages.size(); ++step)
            QTest::addRow("%d %s", step, qPrintable(messages.at(step))) << step << messages.at(step);
    }

    void validationStopsAtTheFirstFailure()
    {
        QFETCH(int, firstWrong);
        QFETCH(QString, message);
        Entries entries = complete();
        // Spoilers in the order the checks run. With firstWrong = 3, the date and every later
        // entry are spoiled, but photo, VIN and brand still pass, so the message is the date's.
        const QList<std::function<void()>> spoil = {
            [&] { entries.hasOnePicAtLeast = false; },
            [&] { entries.vin = vin17.left(16); },
            [&] { entries.brand.clear(); },
            [&] { entries.registrationDate.clear(); },
            [&] { entries.city.clear(); },
            [&] { entries.mileage.clear(); },
            [&] { entries.transfers.clear(); },
            [&] { entries.colour.clear(); },
            [&] { entries.price.clear(); },
            [&] { entries.name.clear(); },
            [&] { entries.phone.clear(); },
        };
        for (int step = firstWrong; step < spoil.size(); ++step)
            spoil.at(step)();
        // Starts with an empty number; validation writes entries.userNo into mobileNo before any
        // check can fail.
        QJsonObject paraDic = SellCarForm::defaultParaDic(QString());
        const Validation result = SellCarForm::validate(entries, paraDic);
        QCOMPARE(result.verdict, Verdict::Refused);
        QCOMPARE(result.message, message);
        // The number is written before any entry is judged; the highlights only on success.
        QCOMPARE(paraDic.value(u"mobileNo"_s), QJsonValue(u"13812345678"_s));
        // A refusal never writes the highlights.
        QVERIFY(!paraDic.contains(u"configureIds"_s));
    }

    void vinOfAnyOtherLengthIsRefused_data()
    {
        QTest::addColumn<QString>("vin");
        QTest::newRow("empty") << QString();
        QTest::newRow("16") << vin17.left(16);
        // Only exactly 17 characters pass; empty, 16 and 18 are refused alike.
        QTest::newRow("18") << vin17 + u"X"_s;
    }

    void vinOfAnyOtherLengthIsRefused()
    {
        QFETCH(QString, vin);
        Entries entries = complete();
        entries.vin = vin;
        QJsonObject paraDic = SellCarForm::defaultParaDic(QString());
        QCOMPARE(SellCarForm::validate(entries, paraDic).message, u"请输入正确的VIN码"_s);
        // A refused VIN is not written; vinNum keeps its empty default.
        QCOMPARE(paraDic.value(u"vinNum"_s), QJsonValue(u""_s));
    }

    void notLoggedInAsksForTheLoginAndWritesNothing()
    {
        Entries entries = complete();
        entries.loggedIn = false;
        QJsonObject paraDic = SellCarForm::defaultParaDic(QString());
        const QJsonObject before = paraDic;
        const Validation result = SellCarForm::validate(entries, paraDic);
        QCOMPARE(result.verdict, Verdict::NeedsLogin);
        QVERIFY(result.message.isEmpty());
        // The login gate comes before everything, even the number, so a user who is not logged in
        // leaves the dictionary unchanged.
        QCOMPARE(paraDic, before);
    }

    void validEntriesFillTheRequest()
    {
        QJsonObject paraDic = SellCarForm::defaultParaDic(QString());
        // Written beforehand as the screen does while editing; validation keeps these values
        // instead of resetting them.
        SellCarForm::writeTextEntry(paraDic, SellCarForm::TextEntry::Transfers, u"3"_s);
        SellCarForm::writeTextEntry(paraDic, SellCarForm::TextEntry::Mileage, u"12"_s);
        // Stores the colour's id together with its name, which comes back under carColorName.
        SellCarForm::writeColour(paraDic, u"3"_s, u"白色"_s);
        Entries entries = complete();
        QCOMPARE(SellCarForm::validate(entries, paraDic).verdict, Verdict::Valid);
        // The side pair lands on its own two keys, and slots without a photo stay empty strings.
        QCOMPARE(paraDic.value(u"sideImage"_s), QJsonValue(u"/images/side.jpg"_s));
        QCOMPARE(paraDic.value(u"sideThumbImage"_s), QJsonValue(u"/images/side-small.jpg"_s));
        QCOMPARE(paraDic.value(u"forwardImage"_s), QJsonValue(u""_s));
        QCOMPARE(paraDic.value(u"chairThumbImage"_s), QJsonValue(u""_s));
        QCOMPARE(paraDic.value(u"vinNum"_s), QJsonValue(vin17));
        QCOMPARE(paraDic.value(u"configureIds"_s), QJsonValue(u"101000000"_s));
        QCOMPARE(paraDic.value(u"sex"_s), QJsonValue(1));
        QCOMPARE(paraDic.value(u"carContect"_s), QJsonValue(u"一手车，无事故"_s));
        QCOMPARE(paraDic.value(u"transferTime"_s), QJsonValue(3));
        QCOMPARE(paraDic.value(u"drivingRange"_s), QJsonValue(u"12"_s));
        QCOMPARE(paraDic.value(u"carColorName"_s), QJsonValue(u"白色"_s));

        // The description and the highlights are free; "先生" is 0.
        entries.description.clear();
        // A second validation on the same dictionary overwrites what the first one wrote.
        entries.configureIds = u"000000000"_s;
        entries.sexIndex = 0;
        QCOMPARE(SellCarForm::validate(entries, paraDic).verdict, Verdict::Valid);
        QCOMPARE(paraDic.value(u"sex"_s), QJsonValue(0));
        QCOMPARE(paraDic.value(u"carContect"_s), QJsonValue(u""_s));
        QCOMPARE(paraDic.value(u"configureIds"_s), QJsonValue(u"000000000"_s));
    }

    // In Shanghai, five past midnight on 1 June is still 31 May in UTC (and late evening in
    // New York already the next day): the form keeps the day the user sees.
    void dayJustAfterMidnightIsTheLocalDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("utcMoment");
        QTest::addColumn<QDate>("day");
        QTest::newRow("east of UTC") << QByteArray("Asia/Shanghai") << u"2015-05-31T16:05:00Z"_s << QDate(2015, 6, 1);
        // New York is UTC−4 in June, so 03:55Z is 23:55 on 31 May.
        QTest::newRow("late evening west of UTC")
            << QByteArray("America/New_York") << u"2015-06-01T03:55:00Z"_s << QDate(2015, 5, 31);
        // UTC+8 turns 16:00:30 on 31 December into 00:00:30 on 1 January, in the next year.
        QTest::newRow("new year") << QByteArray("Asia/Shanghai") << u"2014-12-31T16:00:30Z"_s << QDate(2015, 1, 1);
    }

    void dayJustAfterMidnightIsTheLocalDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, utcMoment);
        QFETCH(QDate, day);
        const QByteArray previous = qgetenv("TZ");
        // TZ changes the local zone for the whole process, and tzset makes the C library read it
        // again; both are undone at the end.
        qputenv("TZ", zone);
        tzset();
        const QDateTime moment = QDateTime::fromString(utcMoment, Qt::ISODate);
        QVERIFY(moment.isValid());
        // Makes sure each row really crosses a date line, so returning the UTC date would fail.
        // For example, 16:05Z on 31 May is 00:05 on 1 June in Shanghai.
        QVERIFY(moment.toUTC().date() != day);
        const QDate picked = SellCarForm::registrationDay(moment);
        QCOMPARE(picked, day);
        QJsonObject paraDic = SellCarForm::defaultParaDic(QString());
        // The local day feeds both forms, the dashed licenceTime and the Chinese card text.
        SellCarForm::writeRegistrationDate(paraDic, picked);
        QCOMPARE(paraDic.value(u"licenceTime"_s), QJsonValue(day.toString(u"yyyy-MM-dd"_s)));
        QCOMPARE(SellCarForm::cardDateText(picked), day.toString(u"yyyy年MM月dd日"_s));
        // A TZ that was unset before is unset again rather than set to empty.
        if (previous.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", previous);
        tzset();
    }

    void datesAreWrittenWithLeadingZeros()
    {
        QCOMPARE(SellCarForm::cardDateText(QDate(2015, 6, 1)), u"2015年06月01日"_s);
        QCOMPARE(SellCarForm::licenceTime(QDate(2015, 6, 1)), u"2015-06-01"_s);
        // A three-digit year is padded to four digits.
        QCOMPARE(SellCarForm::licenceTime(QDate(998, 12, 31)), u"0998-12-31"_s);
    }
};

VELMORA_LOGIC_TEST_MAIN(SellCarFormTest)
#include "tst_sell_car_form.moc"
