/*
 * Holds one app-wide sender that posts the stored user number and push ids to the server's setPush
 * call. When either stored id is empty, it first refreshes the ids from the push client. Requests
 * go through the sender's own helper, a child of the sender, so they are not tied to any screen.
 */
#include "core/login/PushIdSender.h"

#include "core/login/Config.h"
#include "core/login/PushBinding.h"
#include "core/net/RJBaseHttpRequestHelper.h"
#include "core/net/ServerAddress.h"
#include "core/net/ServerReply.h"
#include "platform/base/ApplicationTeardown.h"
#include "ui/VMControlsFactory.h"

#include <QPointer>

PushIdSender::PushIdSender(QObject *parent)
    : QObject(parent)
    , m_helper(new RJBaseHttpRequestHelper(this))
{
}

PushIdSender &PushIdSender::shared()
{
    // Lives as long as the app: pending requests end with the app, not with a screen.
    static QPointer<PushIdSender> instance;
    // The static QPointer becomes null if the instance is deleted, so the next call makes a new
    // sender instead of returning a dangling one.
    if (!instance) {
        instance = new PushIdSender(nullptr);
        ApplicationTeardown::own(instance);
    }
    return *instance;
}

void PushIdSender::getPushParam()
{
    const QString userNo = Config::getUserNo();
    QString channelId = Config::getPushChannelId();
    QString userId = Config::getPushUserId();
    // isEmpty covers both an absent key and a stored empty id, and either case triggers one
    // refresh and one reread.
    if (channelId.isEmpty() || userId.isEmpty()) {
        PushBinding::getUserIdandChannelId();
        channelId = Config::getPushChannelId();
        userId = Config::getPushUserId();
    }
    // Until the push registration has finished there is nothing to bind.
    if (channelId.isEmpty() || userId.isEmpty())
        return;
    const QJsonObject params{
        {QStringLiteral("mobileNo"), userNo},
        {QStringLiteral("baiduChannelId"), channelId},
        {QStringLiteral("baiduUserId"), userId},
        {QStringLiteral("LoginType"), 1},
    };
    // A transport failure is dropped without a word; only a server reply that is not a success
    // shows its info to the user.
    m_helper->post(
        ServerAddress::client(QStringLiteral("setPush")), params,
        [](const QJsonObject &reply) {
            if (!ServerReply::succeeded(reply))
                VMControlsFactory::textOnlyHUD(ServerReply::info(reply));
        },
        [](const HttpError &) {});
}
