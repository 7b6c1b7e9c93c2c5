#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Endpoints.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace Endpoints {

void registerLogin(StandinServer &server)
{
    server.addEndpoint(QStringLiteral("sendRegCode"), [&server](const StandinRequest &request) {
        static const QRegularExpression mobile(QStringLiteral("^1[0-9]{10}$"));
        const QString mobileNo = request.text(QStringLiteral("mobileNo"));
        if (!mobile.match(mobileNo).hasMatch())
            return StandinReply::failure(QStringLiteral("手机号码格式不正确"));
        const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10,
                                                      QLatin1Char('0'));
        server.state().loginCodes().insert(mobileNo, code);
        // The stand-in's SMS: whoever tries the app reads the code here.
        server.say(QStringLiteral("验证码 %1: %2").arg(mobileNo, code));
        return StandinReply::success(QJsonValue(), QStringLiteral("验证码已发送"));
    });

    server.addEndpoint(QStringLiteral("login"), [&server](const StandinRequest &request) {
        QHash<QString, QString> &codes = server.state().loginCodes();
        const QString mobileNo = request.text(QStringLiteral("mobileNo"));
        const QString code = request.text(QStringLiteral("pw"));
        const auto sent = codes.constFind(mobileNo);
        if (mobileNo.isEmpty() || code.isEmpty() || sent == codes.cend() || *sent != code)
            return StandinReply::failure(QStringLiteral("验证码错误"));
        codes.remove(mobileNo);
        // The app keeps the code as its pin and sends it back where a request asks for it (downCar).
        server.state().records().add(QStringLiteral("login"), {{QStringLiteral("id"), mobileNo},
                                                               {QStringLiteral("mobileNo"), mobileNo},
                                                               {QStringLiteral("pw"), code}});
        return StandinReply::success(QJsonValue(), QStringLiteral("登录成功"));
    });

    server.addEndpoint(QStringLiteral("setPush"), [](const StandinRequest &request) {
        if (request.text(QStringLiteral("mobileNo")).isEmpty())
            return StandinReply::failure(QStringLiteral("缺少手机号码"));
        return StandinReply::success();
    });
}

} // namespace Endpoints
