/*
 * Registers three kinds of endpoint. carInfo builds a car's detail view from the cars in
 * DemoState. collectCar and cancleCollectCar add and remove favourites. lineBookingBuyCar takes a
 * booking as an appointment order. Each handler reads its parameters from the StandinRequest,
 * checks the member and the car, and answers with StandinReply. The helpers turn stored values
 * into the field types the detail view sends: texts for most fields, integers for the state codes.
 */
#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/CarPhotos.h"
#include "standin/endpoints/Endpoints.h"
#include "standin/endpoints/OrderKinds.h"
#include "standin/endpoints/PurchaseOrders.h"

#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A text as it is, a number in its plain form.
QString textOf(const QJsonValue &value)
{
    // The shortest form that reads back as the same number, so 12.5 gives "12.5" and 3.0 gives
    // "3".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    return value.toString();
}

int integerOf(const QJsonValue &value)
{
    // A numeric text such as "2" gives 2. Text that does not parse, or a missing value, gives 0.
    return value.isString() ? value.toString().toInt() : value.toInt();
}

QJsonObject carInfoData(StandinServer &server, const QString &carId, const QJsonObject &car, bool collected)
{
    QJsonObject details;
    for (const QString &key : {u"brandName"_s, u"seriesName"_s, u"modelName"_s, u"licenceTime"_s})
        details.insert(key, textOf(car.value(key)));
    for (const QString &key : {u"drivingRange"_s, u"price"_s})
        details.insert(key, car.value(key));

    QJsonArray pictures;
    // Photos are numbered from 1 up to photoCount. A missing or zero count leaves carPicList
    // empty. Each entry holds a path built with true and a path built with false.
    const int count = car.value(u"photoCount"_s).toInt();
    for (int number = 1; number <= count; ++number) {
        pictures.append(QJsonObject{
            {u"carbreviaryImage"_s, server.url(CarPhotos::path(carId, number, true))},
            {u"carImage"_s, server.url(CarPhotos::path(carId, number, false))},
        });
    }

    // State codes go out as integers through integerOf, even when the car holds them as text,
    // while fixedPrice goes out as text.
    QJsonObject data{
        {u"carDetails"_s, details},
        {u"carType"_s, integerOf(car.value(u"carType"_s))},
        {u"fixedPrice"_s, textOf(car.value(u"fixedPrice"_s))},
        {u"bargainState"_s, integerOf(car.value(u"bargainState"_s))},
        {u"carPicList"_s, pictures},
        {u"collectState"_s, collected ? 1 : 0},
        {u"series_level_id"_s, integerOf(car.value(u"series_level_id"_s))},
    };
    for (const QString &key :
         {u"cityId"_s, u"carColorname"_s, u"name"_s, u"merchantName"_s, u"phone"_s, u"merchantAddress"_s,
          u"configureIds"_s, u"carContect"_s, u"norBrandId"_s, u"norSeriesId"_s, u"norModelId"_s})
        data.insert(key, textOf(car.value(key)));
    return data;
}

// A booking leaves a name and a mobile number to call back.
std::optional<QString> bookingRefusal(const StandinRequest &request)
{
    // Anchored, so the whole number must be 11 digits starting with 1: "13800000000" passes,
    // "+8613800000000" and "1380000000" fail.
    static const QRegularExpression mobile(QRegularExpression::anchoredPattern(u"1[0-9]{10}"_s));
    // sex: 0 "先生", 1 "女士"; payMentState: 0 full payment, 1 a loan.
    const std::optional<QString> name = request.string(u"name"_s);
    const std::optional<QString> phoneNo = request.string(u"phoneNo"_s);
    // A missing or unusable field gives the generic refusal before the more specific checks on
    // name and number run.
    if (!request.integer(u"sex"_s, 0, 1) || !request.integer(u"payMentState"_s, 0, 1) || !name || !phoneNo)
        return u"参数错误"_s;
    // A name of spaces alone counts as no name.
    if (name->trimmed().isEmpty())
        return u"请填写联系人姓名"_s;
    if (!mobile.match(*phoneNo).hasMatch())
        return u"联系号码格式不正确"_s;
    return std::nullopt;
}

// The member's booking of the car that is not completed, if any.
std::optional<QJsonObject> openBooking(DemoState &state, const QString &mobileNo, const QString &carId)
{
    // Only this member's appointment orders are looked at. The first one for the same car that is
    // below completed is returned, whether or not it is paid.
    for (const QJsonObject &order : state.records().rowsWhere(OrderKinds::appointment, u"mobileNo"_s, mobileNo)) {
        if (order.value(u"carId"_s).toString() == carId && order.value(u"orderState"_s).toInt() < OrderState::completed)
            return order;
    }
    return std::nullopt;
}

} // namespace

