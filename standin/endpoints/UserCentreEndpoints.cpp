#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/CoinHolds.h"
#include "standin/endpoints/CoinLog.h"
#include "standin/endpoints/DemoPictures.h"
#include "standin/endpoints/Endpoints.h"
#include "standin/endpoints/OrderKinds.h"
#include "standin/endpoints/Paging.h"

using namespace Qt::StringLiterals;

namespace {

// Avatar rows ({id = mobileNo, mobileNo, imagePath}) and the share reward, once per user.
const QString avatarKind = u"avatar"_s;
const QString shareKind = u"shareReward"_s;
// setImage accepts only a path that some row of this kind has as its id.
const QString uploadKind = u"upload"_s;
const QString shareEarning = u"分享奖励"_s;
const QString defaultAvatarPath = u"/images/avatar-default.png"_s;
const QString shareImagePath = u"/images/share.png"_s;
const QString downloadPath = u"/download"_s;

// Read once from members.json by seedMembers and copied into each handler that needs it.
struct MemberData
{
    QJsonArray welcomeEarnings;
    qint64 shareReward = 0;
    QHash<QString, QString> codes; // recommendation codes by mobileNo
};

QString recommendationCode(const MemberData &data, const QString &mobileNo)
{
    // An explicit code from members.json wins; otherwise the code is "VM" plus the last six
    // characters, so 13800138000 gives VM138000.
    return data.codes.value(mobileNo, u"VM"_s + mobileNo.right(6));
}

// The ways the user earned coins; a member the demo state has no rows for has the welcome ones.
QList<QJsonObject> earningsOf(const DemoRecords &records, const MemberData &data, const QString &mobileNo)
{
    QList<QJsonObject> earnings = records.rowsOf(CoinLog::earningKind, mobileNo);
    // Only a user with no earning rows falls back to the welcome ones. These get the same
    // "mobileNo/name" ids that seedMembers gives, so writing them later lines up with seeded rows.
    if (earnings.isEmpty()) {
        for (const QJsonValue &value : data.welcomeEarnings) {
            QJsonObject earning = value.toObject();
            earning.insert(u"id"_s, mobileNo + u'/' + earning.value(u"name"_s).toString());
            earning.insert(u"mobileNo"_s, mobileNo);
            earnings.append(earning);
        }
    }
    return earnings;
}

// Awards the share reward the first time a user shares; false afterwards.
bool rewardShare(StandinServer &server, const MemberData &data, const QString &mobileNo)
{
    DemoRecords &records = server.state().records();
    // The marker row's id is the mobile number, so having one means the user has already been
    // rewarded.
    if (records.find(shareKind, mobileNo))
        return false;
    // This marker is what makes every later call return false.
    records.add(shareKind, {{u"id"_s, mobileNo}, {u"mobileNo"_s, mobileNo}});
    // For a user with no rows yet, this yields the welcome earnings, so the first share also
    // writes those into the records.
    QList<QJsonObject> earnings = earningsOf(records, data, mobileNo);
    const auto share = std::find_if(earnings.begin(), earnings.end(), [](const QJsonObject &earning) {
        return earning.value(u"name"_s).toString() == shareEarning;
    });
    if (share == earnings.end()) {
        // With no share row yet, one is started at zero so the loop below raises it like an
        // existing one.
        earnings.append({{u"id"_s, mobileNo + u'/' + shareEarning},
                         {u"mobileNo"_s, mobileNo},
                         {u"name"_s, shareEarning},
                         {u"increaseNum"_s, 0},
                         {u"increaseGold"_s, 0}});
    }
    // Every earning row is written back, not just the share row. With shareReward 50, a share row
    // at 2 shares and 100 coins becomes 3 and 150.
    for (QJsonObject &earning : earnings) {
        if (earning.value(u"name"_s).toString() == shareEarning) {
            earning.insert(u"increaseNum"_s, earning.value(u"increaseNum"_s).toInt() + 1);
            earning.insert(u"increaseGold"_s, earning.value(u"increaseGold"_s).toInteger() + data.shareReward);
        }
        records.add(CoinLog::earningKind, earning);
    }
    // The reward goes into the member's coin balance as well as the earnings log.
    server.state().members().addCoins(mobileNo, data.shareReward);
    return true;
}

MemberData seedMembers(StandinServer &server)
{
    const QJsonObject file = server.loadData(u"members.json"_s).toObject();
    // A missing shareReward reads as 0; the codes start empty and are filled below.
    MemberData data{file.value(u"welcomeEarnings"_s).toArray(), file.value(u"shareReward"_s).toInteger(), {}};
    DemoRecords &records = server.state().records();
    for (const QJsonValue &value : file.value(u"members"_s).toArray()) {
        const QJsonObject member = value.toObject();
        const QString mobileNo = member.value(u"mobileNo"_s).toString();
        // Only members with this key get a fixed code; the rest fall back to the derived one.
        if (member.contains(u"recomedCoe"_s))
            data.codes.insert(mobileNo, member.value(u"recomedCoe"_s).toString());
        for (const QJsonValue &earning : member.value(u"earnings"_s).toArray()) {
            QJsonObject row = earning.toObject();
            // Earning rows get the "mobileNo/name" id that earningsOf and rewardShare also use;
            // spending rows below get only the mobileNo.
            row.insert(u"id"_s, mobileNo + u'/' + row.value(u"name"_s).toString());
            row.insert(u"mobileNo"_s, mobileNo);
            records.add(CoinLog::earningKind, row);
        }
        for (const QJsonValue &spending : member.value(u"spending"_s).toArray()) {
            QJsonObject row = spending.toObject();
            row.insert(u"mobileNo"_s, mobileNo);
            records.add(CoinLog::spendingKind, row);
        }
    }
    return data;
}

QJsonObject orderCounts(StandinServer &server, const MemberData &data, const QString &mobileNo)
{
    const DemoRecords &records = server.state().records();
    // Counted from the indexes: the same cost however many orders the member has.
    const auto count = [&](const QString &kind) { return records.countWhere(kind, u"mobileNo"_s, mobileNo); };
    // Published cars are counted through their on-sale index, keyed by the member and the endpoint
    // name as passed here.
    const auto onSale = [&](const QString &endpoint) {
        return records.countWhere(OrderKinds::publishedCar, OrderKinds::onSaleIndex,
                                  OrderKinds::onSaleKey(mobileNo, endpoint));
    };
    // economicNum adds new-car and used-car buys to the member's published-car orders that are on
    // sale.
    return {
        {u"consumptionNum"_s, count(OrderKinds::washOrder) + count(OrderKinds::sprayOrder)},
        {u"buyCarNum"_s, count(OrderKinds::appointment)},
        {u"uploadNum"_s, onSale(u"pubilshCar"_s)},
        {u"economicNum"_s, count(OrderKinds::newCarBuy) + count(OrderKinds::oldCarBuy) + onSale(u"pubilshCarOrder"_s)},
        {u"collectNum"_s, server.state().favourites().carsOf(mobileNo).size()},
        {u"recomedCoe"_s, recommendationCode(data, mobileNo)},
    };
}

} // namespace

