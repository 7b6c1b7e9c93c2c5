#include "standin/DemoState.h"
#include "standin/StandinServer.h"
#include "standin/endpoints/Endpoints.h"

#include <QRegularExpression>

namespace Endpoints {

void registerLogin(StandinServer &server)
{
    server.addEndpoint(QStringLiteral("sendRegCode"), [&server](const StandinRequest &request) {
        static const QRegularExpression mobile(QRegularExpression::anchoredPattern(QStringLiteral("1[0-9]{10}")));
        const QString mobileNo = request.text(QStringLiteral("mobileNo"));
        if (!mobile.match(mobileNo).hasMatch())
            return StandinReply::failure(QStringLiteral("手机号码格式不正确"));
        const QString code = server.state().loginCodes().send(mobileNo);
        if (code.isEmpty())
            return StandinReply::failure(QStringLiteral("验证码发送过于频繁，请稍后再试"));
        // The stand-in's SMS: whoever tries the app reads the code here, once it is kept (a
        // send that is undone would show a code that logs no one in).
        server.sayWhenKept(QStringLiteral("验证码 %1: %2").arg(mobileNo, code));
        return StandinReply::success(QJsonValue(), QStringLiteral("验证码已发送"));
    });

    server.addEndpoint(QStringLiteral("login"), [&server](const StandinRequest &request) {
        const QString mobileNo = request.text(QStringLiteral("mobileNo"));
        const QString code = request.text(QStringLiteral("pw"));
        if (mobileNo.isEmpty())
            return StandinReply::failure(QStringLiteral("验证码错误"));
        // A code lasts a few minutes and bears a few wrong tries, so that it cannot be guessed.
        switch (server.state().loginCodes().check(mobileNo, code)) {
        case LoginCodes::Check::Accepted:
            break;
        case LoginCodes::Check::Wrong:
            return StandinReply::failure(QStringLiteral("验证码错误"));
        case LoginCodes::Check::LastWrong:
            return StandinReply::failure(QStringLiteral("验证码错误次数过多，请重新获取"));
        case LoginCodes::Check::Expired:
            return StandinReply::failure(QStringLiteral("验证码已过期，请重新获取"));
        case LoginCodes::Check::NoCode:
            return StandinReply::failure(QStringLiteral("请先获取验证码"));
        case LoginCodes::Check::TooMany:
            return StandinReply::failure(QStringLiteral("验证码错误次数过多，请稍后再试"));
        }
        // The app keeps the code as its pin and sends it back where a request asks for it (downCar).
        server.state().records().add(
            QStringLiteral("login"),
            {{QStringLiteral("id"), mobileNo}, {QStringLiteral("mobileNo"), mobileNo}, {QStringLiteral("pw"), code}});
        return StandinReply::success(QJsonValue(), QStringLiteral("登录成功"));
    });

    server.addEndpoint(QStringLiteral("setPush"), [](const StandinRequest &request) {
        if (request.text(QStringLiteral("mobileNo")).isEmpty())
            return StandinReply::failure(QStringLiteral("缺少手机号码"));
        return StandinReply::success();
    });
}

} // namespace Endpoints
