/*
 * Builds the parameter object sent when a car is offered for sale. defaultParaDic gives every key
 * an empty or fixed value, and the write functions set single entries as they are made. validate
 * checks the entries in form order, writing those that pass, and stops at the first failure with
 * its message. Dates are also turned into their card and sent text forms here.
 */
#include "selling/SellCarForm.h"

#include "selling/VMCarPhotoSlot.h"

#include <QDate>
#include <QDateTime>

using namespace Qt::StringLiterals;

namespace SellCarForm {

namespace {

constexpr int vinLength = 17;

QString keyOf(TextEntry entry)
{
    switch (entry) {
    case TextEntry::Vin:
        return u"vinNum"_s;
    case TextEntry::Mileage:
        return u"drivingRange"_s;
    case TextEntry::Transfers:
        return u"transferTime"_s;
    case TextEntry::Price:
        return u"expectPrice"_s;
    case TextEntry::Name:
        return u"name"_s;
    case TextEntry::Phone:
        return u"phone"_s;
    }
    return {};
}

// The whole number a text starts with, as the transfers are sent; 0 for none.
qint64 integerValue(const QString &text)
{
    bool ok = false;
    // toLongLong needs the whole trimmed text to be a number, so "3 times" or an empty text gives
    // 0, and " 2 " gives 2.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

QString twoDigits(int value)
{
    // Width 2, padded with '0': 7 becomes "07", and 12 stays "12".
    return u"%1"_s.arg(value, 2, 10, QLatin1Char('0'));
}

QString fourDigits(int value)
{
    return u"%1"_s.arg(value, 4, 10, QLatin1Char('0'));
}

Validation refused(const QString &message)
{
    return {Validation::Verdict::Refused, message};
}

} // namespace

QJsonObject defaultParaDic(const QString &userNo)
{
    QJsonObject paraDic{{u"mobileNo"_s, userNo}};
    // Every photo slot gets both its image key and its thumbnail key, so all keys exist before any
    // photo is uploaded.
    for (const VMCarPhotoSlot &slot : VMCarPhotoSlot::all()) {
        paraDic.insert(slot.imageKey, QString());
        paraDic.insert(slot.thumbImageKey, QString());
    }
    for (const QString &key : {u"vinNum"_s, u"modelId"_s, u"licenceTime"_s, u"cityId"_s, u"carColorId"_s,
                               u"expectPrice"_s, u"name"_s, u"phone"_s, u"carContect"_s})
        paraDic.insert(key, QString());
    // Fixed values the server expects; not the device's position.
    paraDic.insert(u"longitude"_s, u"128.998"_s);
    paraDic.insert(u"latitude"_s, u"31.876"_s);
    paraDic.insert(u"sex"_s, 0);
    // Transfers start as the number 1 and sex as the number 0, not as text.
    paraDic.insert(u"transferTime"_s, 1);
    return paraDic;
}

void writeTextEntry(QJsonObject &paraDic, TextEntry entry, const QString &text)
{
    if (entry == TextEntry::Transfers)
        paraDic.insert(keyOf(entry), integerValue(text));
    else
        paraDic.insert(keyOf(entry), text);
}

void writeModel(QJsonObject &paraDic, const QString &modelCode)
{
    paraDic.insert(u"modelId"_s, modelCode);
}

void writeCity(QJsonObject &paraDic, const QString &cityCode)
{
    paraDic.insert(u"cityId"_s, cityCode);
}

void writeColour(QJsonObject &paraDic, const QString &colourCode, const QString &colourName)
{
    paraDic.insert(u"carColorId"_s, colourCode);
    paraDic.insert(u"carColorName"_s, colourName);
}

void writeRegistrationDate(QJsonObject &paraDic, const QDate &date)
{
    paraDic.insert(u"licenceTime"_s, licenceTime(date));
}

Validation validate(const Entries &entries, QJsonObject &paraDic)
{
    if (!entries.loggedIn)
        return {Validation::Verdict::NeedsLogin, {}};
    // The user number is written before any other check, so even a refused object carries it.
    paraDic.insert(u"mobileNo"_s, entries.userNo);
    if (!entries.hasOnePicAtLeast)
        return refused(u"请至少上传一张车辆照片"_s);
    for (const VMCarPhotoSlot &slot : VMCarPhotoSlot::all()) {
        // A slot with no photo gets an empty pair, so its keys are reset to empty text.
        const std::pair<QString, QString> paths = entries.photoPaths.value(slot.index);
        paraDic.insert(slot.imageKey, paths.first);
        paraDic.insert(slot.thumbImageKey, paths.second);
    }
    // Only the length is checked: any 17 characters pass.
    if (entries.vin.size() != vinLength)
        return refused(u"请输入正确的VIN码"_s);
    paraDic.insert(u"vinNum"_s, entries.vin);

    // The entries are checked in this order; the first empty one decides the message shown.
    const std::pair<const QString *, QString> required[] = {
        {&entries.brand, u"请输入品牌信息"_s},       {&entries.registrationDate, u"请输入上牌时间"_s},
        {&entries.city, u"请输入所在城市"_s},        {&entries.mileage, u"请输入行驶里程"_s},
        {&entries.transfers, u"请输入过户次数"_s},   {&entries.colour, u"请输入车辆颜色"_s},
        {&entries.price, u"请输入期望价格"_s},       {&entries.name, u"请输入所有人姓名"_s},
        {&entries.phone, u"请输入所有人联系方式"_s},
    };
    for (const auto &[value, message] : required) {
        if (value->isEmpty())
            return refused(message);
    }

    paraDic.insert(u"configureIds"_s, entries.configureIds);
    // Any nonzero index is sent as 1.
    paraDic.insert(u"sex"_s, entries.sexIndex != 0 ? 1 : 0);
    paraDic.insert(u"carContect"_s, entries.description);
    return {Validation::Verdict::Valid, {}};
}

QDate registrationDay(const QDateTime &moment)
{
    // The moment is converted to local time first, so the day is the one on the device's clock.
    return moment.toLocalTime().date();
}

QString cardDateText(const QDate &date)
{
    return u"%1年%2月%3日"_s.arg(fourDigits(date.year()), twoDigits(date.month()), twoDigits(date.day()));
}

QString licenceTime(const QDate &date)
{
    // The year is zero-padded to four digits and month and day to two each, joined by hyphens, as
    // licenceTime is sent.
    return u"%1-%2-%3"_s.arg(fourDigits(date.year()), twoDigits(date.month()), twoDigits(date.day()));
}

} // namespace SellCarForm