namespace Endpoints {

void registerUserCentre(StandinServer &server)
{
    // Each handler captures data by value but the server by reference, so the server must outlive
    // its routes.
    const MemberData data = seedMembers(server);
    // Both pictures are 200 by 200, each drawn with its own text and colour.
    DemoPictures::addRoutes(
        server, {{defaultAvatarPath, {u"卓驿"_s, u"#7BCCCD"_s}}, {shareImagePath, {u"卓驿用车"_s, u"#FBA176"_s}}},
        QSize(200, 200));
    server.addRoute(downloadPath, StandinServer::Accepts::Get, [](const StandinRequest &) {
        return StandinReply::raw(u"<html><body><h1>卓驿用车</h1><p>扫码下载卓驿用车。</p></body></html>"_s.toUtf8(),
                                 QByteArrayLiteral("text/html; charset=utf-8"));
    });

    server.addEndpoint(u"memberInfo"_s, [&server, data](const StandinRequest &request) {
        const QString mobileNo = request.text(u"mobileNo"_s);
        if (mobileNo.isEmpty())
            return StandinReply::failure(u"请先登录"_s);
        QJsonArray curve;
        // A user without earning rows sees the welcome earnings here, though none of them are
        // written to the records.
        for (const QJsonObject &earning : earningsOf(server.state().records(), data, mobileNo)) {
            curve.append(QJsonObject{{u"name"_s, earning.value(u"name"_s)},
                                     {u"increaseNum"_s, earning.value(u"increaseNum"_s)},
                                     {u"increaseGold"_s, earning.value(u"increaseGold"_s)}});
        }
        return StandinReply::success(
            // What can be spent: coins held by unpaid orders are not offered again.
            QJsonObject{{u"goldNum"_s, CoinHolds::spendable(server, mobileNo)}, {u"increaseCurve"_s, curve}});
    });
    server.addEndpoint(u"goldConsumptionLog"_s, [&server](const StandinRequest &request) {
        const DemoRecords &records = server.state().records();
        const QString mobileNo = request.text(u"mobileNo"_s);
        // Pages come from newestWhere, so the newest spending is listed first, and each record is
        // cut down to three fields.
        return Paging::replyPaged(
            request,
            [&](qint64 offset, qint64 count) {
                return records.newestWhere(CoinLog::spendingKind, u"mobileNo"_s, mobileNo, offset, count);
            },
            [](const QJsonObject &record) {
                return QJsonObject{{u"consumptionTime"_s, record.value(u"consumptionTime"_s)},
                                   {u"consumptionName"_s, record.value(u"consumptionName"_s)},
                                   {u"consumptionMoney"_s, record.value(u"consumptionMoney"_s)}};
            },
            u"pageSize"_s);
    });
    server.addEndpoint(u"myOrderInfo"_s, [&server, data](const StandinRequest &request) {
        const QString mobileNo = request.text(u"mobileNo"_s);
        if (mobileNo.isEmpty())
            return StandinReply::failure(u"请先登录"_s);
        return StandinReply::success(orderCounts(server, data, mobileNo));
    });
    server.addEndpoint(u"shareMemo"_s, [&server, data](const StandinRequest &request) {
        // There is no login check here: the memo carries whatever code recommendationCode gives
        // for the number sent.
        const QString code = recommendationCode(data, request.text(u"mobileNo"_s));
        return StandinReply::success(QJsonObject{
            {u"memo"_s, u"我在卓驿用车洗车、钣喷、买卖二手车，注册时填写我的推荐码 %1 可得虚拟币。"_s.arg(code)},
            {u"title"_s, u"卓驿用车"_s},
            {u"downUrl"_s, server.url(downloadPath)},
            {u"imagePath"_s, server.url(shareImagePath)},
        });
    });
    server.addEndpoint(u"shareCallBack"_s, [&server, data](const StandinRequest &request) {
        const QString mobileNo = request.text(u"mobileNo"_s);
        if (mobileNo.isEmpty())
            return StandinReply::failure(u"请先登录"_s);
        // Only the first share names the reward in its message; later shares succeed with the
        // plain message.
        if (rewardShare(server, data, mobileNo))
            return StandinReply::success(QJsonValue(), u"分享成功，获得%1个虚拟币"_s.arg(data.shareReward));
        return StandinReply::success(QJsonValue(), u"分享成功"_s);
    });
    server.addEndpoint(u"getImage"_s, [&server](const StandinRequest &request) {
        // With no avatar row, including when no mobileNo is sent, the default avatar's address is
        // returned.
        const std::optional<QJsonObject> avatar =
            server.state().records().find(avatarKind, request.text(u"mobileNo"_s));
        return StandinReply::success(server.url(avatar ? avatar->value(u"imagePath"_s).toString() : defaultAvatarPath));
    });
    server.addEndpoint(u"setImage"_s, [&server](const StandinRequest &request) {
        const QString mobileNo = request.text(u"mobileNo"_s);
        if (mobileNo.isEmpty())
            return StandinReply::failure(u"请先登录"_s);
        // Only an image it stored through uploadImage, sent back as its whole address or its path.
        QString path = request.string(u"imagePath"_s).value_or(QString());
        // Stripping the base address lets a whole address and a bare path both match an upload
        // row's id: "<base>/x.png" becomes "/x.png".
        if (path.startsWith(server.baseUrl()))
            path = path.mid(server.baseUrl().size());
        if (!server.state().records().find(uploadKind, path))
            return StandinReply::failure(u"图片不存在"_s);
        // The row's id is the mobile number, and the row holds the stripped path; getImage turns
        // it back into a whole address.
        server.state().records().add(avatarKind,
                                     {{u"id"_s, mobileNo}, {u"mobileNo"_s, mobileNo}, {u"imagePath"_s, path}});
        return StandinReply::success(QJsonValue(), u"头像已更新"_s);
    });
}

} // namespace Endpoints
