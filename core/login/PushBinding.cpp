#include "core/login/PushBinding.h"

#include "core/login/Config.h"
#include "platform/base/PushService.h"

void PushBinding::getUserIdandChannelId()
{
    const PushService &push = PushService::shared();
    const QString channelId = push.getChannelId();
    const QString userId = push.getUserId();
    // A missing id never counts as equal, so it clears what is stored.
    if (channelId.isNull() || channelId != Config::getPushChannelId())
        Config::savePushChannelId(channelId);
    if (userId.isNull() || userId != Config::getPushUserId())
        Config::savePushUserId(userId);
}