namespace Endpoints {

void registerCarDetail(StandinServer &server)
{
    // The photos are served by the car list's area, which reads the same cars.
    DemoState &state = server.state();

    server.addEndpoint(u"carInfo"_s, [&server, &state](const StandinRequest &request) {
        const QString carId = request.text(u"id"_s);
        const QJsonObject *car = state.cars().find(carId);
        if (!car)
            return StandinReply::failure(u"车辆不存在"_s);
        const QString mobileNo = request.text(u"mobileNo"_s);
        // A request with no mobileNo always sees collectState 0, without touching the favourites.
        const bool collected = !mobileNo.isEmpty() && state.favourites().contains(mobileNo, carId);
        return StandinReply::success(carInfoData(server, carId, *car, collected));
    });

    // One factory serves both endpoints, so collecting and cancelling share the same login and car
    // checks, and collect only picks add or remove.
    const auto favourite = [&state](bool collect) {
        return [&state, collect](const StandinRequest &request) {
            const QString mobileNo = request.text(u"mobileNo"_s);
            const QString carId = request.text(u"id"_s);
            if (mobileNo.isEmpty())
                return StandinReply::failure(u"请先登录"_s);
            if (!state.cars().contains(carId))
                return StandinReply::failure(u"车辆不存在"_s);
            // Adding a car already kept, or removing one not kept, changes nothing, yet still
            // answers success.
            if (collect)
                state.favourites().add(mobileNo, carId);
            else
                state.favourites().remove(mobileNo, carId);
            return StandinReply::success(QJsonValue(), collect ? u"收藏成功"_s : u"取消收藏成功"_s);
        };
    };
    server.addEndpoint(u"collectCar"_s, favourite(true));
    server.addEndpoint(u"cancleCollectCar"_s, favourite(false));

    // Every booking is an order whose deposit can be paid: the car's series level × 1000 yuan.
    server.addEndpoint(u"lineBookingBuyCar"_s, [&state](const StandinRequest &request) {
        const QString mobileNo = request.text(u"mobileNo"_s);
        if (mobileNo.isEmpty())
            return StandinReply::failure(u"请先登录"_s);
        // The checks run in order: login, then the car's existence, then the booking fields. A
        // request with no car therefore reports the car before any field error.
        const QJsonObject *car = state.cars().find(request.text(u"carId"_s));
        if (!car)
            return StandinReply::failure(u"车辆不存在"_s);
        if (const std::optional<QString> refusal = bookingRefusal(request))
            return StandinReply::failure(*refusal);
        const QString carId = request.text(u"carId"_s);
        // An open booking that is already paid is refused. An unpaid one is answered with its own
        // orderId, so repeating the request does not create a second order.
        const std::optional<QJsonObject> open = openBooking(state, mobileNo, carId);
        // One open booking of a car per member: its deposit is taken once.
        if (open && open->value(u"orderState"_s).toInt() != OrderState::unpaid)
            return StandinReply::failure(u"您已经预约过该车辆！"_s);
        // A booking whose deposit is still due is that booking again, not a second one.
        if (open)
            return StandinReply::success(QJsonObject{{u"orderId"_s, open->value(u"id"_s)}}, u"预约成功"_s);
        // The booking is the member's order for the car, listed by appointmentOrderList.
        QJsonObject order = PurchaseOrders::ofCar(*car);
        const QString orderId = PurchaseOrders::newOrderId(state, u"YY"_s);
        // These fields are copied as the client sent them, so sex and payMentState keep the JSON
        // type they arrived in. bookingRefusal has already accepted them.
        for (const QString &key : {u"name"_s, u"phoneNo"_s, u"sex"_s, u"payMentState"_s})
            order.insert(key, request.json.value(key));
        order.insert(u"id"_s, orderId);
        order.insert(u"mobileNo"_s, mobileNo);
        order.insert(u"createDate"_s, PurchaseOrders::now());
        // A new booking starts unpaid, which is what lets openBooking hand it back on a repeated
        // request.
        order.insert(u"orderState"_s, OrderState::unpaid);
        PurchaseOrders::add(state, OrderKinds::appointment, order, {});
        return StandinReply::success(QJsonObject{{u"orderId"_s, orderId}}, u"预约成功"_s);
    });
}

} // namespace Endpoints
