#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Endpoints.h"

#include <QDate>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The valuation service's model ids are the business's plus this.
constexpr int valuationModelOffset = 100000;

StandinReply refused(const QString &message)
{
    return StandinReply::json({{u"status"_s, u"0"_s}, {u"error_msg"_s, message}});
}

double round2(double value)
{
    return std::round(value * 100) / 100;
}

// Whole months from the registration month to this one; nothing for a month to come or a malformed one.
std::optional<int> ageInMonths(const QString &regDate)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(u"(\\d{4})-(\\d{2})"_s));
    const QRegularExpressionMatch match = pattern.match(regDate);
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const QDate today = QDate::currentDate();
    const int months = (today.year() - year) * 12 + today.month() - month;
    if (month < 1 || month > 12 || year < 1990 || months < 0)
        return std::nullopt;
    return months;
}

// The service's answer: a used car loses about 15% in its first year and 12% a year after that,
// less for fewer than 15,000 km a year and more for more, a little by region.
StandinReply valuation(const DemoState &state, const QString &token, const StandinRequest &request)
{
    const auto value = [&request](const char *key) {
        return request.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).trimmed();
    };
    if (value("token") != token)
        return refused(u"token无效"_s);
    bool isNumber = false;
    const int modelId = value("modelId").toInt(&isNumber) - valuationModelOffset;
    const QJsonObject *model = isNumber && modelId > 0 ? state.catalog().model(QString::number(modelId)) : nullptr;
    if (!model)
        return refused(u"车型不存在"_s);
    const std::optional<int> months = ageInMonths(value("regDate"));
    if (!months)
        return refused(u"上牌日期格式不正确"_s);
    static const QRegularExpression mileage(QRegularExpression::anchoredPattern(u"\\d{1,3}(\\.\\d{1,2})?"_s));
    if (!mileage.match(value("mile")).hasMatch())
        return refused(u"行驶里程格式不正确"_s);
    const QString zone = value("zone");
    if (!state.catalog().isValuationZone(zone))
        return refused(u"城市不存在"_s);

    const double guidePrice = model->value(u"guidePrice"_s).toDouble();
    const double years = *months / 12.0;
    const double aged = guidePrice * (years <= 1 ? 1 - 0.15 * years : 0.85 * std::pow(0.88, years - 1));
    const double expectedMiles = 1.5 * std::max(years, 0.5);
    const double miles = value("mile").toDouble();
    const double wear = std::clamp(1 - 0.02 * (miles - expectedMiles), 0.7, 1.08);
    const double region = 0.97 + (zone.toInt() % 7) * 0.01;
    const double good = std::max(0.3, aged * wear * region);
    return StandinReply::json({
        {u"status"_s, u"1"_s},
        {u"dealer_buy_price"_s, round2(good * 0.88)},
        {u"low_price"_s, round2(good * 0.93)},
        {u"good_price"_s, round2(good)},
        {u"price"_s, round2(guidePrice)},
    });
}

} // namespace

namespace Endpoints {

void registerValuation(StandinServer &server)
{
    // The token the app is given; the same setting, with the same demo default.
    const QString token = qEnvironmentVariable("VELMORA_VALUATION_TOKEN", u"demo-valuation-token"_s);
    server.addRoute(
        u"/service/getUsedCarPrice"_s, StandinServer::Accepts::Get,
        [&server, token](const StandinRequest &request) { return valuation(server.state(), token, request); });
}

} // namespace Endpoints
